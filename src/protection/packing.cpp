/*
 * Turns a database image into an enciphered, tamper-evident string and back. Packing compresses
 * first and then enciphers; unpacking deciphers, checks the claimed size and only then
 * decompresses, while the sealed form skips compression. Both forms share encipher and decipher,
 * which must agree on the header layout byte for byte, and the kind letter keeps one form from
 * being opened as the other.
 */
#include "protection/packing.h"

#include <cstring>
#include <memory>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <stdexcept>
#include <zstd.h>

namespace {

// Header: magic (8), kind (1: 'P' packed, 'S' sealed), three zero bytes, rounds (4, big end),
// salt (16), nonce (12); then the enciphered bytes and the 16-byte tag.
constexpr char Magic[8] = {'V', 'T', 'S', 'T', 'O', 'R', 'E', '1'};
constexpr size_t SaltBytes = 16, NonceBytes = 12, TagBytes = 16;
// 8 + 4 + 4 + 16 + 12 = 44 bytes. The offsets 8, 12 and 16 used below follow from this layout, so
// a change here must be made there too.
constexpr size_t HeaderBytes = 8 + 4 + 4 + SaltBytes + NonceBytes;
constexpr uint32_t MinRounds = 1000, MaxRounds = 2000000;

[[noreturn]] void fail(const std::string& why) {
    throw std::runtime_error("The process database file " + why + ".");
}

// Frees the context on every way out, including the exceptions thrown by fail. The pointer may be
// null, so users test it first.
struct CipherCtx {
    EVP_CIPHER_CTX* p = EVP_CIPHER_CTX_new();
    ~CipherCtx() { EVP_CIPHER_CTX_free(p); }
};

std::string deriveKey(const std::string& phrase, const unsigned char* salt, uint32_t rounds) {
    // 32 bytes, the key length AES-256 needs.
    std::string key(32, '\0');
    if (PKCS5_PBKDF2_HMAC(phrase.data(), int(phrase.size()), salt, int(SaltBytes), int(rounds), EVP_sha256(),
                          int(key.size()), reinterpret_cast<unsigned char*>(key.data())) != 1)
        fail("key could not be derived");
    return key;
}

std::string encipher(char kind, const std::string& plain, const std::string& phrase, uint32_t rounds) {
    if (rounds < MinRounds || rounds > MaxRounds)
        throw std::invalid_argument("key derivation rounds out of range");
    std::string out(HeaderBytes, '\0');
    std::memcpy(out.data(), Magic, 8);
    out[8] = kind;
    for (int i = 0; i < 4; ++i)
        out[12 + i] = char((rounds >> (24 - 8 * i)) & 0xFF);
    auto* salt = reinterpret_cast<unsigned char*>(out.data() + 16);
    auto* nonce = salt + SaltBytes;
    // One call fills both fields, as the nonce directly follows the salt. GCM must not meet the
    // same key and nonce twice, so both are drawn anew for each image.
    if (RAND_bytes(salt, int(SaltBytes + NonceBytes)) != 1)
        fail("could not be given a random salt");
    const std::string key = deriveKey(phrase, salt, rounds);
    CipherCtx ctx;
    int n = 0;
    // The nonce length is set before key and nonce are given. The last call has no output buffer,
    // which makes the header authenticated but not enciphered; it must be complete by now.
    if (!ctx.p || EVP_EncryptInit_ex(ctx.p, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.p, EVP_CTRL_GCM_SET_IVLEN, int(NonceBytes), nullptr) != 1 ||
        EVP_EncryptInit_ex(ctx.p, nullptr, nullptr, reinterpret_cast<const unsigned char*>(key.data()), nonce) !=
            1 ||
        EVP_EncryptUpdate(ctx.p, nullptr, &n, reinterpret_cast<const unsigned char*>(out.data()),
                          int(HeaderBytes)) != 1)
        fail("could not be enciphered");
    // The resize may move the buffer, so salt and nonce must not be used after it, and dst is
    // taken only now.
    out.resize(HeaderBytes + plain.size() + TagBytes);
    auto* dst = reinterpret_cast<unsigned char*>(out.data() + HeaderBytes);
    int len = 0;
    if (!plain.empty() && EVP_EncryptUpdate(ctx.p, dst, &len, reinterpret_cast<const unsigned char*>(plain.data()),
                                            int(plain.size())) != 1)
        fail("could not be enciphered");
    int fin = 0;
    // GCM adds no padding, so the body is as long as plain and the tag goes right behind it. The
    // tag exists only after the final call.
    if (EVP_EncryptFinal_ex(ctx.p, dst + len, &fin) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.p, EVP_CTRL_GCM_GET_TAG, int(TagBytes), dst + plain.size()) != 1)
        fail("could not be enciphered");
    return out;
}

std::string decipher(char kind, const std::string& data, const std::string& phrase) {
    // The length test comes first, as it makes the reads of the magic and the kind valid. The
    // smallest store has 44 + 16 = 60 bytes.
    if (data.size() < HeaderBytes + TagBytes || std::memcmp(data.data(), Magic, 8) != 0 || data[8] != kind)
        fail("is not a store of this program");
    uint32_t rounds = 0;
    for (int i = 0; i < 4; ++i)
        rounds = (rounds << 8) | uint8_t(data[12 + i]);
    // Checked before the derivation, because the tag has not yet been verified and a damaged count
    // could otherwise cost billions of rounds.
    if (rounds < MinRounds || rounds > MaxRounds)
        fail("is damaged");
    const auto* salt = reinterpret_cast<const unsigned char*>(data.data() + 16);
    const auto* nonce = salt + SaltBytes;
    const std::string key = deriveKey(phrase, salt, rounds);
    const size_t bodyBytes = data.size() - HeaderBytes - TagBytes;
    std::string plain(bodyBytes, '\0');
    CipherCtx ctx;
    int n = 0, len = 0, fin = 0;
    const auto* body = reinterpret_cast<const unsigned char*>(data.data() + HeaderBytes);
    std::string tag = data.substr(HeaderBytes + bodyBytes);
    if (!ctx.p || EVP_DecryptInit_ex(ctx.p, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.p, EVP_CTRL_GCM_SET_IVLEN, int(NonceBytes), nullptr) != 1 ||
        EVP_DecryptInit_ex(ctx.p, nullptr, nullptr, reinterpret_cast<const unsigned char*>(key.data()), nonce) !=
            1 ||
        EVP_DecryptUpdate(ctx.p, nullptr, &n, reinterpret_cast<const unsigned char*>(data.data()),
                          int(HeaderBytes)) != 1)
        fail("could not be deciphered");
    if (bodyBytes && EVP_DecryptUpdate(ctx.p, reinterpret_cast<unsigned char*>(plain.data()), &len, body,
                                       int(bodyBytes)) != 1)
        fail("could not be deciphered");
    // The tag must be set before the final call, which compares it. Until that succeeds, plain
    // holds unverified bytes and must not leave this function.
    if (EVP_CIPHER_CTX_ctrl(ctx.p, EVP_CTRL_GCM_SET_TAG, int(TagBytes), tag.data()) != 1 ||
        EVP_DecryptFinal_ex(ctx.p, reinterpret_cast<unsigned char*>(plain.data()) + len, &fin) != 1)
        fail("is damaged or was made under another pass phrase");
    return plain;
}

} // namespace

std::string packStoreImage(const std::string& image, const std::string& passPhrase, uint32_t rounds) {
    if (image.size() > MaxStoreImageBytes)
        throw std::invalid_argument("database image too large for a store");
    // The bound is the worst case, so compression cannot run out of room; the string is cut to the
    // real length afterwards.
    std::string packed(ZSTD_compressBound(image.size()), '\0');
    size_t n = ZSTD_compress(packed.data(), packed.size(), image.data(), image.size(), 19);
    if (ZSTD_isError(n))
        fail("could not be packed");
    packed.resize(n);
    return encipher('P', packed, passPhrase, rounds);
}

std::string unpackStoreImage(const std::string& data, const std::string& passPhrase) {
    const std::string packed = decipher('P', data, passPhrase);
    const unsigned long long size = ZSTD_getFrameContentSize(packed.data(), packed.size());
    // The size comes from the frame's own header, so it is limited before the image is allocated.
    if (size == ZSTD_CONTENTSIZE_ERROR || size == ZSTD_CONTENTSIZE_UNKNOWN || size > MaxStoreImageBytes)
        fail("does not hold a packed store");
    std::string image(size, '\0');
    size_t n = ZSTD_decompress(image.data(), image.size(), packed.data(), packed.size());
    // A frame that yields fewer bytes than it claimed is refused too, rather than returned with
    // zeros at its end.
    if (ZSTD_isError(n) || n != size)
        fail("could not be unpacked");
    return image;
}

std::string sealStoreImage(const std::string& image, const std::string& passPhrase, uint32_t rounds) {
    return encipher('S', image, passPhrase, rounds);
}

std::string openSealedStoreImage(const std::string& sealed, const std::string& passPhrase) {
    return decipher('S', sealed, passPhrase);
}
