#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/startup_shortcuts.h"

// Where the desktop entries of startup shortcuts live: the environment's XDG folders, the
// current user and the homes of other users.
struct StartupShortcutRoots {
    std::string xdgConfigDirs; // XDG_CONFIG_DIRS
    std::string xdgConfigHome; // XDG_CONFIG_HOME
    std::string home;          // HOME, else the password database's home of the user
    std::string etcRoot = "/etc";
    std::string user; // the current user's name
    // The folders holding icons/ and pixmaps/, most important first; empty: the user's data
    // folder (XDG_DATA_HOME, else ~/.local/share), then XDG_DATA_DIRS (else
    // /usr/local/share:/usr/share).
    std::vector<std::string> dataDirs;
    // Another user's home; nullopt for an unknown user.
    std::function<std::optional<std::string>(const std::string& user)> homeOf;
};

// The roots of this process: its environment and the password database.
StartupShortcutRoots processStartupRoots();

std::unique_ptr<StartupShortcuts> makeStartupShortcuts(StartupShortcutRoots roots);
