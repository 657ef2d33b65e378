#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/vfs.h>

// A temporary folder holding a small fixture tree (proc/, sys/, etc/), removed at the end.
class FixtureTree {
public:
    FixtureTree() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "vt-fixture-XXXXXX").string();
        root_ = ::mkdtemp(tmpl.data()) ? tmpl : std::string();
    }
    ~FixtureTree() {
        std::error_code ec;
        if (!root_.empty())
            std::filesystem::remove_all(root_, ec);
    }
    FixtureTree(const FixtureTree&) = delete;
    FixtureTree& operator=(const FixtureTree&) = delete;

    const std::string& root() const { return root_; }
    std::string path(const std::string& rel) const { return root_ + "/" + rel; }
    // Writes rel (creating its folders) with text.
    void write(const std::string& rel, const std::string& text) const {
        std::filesystem::create_directories(std::filesystem::path(path(rel)).parent_path());
        std::ofstream(path(rel), std::ios::binary) << text;
    }
    void mkdir(const std::string& rel) const { std::filesystem::create_directories(path(rel)); }

private:
    std::string root_;
};

// A folder on a real disk for tests that must reach one: the temporary folder unless it is a
// RAM file system, else the working folder (the build tree).
inline std::string diskBackedFolder() {
    std::string tmp = std::filesystem::temp_directory_path().string();
    struct statfs fs {};
    const long tmpfsMagic = 0x01021994, ramfsMagic = 0x858458f6;
    if (::statfs(tmp.c_str(), &fs) == 0 && long(fs.f_type) != tmpfsMagic && long(fs.f_type) != ramfsMagic)
        return tmp;
    return std::filesystem::current_path().string();
}
