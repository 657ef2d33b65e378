#pragma once
#include <string>

// An absolute folder that is neither the root nor one of the system's: a place for the user's
// files of the program.
bool usableHomeBase(const std::string& base);
// The user's home: HOME when it is such a folder, else the password database's; a service or a
// login shell may start the program without HOME. Throws when neither gives one.
std::string userHome();
