// The plain C++ code's translation: the installed translator, its fall-back to the English text,
// and the placeholders a translation may reorder.
#include <gtest/gtest.h>
#include <string>

#include "text/translated_text.h"

namespace {

TEST(TranslatedText, PlaceholdersTakeTheirValuesInTheTranslationsOrder) {
    const struct {
        const char* text;
        std::vector<std::string> values;
        const char* result;
    } cases[] = {
        {"RAM Recovered: %1 MB", {"12"}, "RAM Recovered: 12 MB"},
        {" (Pass %1/%2)", {"2", "3"}, " (Pass 2/3)"},
        {"%2 von %1", {"a", "b"}, "b von a"}, // reordered by the translator
        {"%1 %2", {"%2", "x"}, "%2 x"},       // a value is not read as a marker
        {"no marker", {"1"}, "no marker"},
        {"%1 left out", {}, "%1 left out"},
        {"%1% of your paging file", {"71"}, "71% of your paging file"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withArguments(c.text, c.values), c.result) << c.text;
    EXPECT_EQ(withArgument("N/A (%1)", "link"), "N/A (link)");
    EXPECT_EQ(displayLength("Grüße"), 5u);
    EXPECT_EQ(displayLength("Usage: "), 7u);
}

TEST(TranslatedText, FallsBackToTheEnglishText) {
    installTextTranslator([](const char* context, const char* text) {
        return std::string(context) == "Help" && std::string(text) == "Usage:" ? std::string("Syntax:")
                                                                               : std::string();
    });
    EXPECT_EQ(translatedText("Help", "Usage:"), "Syntax:");
    EXPECT_EQ(translatedText("Help", "Manual: %1"), "Manual: %1") << "no translation: the text itself";
    installTextTranslator(nullptr);
    EXPECT_EQ(translatedText("Help", "Usage:"), "Usage:");
}

} // namespace
