#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "platform/linux/registry.h"

// HKCU "Software\Microsoft\Windows\CurrentVersion\Internet Settings" is the user's Firefox
// preferences: MaxConnectionsPerServer is the line
//   user_pref("network.http.max-persistent-connections-per-server", N);
// of each profile's user.js (no such line: the value does not exist). Writing the value sets that
// line in every profile (added at the end where there is none), deleting it removes the line;
// every other line of user.js stays byte for byte. The key opens only where a profile exists.
// Its other values, which Firefox has no preference for, live in the hive under the same key.
//
// The value's whole state (SaveValueState) is each profile's own: its user.js line (or none, or
// no user.js) and its prefs.js line, which Firefox copies from user.js when it runs and reads
// first. A restore puts back both files of each profile, editing only the preference's lines; a
// profile that Firefox is running on keeps its state for a later restore, since Firefox writes
// prefs.js again when it ends.
extern const char* const InternetSettingsKeyPath;
extern const char* const FirefoxConnectionsPref;

// Opens the key's part in the hive (created with the first value written there).
using HiveKeyOpener = std::function<std::unique_ptr<RegistryKey>(RegAccess access, bool create)>;

// xdgConfigHome: $XDG_CONFIG_HOME (empty or relative: home/.config).
std::unique_ptr<RegistryBinding> makeFirefoxPrefsBinding(const std::string& home, HiveKeyOpener hive,
                                                         const std::string& xdgConfigHome = "");

// The profile folders that profiles.ini names under the XDG configuration folder's
// mozilla/firefox (where Firefox makes new profiles), ~/.mozilla/firefox, the snap's and the
// flatpak's Firefox folders, in that order: existing folders inside home or the configuration
// folder, each once.
std::vector<std::string> firefoxProfileFolders(const std::string& home, const std::string& xdgConfigHome = "");

// user.js text edits: the preference's value (the last line setting it), the text with the
// preference set to value, and the text without it.
std::optional<int32_t> userJsConnections(const std::string& text);
std::string setUserJsConnections(const std::string& text, int32_t value);
std::string removeUserJsConnections(const std::string& text);
