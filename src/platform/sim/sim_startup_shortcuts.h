#pragma once
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/startup_shortcuts.h"

// The startup shortcuts of the simulated machine, held in memory: "All Users" owns
// /sim/etc/xdg/autostart, a user /sim/home/<user>/.config/autostart (the current one is
// "tester"); names of unknown users (empty or longer than 32 characters) have no folder. A test
// puts shortcuts (or files that cannot be read as one) and icon pictures; writes and deletes
// change what it holds.
class SimStartupShortcuts : public StartupShortcuts {
public:
    static constexpr const char* SharedFolder = "/sim/etc/xdg/autostart";
    static std::string ownFolder(const std::string& user) {
        return "/sim/home/" + user + "/.config/autostart";
    }

    // A file in folder, listed after those already there; without a target it cannot be read as
    // a shortcut. A file of the same name is replaced in place.
    void put(const std::string& folder, const std::string& name, std::optional<ShortcutTarget> target) {
        if (File* f = find(folder + "/" + name)) {
            f->target = std::move(target);
            return;
        }
        files_.push_back({folder, name, std::move(target)});
    }
    // What the shortcut file holds; nullopt when there is none or it cannot be read.
    std::optional<ShortcutTarget> held(const std::string& file) const {
        for (const File& f : files_)
            if (f.folder + "/" + f.name == file)
                return f.target;
        return std::nullopt;
    }
    bool exists(const std::string& file) const {
        return std::any_of(files_.begin(), files_.end(),
                           [&](const File& f) { return f.folder + "/" + f.name == file; });
    }
    void remove(const std::string& file) {
        files_.erase(std::remove_if(files_.begin(), files_.end(),
                                    [&](const File& f) { return f.folder + "/" + f.name == file; }),
                     files_.end());
    }

    // The pictures iconImage finds, by the name or file a shortcut gives.
    std::map<std::string, IconImage> icons;

    std::optional<std::string> StartupFolder(const std::string& owner) override {
        if (owner == "All Users")
            return std::string(SharedFolder);
        if (owner.empty() || owner.size() > 32)
            return std::nullopt;
        return ownFolder(owner);
    }
    std::vector<std::string> shortcutFiles(const std::string& folder) override {
        std::vector<std::string> names;
        for (const File& f : files_)
            if (f.folder == folder)
                names.push_back(f.name);
        return names;
    }
    std::optional<ShortcutTarget> readShortcut(const std::string& file) override { return held(file); }
    bool writeShortcut(const std::string& file, const ShortcutTarget& target) override {
        const size_t slash = file.rfind('/');
        if (slash == std::string::npos)
            return false;
        put(file.substr(0, slash), file.substr(slash + 1), target);
        return true;
    }
    bool deleteShortcut(const std::string& file) override {
        if (!exists(file))
            return false;
        remove(file);
        return true;
    }
    std::string currentUser() override { return "tester"; }
    bool iconImage(const std::string& icon, IconImage& out) override {
        auto it = icons.find(icon);
        if (it == icons.end())
            return false;
        out = it->second;
        return true;
    }

private:
    struct File {
        std::string folder, name;
        std::optional<ShortcutTarget> target;
    };
    File* find(const std::string& file) {
        for (File& f : files_)
            if (f.folder + "/" + f.name == file)
                return &f;
        return nullptr;
    }
    std::vector<File> files_;
};
