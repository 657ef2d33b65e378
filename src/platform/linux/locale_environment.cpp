/*
 * Reads the locale variables from the environment; an unset one gives an empty string, the same as
 * one set to nothing.
 */
#include "platform/locale_environment.h"

#include <cstdlib>

namespace {

std::string variable(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

} // namespace

LocaleVariables readLocaleVariables() {
    return {variable("LANGUAGE"), variable("LC_ALL"), variable("LC_MESSAGES"), variable("LANG")};
}
