/*
 * Splits a text in two passes: the first counts the braces and finds out whether one pair encloses
 * everything, the second cuts at commas outside braces and quotes. Items stay encoded in the list;
 * only tokenValue decodes, so an item can be split again before its values are restored.
 */
#include "text/tokens.h"

#include <stdexcept>
#include <strings.h>

namespace {

bool isBlank(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

std::string trimmed(const std::string& s, size_t from, size_t to) {
    while (from < to && isBlank(s[from]))
        ++from;
    while (to > from && isBlank(s[to - 1]))
        --to;
    return s.substr(from, to - from);
}

// One item of the text, [from, to): a braced or quoted item drops its first and last character
// (tested before trimming, so " {a}" keeps its braces).
std::string item(const std::string& s, size_t from, size_t to) {
    if (from < to && (s[from] == '{' || s[from] == '"')) {
        ++from;
        // A lone "{" leaves an empty range rather than one that ends before it starts.
        to = to > from ? to - 1 : from;
    }
    return trimmed(s, from, to);
}

} // namespace

Tokens::Tokens(const std::string& source) {
    std::string text = trimmed(source, 0, source.size());
    if (text.empty())
        return;

    // One outer group: the depth stays at 1 or more after every character before the last.
    long depth = 0;
    bool oneGroup = true;
    for (size_t i = 0; i < text.size(); ++i) {
        depth += text[i] == '{' ? 1 : text[i] == '}' ? -1 : 0;
        // "{a},{b}" is back at depth 0 after its first "}", so it stays two items, while "{a,b}"
        // loses its outer pair.
        if (i + 1 < text.size() && depth < 1)
            oneGroup = false;
    }
    if (oneGroup && text.size() >= 2 && text.front() == '{' && text.back() == '}')
        text = text.substr(1, text.size() - 2);
    if (depth != 0)
        throw std::runtime_error("Tokens, {...} do not match, " + text);

    depth = 0;
    bool quoted = false;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '{')
            ++depth;
        else if (c == '}')
            --depth;
        else if (c == '"')
            quoted = !quoted;
        else if (c == ',' && depth < 1 && !quoted) {
            list.push_back(item(text, start, i));
            start = i + 1;
        }
    }
    // A comma at the very end adds no empty item: "a," gives one item, "a,,b" three.
    if (start < text.size())
        list.push_back(item(text, start, text.size()));
}

std::string Tokens::tokenValue(const std::string& name) const {
    for (const std::string& t : list) {
        size_t eq = t.find('=');
        // The equal lengths make strncasecmp compare whole names: "ab" does not match "abc=1".
        if (eq != std::string::npos && eq == name.size() && strncasecmp(t.c_str(), name.c_str(), eq) == 0)
            return decodeToken(t.substr(eq + 1));
    }
    return {};
}

std::string encodeToken(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '<':
        case '>':
        case '|':
        case '*':
            // These four stand for the replaced characters, so decodeToken would turn them into
            // something else.
            throw std::runtime_error(std::string("The character ") + c + " is not allowed");
        case '{':
            out += '<';
            break;
        case '}':
            out += '>';
            break;
        case ',':
            out += '|';
            break;
        case '#':
            out += '*';
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string decodeToken(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        c = c == '<' ? '{' : c == '>' ? '}' : c == '|' ? ',' : c == '*' ? '#' : c;
    return out;
}
