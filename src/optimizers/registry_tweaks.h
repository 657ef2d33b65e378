#pragma once
#include <string>
#include <vector>

// Registry tweaks: lines "ROOT\key path\ValueName=data" applied with a backup of each value's
// former state, and put back from that backup.
//
// The backup file holds one entry a line, "name=old state" ended by CR LF, the old state being
// the former text, the former number in signed decimal, or "VALUE_DID_NOT_EXIST". Entries are
// found by name without regard to case; an entry is made on a value's first change and removed
// once that value is restored, so the first saved state survives any number of applies.

extern const char* const ValueDidNotExist; // "VALUE_DID_NOT_EXIST"

// What one engine run met: how many lines' keys opened for changing, and how many keys exist
// but would not open for changing (no administrator rights).
struct TweakRun {
    int lines = 0;
    int keysOpened = 0;
    int keysRefused = 0;
    // The first value whose change the system refused, as the tweak line names it; empty when
    // none was. An optimisation stops there and puts back every value it had changed, so it is
    // done whole or not at all; a restore goes on and keeps the entries it could not put back.
    std::string refused;
    // Why part of a restore has to wait (the program owning the value is running); its entry
    // stays for the next restore. Empty when nothing waits.
    std::string waitReason;
    // Nothing could be changed because every key there is was refused: the run needs rights
    // the user lacks.
    bool needsRights() const { return lines > 0 && keysOpened == 0 && keysRefused > 0; }
};

// Applies the lines (restore false) or restores the values they name from the backup (restore
// true), on the platform's registry, with the backup file at backupPath. Throws "Bad Root Key, "
// followed by the root text for a line whose root is none of HKEY_CLASSES_ROOT,
// HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS and HKEY_CURRENT_CONFIG; the lines before
// it stay done. Throws when the backup file cannot be written; a value is only changed once its
// former state is safely in the file. A key that saves a value's whole state as text (see
// RegistryKey::SaveValueState) has that text kept as the value's old state.
TweakRun ApplyRegistryTweaks(const std::vector<std::string>& lines, bool restore, const std::string& backupPath);

// The backup file's entries as read (a missing or unreadable file has none; lines without "="
// or holding NUL are passed over), and as written.
std::vector<std::pair<std::string, std::string>> parseTweakBackup(const std::string& text);
std::string formatTweakBackup(const std::vector<std::pair<std::string, std::string>>& entries);

// A whole signed 32-bit decimal number ("-12", "576"), nothing before or after it.
bool readTweakNumber(const std::string& text, int32_t& value);
