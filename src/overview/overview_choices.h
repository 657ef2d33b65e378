#pragma once
#include <string>

#include "overview/system_overview.h"

class Settings;

// What the recommendations depend on: the settings, the optimizers' state (their marker files)
// and the startup log in appDir.
OverviewChoices overviewChoices(const Settings& settings, const std::string& appDir);
