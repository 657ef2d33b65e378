#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/linux/registry.h"

// The Run keys, HKCU and HKLM "Software\Microsoft\Windows\CurrentVersion\Run", are the XDG
// autostart folders. A value is a desktop entry: its name is the file name without ".desktop",
// its data the Exec line, and it exists while the entry is not switched off (Hidden; GNOME's
// X-GNOME-Autostart-enabled is left to GNOME, since other desktops start such entries). Deleting a value
// switches the entry off in the user's folder, the way XDG lets a user turn off any entry without root;
// writing one switches it on and sets Exec.
extern const char* const RunKeyPath;
// "...\RunServices", the Windows 9x key of programs started before logon; absent here.
extern const char* const RunServicesKeyPath;

// HKCU Run: the entries of userFolder (none when it is empty). Always opens; the folder is created at the
// first write.
std::unique_ptr<RegistryBinding> makeUserRunBinding(const std::string& userFolder);

// HKLM Run: the entries of systemFolders (an earlier folder wins for a file name) that no entry
// of the same file name in userFolder overrides. Full access only where the first system folder
// (where new names go) may be written.
std::unique_ptr<RegistryBinding> makeSystemRunBinding(const std::string& userFolder,
                                                      std::vector<std::string> systemFolders);

// The file names of the desktop entries in folder (regular files, sorted); none when it cannot be
// read.
std::vector<std::string> autostartEntryFiles(const std::string& folder);
// Writes an entry atomically, making the missing folders with mode (root gives the ones it makes
// in a user's home to that user); false when it cannot.
bool writeAutostartEntry(const std::string& folder, const std::string& fileName, const std::string& text,
                         unsigned mode);

// $XDG_CONFIG_HOME/autostart, the config home being home + "/.config" when the variable is empty
// or not absolute; empty (no folder: no values, no writes) when neither is known.
std::string userAutostartFolder(const std::string& xdgConfigHome, const std::string& home);
// The autostart folder of each absolute folder in the colon list xdgConfigDirs, in order;
// <etcRoot>/xdg/autostart when the list names none.
std::vector<std::string> systemAutostartFolders(const std::string& xdgConfigDirs,
                                                const std::string& etcRoot = "/etc");
