#pragma once
#include <string>

// Small whole-file operations on the program's own files.
bool fileExists(const std::string& path);
// The whole content; throws std::runtime_error naming the file when it cannot be read.
std::string readWholeFile(const std::string& path);
// Moves a file to a new name, replacing what is there; false when it cannot.
bool renameFile(const std::string& from, const std::string& to);
// Deletes a file; false when it cannot (already gone counts as done).
bool removeFile(const std::string& path);
// When the file's content last changed, in nanoseconds since 1970; -1 when it is not there.
long long fileModifiedNs(const std::string& path);
