#pragma once
#include <string>

// The folders where the program keeps its files, each with a trailing "/". A portable copy (an
// executable in a folder the user may write to, not a system folder) keeps them all beside
// itself; an installed program follows the XDG base directories:
// $XDG_CONFIG_HOME/velocitrone/ for the settings and the user's lists, $XDG_CACHE_HOME/velocitrone/
// for what can be made again (the unpacked process database), $XDG_STATE_HOME/velocitrone/ for the
// logs, records and backups. oldDir is where an earlier version kept them all
// ($XDG_DATA_HOME/velocitrone/), empty for a portable copy.
struct AppFolders {
    std::string config, cache, state, oldDir;
};
// Creates the folders (not oldDir) when missing. Throws when no home folder outside the system's
// folders is known.
AppFolders chooseAppFolders(const std::string& exePath);

// Which of the three folders a file of the program belongs in: "config", "cache" or "state".
const std::string& folderOf(const AppFolders& folders, const std::string& fileName);

// Moves the regular files of folders.oldDir into their new folders, each one whole: renamed, or
// (across file systems) copied under a temporary name, flushed, renamed and only then removed
// from the old place. A move stopped at any moment leaves every file whole in its old or its new
// place, and the next call finishes it. A file already in its new place is kept: the old copy is
// removed when it is the same and left where it is when it differs. The old folder is removed
// once empty. Failures leave the files where they are.
void moveOldFiles(const AppFolders& folders);
