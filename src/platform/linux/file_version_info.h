#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/file_version.h"

// Where the Linux version information is read from.
struct FileVersionRoots {
    std::string proc = "/proc";
    // The folders holding applications/ with desktop entries, most important first; empty: the
    // user's data folder (XDG_DATA_HOME, else ~/.local/share), then XDG_DATA_DIRS (else
    // /usr/local/share:/usr/share).
    std::vector<std::string> dataDirs;
    std::string dpkg = "/var/lib/dpkg";
    // The PATH searched; empty: the environment's, else the system's default.
    std::string path;
};

// A program's version information on Linux: the desktop entry whose Exec or TryExec names the
// file (Comment as FileDescription, Name as ProductName, and its Icon as "Icon"), else the Debian package
// that owns it (its one-line description as FileDescription, its name as ProductName, its version as
// FileVersion). Each file is looked up once; the desktop entries are read at the first question.
std::unique_ptr<FileVersionInfo> makeLinuxFileVersionInfo(FileVersionRoots roots = {});

// The status stanza of a package read from dpkg's status text: its first line's description,
// its version; empty when the package is not there.
struct DpkgPackageInfo {
    std::string description, version;
};
DpkgPackageInfo dpkgPackageInfo(const std::string& statusText, const std::string& package);
