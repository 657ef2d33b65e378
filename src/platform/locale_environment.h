#pragma once
#include "text/ui_language.h"

// The locale variables of this process's environment.
LocaleVariables readLocaleVariables();
