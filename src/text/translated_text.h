#pragma once
#include <functional>
#include <string>
#include <vector>

// Texts the plain C++ code shows a person (the terminal modes' help), in the user's language:
// the program's entry installs a translator; without one every text stays as written (English).
// Marks a text in a table for the translation files without translating it there.
#define VT_TRANSLATE_NOOP(context, text) text

using TextTranslator = std::function<std::string(const char* context, const char* text)>;
void installTextTranslator(TextTranslator translator);
// The translation of text in context, or text itself. context and text are literals (or a
// table's marked texts), so the translation files find them.
std::string translatedText(const char* context, const char* text);
// text with its first "%1" replaced by value (a number, a name); text itself without one.
std::string withArgument(std::string text, const std::string& value);
// The same for "%1", "%2" ... with values in their order.
std::string withArguments(std::string text, const std::vector<std::string>& values);
// The number of characters (not bytes) of a UTF-8 text, for lining up translated columns.
size_t displayLength(const std::string& utf8);
