/*
 * Turns one line of text into one line of Base64 cipher text and back, using OpenSSL's EVP
 * interface. Enciphering goes from the text's bytes through run to toBase64; deciphering trims the
 * line, then goes through fromBase64 and run and checks the bytes that come out. Both directions
 * need the same LinkKey, derived from a pass phrase beforehand. No state is kept between calls,
 * and bad input is reported by throwing std::runtime_error.
 */
#include "benchmarks/link_cipher.h"

#include <memory>
#include <openssl/evp.h>
#include <openssl/sha.h>
#include <stdexcept>
#include <vector>

namespace {

const char* const Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string toBase64(const std::vector<uint8_t>& bytes) {
    std::string out;
    size_t i = 0;
    // Written as i + 2 < size because size() - 2 would wrap round for an empty or one-byte input.
    for (; i + 2 < bytes.size(); i += 3) {
        uint32_t v = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
        for (int s = 18; s >= 0; s -= 6)
            out += Alphabet[(v >> s) & 63];
    }
    // One or two bytes left over still make a group of four: the single byte 0x4D gives the values
    // 19 and 16, so "TQ==".
    if (size_t rest = bytes.size() - i; rest > 0) {
        uint32_t v = uint32_t(bytes[i]) << 16 | (rest == 2 ? uint32_t(bytes[i + 1]) << 8 : 0);
        out += Alphabet[(v >> 18) & 63];
        out += Alphabet[(v >> 12) & 63];
        out += rest == 2 ? Alphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

int base64Value(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// Strict: whole groups of four, padding only at the end.
std::vector<uint8_t> fromBase64(const std::string& text) {
    if (text.empty() || text.size() % 4 != 0)
        throw std::runtime_error("not Base64 text");
    std::vector<uint8_t> out;
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int v[4];
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            char c = text[i + size_t(k)];
            // Padding counts only as the third or fourth character of the last group; elsewhere
            // '=' falls through to base64Value, which returns -1.
            if (c == '=' && last && k >= 2) {
                v[k] = 0;
                ++pad;
                continue;
            }
            // Once a '=' was seen, only another may follow, so "TQ=A" is refused.
            if (pad > 0 || (v[k] = base64Value(c)) < 0)
                throw std::runtime_error("not Base64 text");
        }
        uint32_t n = uint32_t(v[0]) << 18 | uint32_t(v[1]) << 12 | uint32_t(v[2]) << 6 | uint32_t(v[3]);
        out.push_back(uint8_t(n >> 16));
        // Each '=' takes one byte off the group's three: "TQ==" yields just 0x4D.
        if (pad < 2)
            out.push_back(uint8_t(n >> 8));
        if (pad < 1)
            out.push_back(uint8_t(n));
    }
    return out;
}

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

std::vector<uint8_t> run(const std::vector<uint8_t>& in, const LinkKey& key, bool encipher) {
    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_des_ede_ecb(), nullptr, key.data(), nullptr, encipher ? 1 : 0) != 1)
        throw std::runtime_error("triple DES is not available");
    // Padding adds 1 to 8 bytes when enciphering, so 16 bytes of text need 24.
    std::vector<uint8_t> out(in.size() + 16);
    int n = 0, tail = 0;
    // The final call writes behind the first n bytes; when deciphering it also fails on a partial
    // block or wrong padding.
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
