#pragma once
#include <optional>
#include <string>

// Desktop entry text (the freedesktop.org key file format) read and edited in place. Only the
// unlocalised keys of the first [Desktop Entry] group are seen, and the first line of a repeated
// key counts; every other byte (comments, other groups, localised and unknown keys, line order,
// LF or CR LF line ends) is kept. Keys compare with case, as the format says.

// Whether the text can be a desktop entry at all: no NUL bytes.
bool isDesktopEntryText(const std::string& text);
bool hasDesktopEntryGroup(const std::string& text);

// The value of key with the escapes \s \n \t \r \\ undone; nullopt when the key is absent.
std::optional<std::string> desktopEntryValue(const std::string& text, const std::string& key);
// A boolean key: "true" or "1", "false" or "0"; nullopt when absent or anything else.
std::optional<bool> desktopEntryBool(const std::string& text, const std::string& key);

// The text with key set to value (escaped as the format wants). An existing line keeps
// everything up to its value and its line end, and is left alone when it already holds the
// value; a missing key becomes a line after the group's last key (a new group at the end of the
// text when there is none). Added lines take the text's line end.
std::string setDesktopEntryValue(const std::string& text, const std::string& key, const std::string& value);
// The text without the key's first line.
std::string removeDesktopEntryKey(const std::string& text, const std::string& key);

// Whether the entry asks not to be started: Hidden true. X-GNOME-Autostart-enabled false is
// GNOME's own switch, which other desktops' autostart (dex, systemd's generator) ignore, so such
// an entry still counts as on.
bool isDesktopEntryHidden(const std::string& text);
// Switches the entry off: an existing Hidden line is set to true in place, its former value kept
// on an X-Velocitrone-Hidden-Before line after it; else "Hidden=true" follows the group's last key
// (in a group of its own at the end of a text that has none).
std::string hideDesktopEntry(const std::string& text);
// Switches it on again, undoing hideDesktopEntry byte for byte: a kept former value goes back into
// the Hidden line; a "Hidden=true" line that hiding added goes (with the group it added); another
// true Hidden line becomes false.
std::string showDesktopEntry(const std::string& text);

// A small valid application entry.
std::string minimalDesktopEntry(const std::string& name, const std::string& exec);
