#include "benchmarks/base64.h"

#include <climits>
#include <openssl/evp.h>
#include <stdexcept>

std::string toBase64(const std::vector<uint8_t>& bytes) {
    if (bytes.size() > size_t(INT_MAX / 4 * 3))
        throw std::runtime_error("too much to write as Base64");
    // Four characters a group of three bytes, and the terminator the library adds.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), int(bytes.size()));
    out.resize(size_t(n));
    return out;
}

std::vector<uint8_t> fromBase64(const std::string& text) {
    if (text.empty() || text.size() % 4 != 0 || text.size() > size_t(INT_MAX))
        throw std::runtime_error("not Base64 text");
    // The library reads "=" anywhere as zero bits and passes over blanks at either end: the
    // padding's place is checked here, the alphabet by the library.
    const size_t firstPad = text.find('=');
    const size_t pad = firstPad == std::string::npos ? 0 : text.size() - firstPad;
    if (pad > 2 || (pad > 0 && text.find_first_not_of('=', firstPad) != std::string::npos))
        throw std::runtime_error("not Base64 text");
    std::vector<uint8_t> out(text.size() / 4 * 3);
    const int n =
        EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
    // Fewer bytes than the groups hold: the library left out characters it took for an end.
    if (n != int(out.size()))
        throw std::runtime_error("not Base64 text");
    out.resize(out.size() - pad);
    return out;
}
