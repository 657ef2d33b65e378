#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/file_version.h"

// Version information of the simulated machine: the files of processes, PATH and the strings of
// files, as the test sets them; every question is recorded.
class SimFileVersionInfo : public FileVersionInfo {
public:
    std::string ProcessExecutable(int32_t pid) override {
        auto it = processFiles.find(pid);
        return it == processFiles.end() ? std::string() : it->second;
    }
    std::string SearchPath(const std::string& name) override {
        auto it = pathFiles.find(name);
        return it == pathFiles.end() ? std::string() : it->second;
    }
    std::string VersionString(const std::string& path, const std::string& key) override {
        asked.push_back(path + "|" + key);
        auto f = strings.find(path);
        if (f == strings.end())
            return {};
        auto s = f->second.find(key);
        return s == f->second.end() ? std::string() : s->second;
    }

    std::map<int32_t, std::string> processFiles;
    std::map<std::string, std::string> pathFiles;
    std::map<std::string, std::map<std::string, std::string>> strings; // file -> key -> text
    std::vector<std::string> asked;                                    // "file|key", in order
};
