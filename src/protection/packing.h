#pragma once
#include <cstdint>
#include <string>

// The process description store's files. Both are enciphered with AES-256-GCM under a key drawn
// from a pass phrase with PBKDF2-HMAC-SHA256; the salt, the nonce and the round count lie in the
// file's header, which the cipher's tag also covers, so a changed byte anywhere is refused.
//   the packed store (pld.dat): the database image packed with zstd, then enciphered;
//   the unpacked store (pldt.dat): the database image enciphered as it is.
// Every failure (a short or damaged file, another pass phrase, an image too large to be a store)
// throws std::runtime_error with an English message; nothing is ever half-returned.

// Rounds of the key derivation the program writes; files may hold from 1,000 to 2,000,000.
constexpr uint32_t StoreKdfRounds = 100000;

std::string packStoreImage(const std::string& image, const std::string& passPhrase,
                           uint32_t rounds = StoreKdfRounds);
std::string unpackStoreImage(const std::string& packed, const std::string& passPhrase);

std::string sealStoreImage(const std::string& image, const std::string& passPhrase,
                           uint32_t rounds = StoreKdfRounds);
std::string openSealedStoreImage(const std::string& sealed, const std::string& passPhrase);

// The largest database image a store may unpack to: a packed file claiming more is refused
// before anything is allocated.
constexpr uint64_t MaxStoreImageBytes = 256ull * 1024 * 1024;
