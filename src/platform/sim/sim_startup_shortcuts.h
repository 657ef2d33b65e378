#pragma once
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/linux/startup_shortcuts.h"

// Startup shortcuts in a private temporary tree: <root>/etc/xdg/autostart for all users,
// <root>/home/<user>/.config/autostart for each user (the current one is "tester"), icons under
// <root>/share; removed with the object. Names of unknown users (empty or longer than 32 characters) have no
// home.
class SimStartupShortcuts : public StartupShortcuts {
public:
    SimStartupShortcuts() {
        char pattern[] = "/tmp/vt-sim-startup-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        root_ = made ? made : "/tmp/vt-sim-startup-unavailable";
        StartupShortcutRoots r;
        r.etcRoot = root_ + "/etc";
        r.user = "tester";
        r.home = root_ + "/home/tester";
        r.dataDirs = {root_ + "/share"};
        std::string root = root_;
        r.homeOf = [root](const std::string& user) -> std::optional<std::string> {
            if (user.empty() || user.size() > 32)
                return std::nullopt;
            return root + "/home/" + user;
        };
        real_ = makeStartupShortcuts(std::move(r));
    }
    ~SimStartupShortcuts() override {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    const std::string& root() const { return root_; }

    std::optional<std::string> StartupFolder(const std::string& owner) override {
        return real_->StartupFolder(owner);
    }
    std::vector<std::string> shortcutFiles(const std::string& folder) override {
        return real_->shortcutFiles(folder);
    }
    std::optional<ShortcutTarget> readShortcut(const std::string& file) override {
        return real_->readShortcut(file);
    }
    bool writeShortcut(const std::string& file, const ShortcutTarget& target) override {
        return real_->writeShortcut(file, target);
    }
    bool deleteShortcut(const std::string& file) override { return real_->deleteShortcut(file); }
    std::string currentUser() override { return real_->currentUser(); }
    bool iconImage(const std::string& icon, IconImage& out) override { return real_->iconImage(icon, out); }

private:
    std::string root_;
    std::unique_ptr<StartupShortcuts> real_;
};
