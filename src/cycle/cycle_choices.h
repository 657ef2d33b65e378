#pragma once
#include "cycle/update_cycle.h"

class Settings;

// The choices one update cycle works from: the settings as they stand, and whether the user is
// typing in the RAM or page file limit box (which the window knows).
CycleChoices cycleChoices(const Settings& settings, bool ramLimitEditing, bool pageLimitEditing);
