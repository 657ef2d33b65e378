#pragma once
#include <string>

#include "protection/pdesc.h"

// The start-up step of a run in appDir: the store delivered there, else the one delivered with
// the installed program, under the build's pass phrases.
StoreOpening openProgramProcessDatabase(const std::string& appDir);
