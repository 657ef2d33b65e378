#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Base64 (RFC 4648, the standard alphabet, one line) through libcrypto.
std::string toBase64(const std::vector<uint8_t>& bytes);
// Strict: whole groups of four characters of the alphabet, padding only as the last one or two
// characters of the text. Throws std::runtime_error for anything else.
std::vector<uint8_t> fromBase64(const std::string& text);
