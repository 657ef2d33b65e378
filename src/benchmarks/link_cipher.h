#pragma once
#include <array>
#include <cstdint>
#include <string>

// The cipher of the speed-test server's link page: each line is the Base64 text of the line
// enciphered with triple DES (two keys, ECB mode, PKCS#7 padding).
//
// The 16-byte key is the first 16 bytes of the SHA-256 digest of the pass phrase's UTF-8 bytes;
// its first 8 bytes are the first and third DES key, the next 8 the second. The same line comes
// from the command line with
//   key=$(printf %s "$PHRASE" | sha256sum | cut -c1-32)
//   printf %s "$LINE" | openssl enc -des-ede-ecb -K "$key" -a -A
using LinkKey = std::array<uint8_t, 16>;

LinkKey deriveLinkKey(const std::string& passPhrase);
// The pass phrase the program and the speed-test server use when none is set, put together at
// run time from a fixed text and a fixed number.
std::string builtInLinkPassPhrase();
// The Base64 line of text (one line, no line breaks).
std::string encipherLine(const std::string& text, const LinkKey& key);
// The text of an enciphered line; surrounding blanks and a CR are ignored. Throws
// std::runtime_error when the line is not Base64, does not decipher with the key, or deciphers
// to something other than printable text.
std::string decipherLine(const std::string& line, const LinkKey& key);
