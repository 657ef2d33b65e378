#include "benchmarks/link_cipher.h"

#include "benchmarks/base64.h"

#include <memory>
#include <openssl/evp.h>
#include <openssl/sha.h>
#include <stdexcept>
#include <vector>

namespace {

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

std::vector<uint8_t> run(const std::vector<uint8_t>& in, const LinkKey& key, bool encipher) {
    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx ||
        EVP_CipherInit_ex(ctx.get(), EVP_des_ede_ecb(), nullptr, key.data(), nullptr, encipher ? 1 : 0) != 1)
        throw std::runtime_error("triple DES is not available");
    std::vector<uint8_t> out(in.size() + 16);
    int n = 0, tail = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &n, in.data(), int(in.size())) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), out.data() + n, &tail) != 1)
        throw std::runtime_error("the line does not decipher with this key");
    out.resize(size_t(n + tail));
    return out;
}

} // namespace

std::string builtInLinkPassPhrase() {
    const char* text = "VelocitroneSpeedKey";
    const int number = 2004071;
    return text + std::to_string(number);
}

LinkKey deriveLinkKey(const std::string& passPhrase) {
    uint8_t digest[SHA256_DIGEST_LENGTH];
    EVP_Digest(passPhrase.data(), passPhrase.size(), digest, nullptr, EVP_sha256(), nullptr);
    LinkKey key{};
    for (size_t i = 0; i < key.size(); ++i)
        key[i] = digest[i];
    return key;
}

std::string encipherLine(const std::string& text, const LinkKey& key) {
    return toBase64(run(std::vector<uint8_t>(text.begin(), text.end()), key, true));
}

std::string decipherLine(const std::string& line, const LinkKey& key) {
    size_t b = line.find_first_not_of(" \t\r\n"), e = line.find_last_not_of(" \t\r\n");
    if (b == std::string::npos)
        throw std::runtime_error("an empty line");
    // Blanks inside the line survive the trimming and make fromBase64 throw. The check below lets
    // bytes from 0x80 up pass, so UTF-8 text is accepted, but a tab is not.
    std::vector<uint8_t> plain = run(fromBase64(line.substr(b, e - b + 1)), key, false);
    // A wrong key now and then leaves valid padding: what comes out must still be text.
    for (uint8_t c : plain)
        if (c < 0x20 || c == 0x7F)
            throw std::runtime_error("the line does not decipher to text");
    return std::string(plain.begin(), plain.end());
}
