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
    installTextTranslator([](const char* context, const char* text, int) {
        return std::string(context) == "Help" && std::string(text) == "Usage:" ? std::string("Syntax:")
                                                                               : std::string();
    });
    EXPECT_EQ(translatedText("Help", "Usage:"), "Syntax:");
    EXPECT_EQ(translatedText("Help", "Manual: %1"), "Manual: %1") << "no translation: the text itself";
    installTextTranslator(nullptr);
    EXPECT_EQ(translatedText("Help", "Usage:"), "Usage:");
}

TEST(TranslatedText, ACountTakesTheFormTheLanguageGivesIt) {
    // The English text is the same for every count; a language's forms come from its translator.
    EXPECT_EQ(translatedText("Operations", "%n Spywares Found", nullptr, 1), "1 Spywares Found");
    EXPECT_EQ(translatedText("Operations", "%n Spywares Found", nullptr, 0), "0 Spywares Found");
    int asked = -2;
    installTextTranslator([&asked](const char*, const char* text, int n) {
        asked = n;
        if (std::string(text) != "%n Spywares Found")
            return std::string();
        return std::string(n == 1 ? "%n Spyware gefunden" : "%n Spywares gefunden");
    });
    const struct {
        int n;
        const char* shown;
    } cases[] = {{0, "0 Spywares gefunden"},
                 {1, "1 Spyware gefunden"},
                 {2, "2 Spywares gefunden"},
                 {-1, "-1 Spywares gefunden"}};
    for (const auto& c : cases) {
        EXPECT_EQ(translatedText("Operations", "%n Spywares Found", nullptr, c.n), c.shown);
        EXPECT_EQ(asked, c.n) << "the translator is given the count";
    }
    // A count whose digits hold no marker is not replaced again; no translation keeps English.
    EXPECT_EQ(translatedText("Operations", "%n of %n", nullptr, 12), "12 of 12");
    translatedText("Help", "Usage:");
    EXPECT_EQ(asked, -1) << "a text without a count";
    installTextTranslator(nullptr);
}

} // namespace
