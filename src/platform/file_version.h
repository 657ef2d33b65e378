#pragma once
#include <cstdint>
#include <string>

// What an executable file says about itself: the strings a program's version information holds
// ("FileDescription", "ProductName", "FileVersion", "CompanyName").
class FileVersionInfo {
public:
    virtual ~FileVersionInfo() = default;
    // The file a running process was started from; empty when it is gone or cannot be read.
    virtual std::string ProcessExecutable(int32_t pid) = 0;
    // The file a bare program name starts through PATH; empty when there is none.
    virtual std::string SearchPath(const std::string& name) = 0;
    // One string of the file's version information; empty when the file has none or lacks it.
    virtual std::string VersionString(const std::string& path, const std::string& key) = 0;
};
