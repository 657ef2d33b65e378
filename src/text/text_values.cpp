/*
 * The number readers check the whole text and hand back the caller's default at the first thing
 * that does not fit. The two text helpers change or drop ASCII bytes only, so UTF-8 letters pass
 * through.
 */
#include "text/text_values.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

int StrToIntDef(const std::string& text, int def) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool neg = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        neg = text[i++] == '-';
    int base = 10;
    if (i < text.size() && text[i] == '$')
        base = 16, ++i;
    else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X'))
        base = 16, i += 2;
    // A sign or prefix with no digits behind it, such as "-" or "0x", is no number.
    if (i >= text.size())
        return def;
    long long v = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        int d = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : 99;
        if (d >= base)
            return def;
        v = v * base + d;
        // Checked at each digit, so a long text cannot overflow v.
        if (v > 0x100000000LL)
            return def;
    }
    if (neg)
        v = -v;
    // Only decimal is held to the int range: "$FFFFFFFF" passes and comes out as -1.
    if (base == 10 && (v > 2147483647LL || v < -2147483648LL))
        return def;
    return int(static_cast<unsigned int>(v)); // hex literals above 0x7FFFFFFF wrap like a 32-bit cast
}

double StrToFloatDef(const std::string& text, double def) {
    size_t b = text.find_first_not_of(" \t");
    size_t e = text.find_last_not_of(" \t");
    if (b == std::string::npos)
        return def;
    std::string t = text.substr(b, e - b + 1);
    // Only plain decimal notation: no hex, no "inf" or "nan" words.
    for (char c : t)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E'))
            return def;
    const char* s = t.c_str();
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(s, &end);
    // strtod stops at the first character it cannot use: "1.5-2" leaves end before the NUL and
    // gives the default.
    if (end == s || *end || errno == ERANGE || !std::isfinite(v))
        return def;
    return v;
}

std::string lowerCase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

std::string trimBlanks(const std::string& text) {
    size_t b = 0, e = text.size();
    // The cast keeps bytes from 0x80 up, negative where char is signed, from counting as blanks.
    while (b < e && static_cast<unsigned char>(text[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ')
        --e;
    return text.substr(b, e - b);
}
