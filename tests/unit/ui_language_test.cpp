// Which language the locale variables choose among the delivered translations.
#include <gtest/gtest.h>
#include <set>
#include <string>

#include "text/ui_language.h"

namespace {

TEST(UiLanguage, FollowsLanguageThenTheLocaleAndFallsBackToEnglish) {
    const std::set<std::string> delivered = {"de", "fr", "pt_BR"};
    const auto has = [&](const std::string& l) { return delivered.count(l) > 0; };
    const struct {
        LocaleVariables vars;
        const char* chosen;
    } cases[] = {
        {{}, ""},
        {{"de", "", "", ""}, "de"},
        {{"fr", "", "", "C.UTF-8"}, "fr"}, // LANGUAGE counts in C.UTF-8
        {{"de", "C", "", ""}, ""},         // LC_ALL=C: untranslated whatever LANGUAGE says
        {{"de", "", "POSIX", "de_DE"}, ""},
        {{"de", "", "", "C"}, ""},
        {{"xx", "", "", ""}, ""},
        {{"xx:fr:de", "", "", ""}, "fr"},          // the first entry with a translation
        {{"en_GB:de", "", "", "de_DE.UTF-8"}, ""}, // English preferred before German
        {{"C:de", "", "", ""}, "de"},              // "C" in LANGUAGE is no preference
        {{"", "", "", "de_AT.UTF-8@euro"}, "de"},
        {{"", "", "", "pt_BR.UTF-8"}, "pt_BR"}, // the country's own before the language
        {{"", "", "", "pt_PT.UTF-8"}, ""},
        {{"", "fr_CA.UTF-8", "de_DE.UTF-8", "de_DE.UTF-8"}, "fr"}, // LC_ALL first
        {{"", "C", "", "de_DE.UTF-8"}, ""},                        // LC_ALL=C means English
        {{"", "", "fr_FR.UTF-8", "de_DE.UTF-8"}, "fr"},            // LC_MESSAGES before LANG
        {{"", "", "", "POSIX"}, ""},
        {{"", "", "", "xx_YY"}, ""},
        {{"xx", "", "", "de_CH.UTF-8"}, "de"}, // nothing of LANGUAGE fits: the locale
        {{"::", "", "", "fr_BE"}, "fr"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(chooseUiLanguage(c.vars, has), c.chosen)
            << "LANGUAGE=" << c.vars.language << " LC_ALL=" << c.vars.lcAll
            << " LC_MESSAGES=" << c.vars.lcMessages << " LANG=" << c.vars.lang;
}

} // namespace
