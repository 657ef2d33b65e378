#include "text/translated_text.h"

namespace {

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
        std::string t = installed()(context, text);
        if (!t.empty())
            return t;
    }
    return text;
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
