#pragma once
#include <functional>
#include <string>
#include <vector>

// Texts the plain C++ code shows a person (the terminal modes' help), in the user's language:
// the program's entry installs a translator; without one every text stays as written (English).
// Marks a text in a table for the translation files without translating it there.
#define VT_TRANSLATE_NOOP(context, text) text

// n is the count a text with "%n" is shown with (its plural form depends on it), -1 for none.
using TextTranslator = std::function<std::string(const char* context, const char* text, int n)>;
void installTextTranslator(TextTranslator translator);
// The translation of text in context, or text itself. context and text are literals (or a
// table's marked texts), so the translation files find them.
std::string translatedText(const char* context, const char* text);
// A text with a count ("%n Spywares Found") in the form the language uses for n, with "%n"
// replaced by n. disambiguation is nullptr (the translation files' tools read the call as
// Qt's translate with a count).
std::string translatedText(const char* context, const char* text, const char* disambiguation, int n);
// text with its first "%1" replaced by value (a number, a name); text itself without one.
std::string withArgument(std::string text, const std::string& value);
// The same for "%1", "%2" ... with values in their order.
std::string withArguments(std::string text, const std::vector<std::string>& values);
// The number of characters (not bytes) of a UTF-8 text, for lining up translated columns.
size_t displayLength(const std::string& utf8);
