#pragma once
#include <functional>
#include <string>

// The locale variables that name the user's language, as the environment holds them (empty when
// unset).
struct LocaleVariables {
    std::string language;   // LANGUAGE: a list of languages by preference, separated by ':'
    std::string lcAll;      // LC_ALL
    std::string lcMessages; // LC_MESSAGES
    std::string lang;       // LANG
};

// The language the program's texts are shown in: the first entry of LANGUAGE with a
// translation, else the locale (LC_ALL, LC_MESSAGES or LANG, the first one set) when it has
// one. "de_AT.UTF-8@euro" is tried as "de_AT", then "de". Empty for English: the program's own
// texts, chosen also by an English entry, by a locale set to "C" or "POSIX" (which overrides
// LANGUAGE, so LC_ALL=C gives a script English), or when nothing fits.
// hasTranslation tells whether a language ("de", "pt_BR") is delivered.
std::string chooseUiLanguage(const LocaleVariables& vars,
                             const std::function<bool(const std::string&)>& hasTranslation);
