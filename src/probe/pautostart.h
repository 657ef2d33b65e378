#pragma once
// The autostart entries in the probe tree, and the program's files of entries it switched off
// (disabled.txt) or removed (removed.txt): groups of four lines (command, root as a signed
// decimal, key path, value name), each line ending in CR LF.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "probe/pinfo.h"

// An entry's id: 100000 plus each character's code (as a signed byte) times its 1-based
// position mod 7 plus 2, in 32-bit arithmetic. "ab" gives 100683.
int32_t commandId(const std::string& text);

struct AutostartGroup {
    std::string command;
    int32_t rootKey = 0;
    std::string keyPath;
    std::string valueName;
};

// The lines of a text, each without its LF or CR LF.
std::vector<std::string> splitLines(const std::string& text);
// The groups of an entry file; none when it does not exist. An incomplete last group and groups
// whose root line is not a number are passed over.
std::vector<AutostartGroup> readEntryFile(const std::string& path);
std::string entryFileText(const std::vector<AutostartGroup>& groups);

// What the autostart step read of each of its sources, kept while the source tells it has not
// changed since (a key's stamp, the file's settled stamp); a source that cannot tell is read at
// every update.
struct AutostartSources {
    struct Key {
        std::optional<uint64_t> stamp;                           // none: nothing kept
        std::vector<std::pair<std::string, std::string>> values; // value name, data as read
    };
    Key keys[3];
    std::string disabledPath;
    FileStamp disabledStamp; // kept only when settled
    std::vector<AutostartGroup> disabled;
};

// Step 8 of the probe update: the current user's and the machine's Run keys, the machine's
// Services key, then disabled.txt; each distinct command (letter case aside) once. With sources,
// a source that has not changed since the last update is not read again.
void readAutostartEntries(PComputer& root);
void readAutostartEntries(PComputer& root, AutostartSources& sources);
