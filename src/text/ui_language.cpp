#include "text/ui_language.h"

#include <vector>

namespace {

// The language part of a locale name: "de_AT.UTF-8@euro" gives "de_AT".
std::string languageOf(const std::string& locale) {
    return locale.substr(0, locale.find_first_of(".@"));
}

enum class Fit { English, Translated, None };

Fit fit(const std::string& locale, const std::function<bool(const std::string&)>& has, std::string& out) {
    const std::string name = languageOf(locale);
    if (name.empty())
        return Fit::None;
    if (name == "C" || name == "POSIX")
        return Fit::English;
    const std::string base = name.substr(0, name.find('_'));
    if (base == "en")
        return Fit::English;
    for (const std::string& candidate : {name, base})
        if (has(candidate)) {
            out = candidate;
            return Fit::Translated;
        }
    return Fit::None;
}

} // namespace

std::string chooseUiLanguage(const LocaleVariables& vars,
                             const std::function<bool(const std::string&)>& hasTranslation) {
    std::string chosen;
    // The locale is the first of these that is set, as for every other category.
    const std::string* locale = nullptr;
    for (const std::string* v : {&vars.lcAll, &vars.lcMessages, &vars.lang})
        if (!v->empty()) {
            locale = v;
            break;
        }
    // A locale set to "C" or "POSIX" asks for untranslated texts whatever LANGUAGE says, as a
    // script's LC_ALL=C does for every program.
    if (locale && (*locale == "C" || *locale == "POSIX"))
        return "";
    // LANGUAGE lists the user's preferences in order; entries without a translation are passed
    // over, and "C" there means no preference rather than English.
    size_t start = 0;
    while (start <= vars.language.size()) {
        size_t end = vars.language.find(':', start);
        if (end == std::string::npos)
            end = vars.language.size();
        const std::string entry = vars.language.substr(start, end - start);
        if (entry != "C" && entry != "POSIX") {
            Fit f = fit(entry, hasTranslation, chosen);
            if (f == Fit::English)
                return "";
            if (f == Fit::Translated)
                return chosen;
        }
        start = end + 1;
    }
    if (locale && fit(*locale, hasTranslation, chosen) == Fit::Translated)
        return chosen;
    return "";
}
