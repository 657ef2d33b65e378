/*
 * Looks texts up through one translator shared by the whole process and fills in their markers.
 * When none is installed, or it returns an empty text, the text as written is used, and a count is
 * put in either way.
 */
#include "text/translated_text.h"

#include <algorithm>

namespace {

// Created at the first call, so it exists however early a translator is installed.
TextTranslator& installed() {
    static TextTranslator t;
    return t;
}

} // namespace

void installTextTranslator(TextTranslator translator) {
    installed() = std::move(translator);
}

std::string translatedText(const char* context, const char* text) {
    if (installed()) {
        std::string t = installed()(context, text, -1);
        if (!t.empty())
            return t;
    }
    return text;
}

std::string translatedText(const char* context, const char* text, const char*, int n) {
    std::string t;
    if (installed())
        t = installed()(context, text, n);
    if (t.empty())
        t = text;
    const std::string count = std::to_string(n);
    for (size_t at = t.find("%n"); at != std::string::npos; at = t.find("%n", at + count.size()))
        t.replace(at, 2, count);
    return t;
}

size_t displayLength(const std::string& utf8) {
    size_t n = 0;
    for (unsigned char c : utf8)
        n += (c & 0xC0) != 0x80;
    return n;
}

std::string withArgument(std::string text, const std::string& value) {
    if (size_t at = text.find("%1"); at != std::string::npos)
        text.replace(at, 2, value);
    return text;
}

std::string withArguments(std::string text, const std::vector<std::string>& values) {
    // Each marker is found in the text as the translator left it, not in values put in before.
    std::vector<std::pair<size_t, size_t>> at; // position, value index
    // Stops at nine values because a marker is replaced as exactly two bytes.
    for (size_t i = 0; i < values.size() && i < 9; ++i)
        if (size_t p = text.find("%" + std::to_string(i + 1)); p != std::string::npos)
            at.push_back({p, i});
    // Working from the rightmost marker keeps earlier positions valid: in "%1 of %2" the marker at
    // 6 is replaced before the one at 0.
    std::sort(at.rbegin(), at.rend());
    for (const auto& [p, i] : at)
        text.replace(p, 2, values[i]);
    return text;
}
