#pragma once
#include <string>
#include <vector>

#include "platform/desktop_windows.h"

// The file of an icon a desktop entry names (its Icon), found in dataDirs: in each folder's
// icons/hicolor, the sizes nearest 16 x 16 first, then in its pixmaps. A full path stands for
// itself when the file is there. Empty when there is none; a name holding a "/" without being a
// full path names nothing.
std::string findIconFile(const std::string& icon, const std::vector<std::string>& dataDirs);

// The picture of an icon file (PNG, XPM, and SVG where the SVG reader is installed) at 16 x 16
// pixels, its proportions kept; false when it cannot be read.
bool readIconFile(const std::string& file, IconImage& out);

// The folders holding icons/ and pixmaps/ when none are given: the user's data folder
// (XDG_DATA_HOME, else ~/.local/share), then XDG_DATA_DIRS (else /usr/local/share:/usr/share).
std::vector<std::string> defaultIconDataDirs();
