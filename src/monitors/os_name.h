#pragma once
#include <string>

// The short name of the operating system ("95", "98", "ME", "NT", "2000", "XP", "Linux"),
// found once and cached; empty when not recognised.
std::string GetOsName();
