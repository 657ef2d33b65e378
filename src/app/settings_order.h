#pragma once
#include <string>
#include <vector>

// The names of the controls the settings file holds, in the file's order: the main window's,
// then the options window's. The order is the file format; it does not follow the pages.
const std::vector<std::string>& mainWindowSettingNames();
const std::vector<std::string>& optionsWindowSettingNames();
