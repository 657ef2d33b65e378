#pragma once
#include <string>

// The value of key in the text of a links.ini file: lines key=value (ending at LF or CR LF, a
// UTF-8 byte-order mark at the start allowed). The first line whose part before its first "="
// equals key, letter case aside, is the one; its value without surrounding blanks, empty when
// there is none (a later line never overrides the first).
std::string linksIniValue(const std::string& iniText, const std::string& key);
