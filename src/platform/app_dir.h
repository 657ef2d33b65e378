#pragma once
#include <string>

// The folder where the program keeps its files, with a trailing "/": the executable's folder
// when it is writable and not a system folder (a build tree, a portable copy), else
// $XDG_DATA_HOME/velocitrone/ (created when missing), with ~/.local/share for XDG_DATA_HOME and
// the password database's home for HOME when they are unset, empty or name a system folder.
// Throws when no home folder outside the system's folders is known.
std::string chooseAppDir(const std::string& exePath);
// Whether dir lies in a folder that belongs to the system or its packages: /usr, /bin, /sbin,
// /lib*, /opt, /snap, /etc, /boot, /dev, /proc or /sys. Root may write there, but a program's data files do not belong there.
bool isSystemFolder(const std::string& dir);
// The absolute path of the running executable.
std::string executablePath();
// Where a read-only file delivered with the program (the manual, a links.ini sample) lies: beside
// the executable (a portable copy), else in data/ beside it (a build tree), else in
// ../share/velocitrone/ relative to the executable's folder (an installed package: /usr/bin/velocitrone finds /usr/share/velocitrone/).
// Empty when neither holds a regular file of that name.
std::string findDeliveredFile(const std::string& exePath, const std::string& name);
// The same for the running executable.
std::string findDeliveredFile(const std::string& name);
