#pragma once
#include <cstdint>
#include <string>

// Small whole-file operations on the program's own files.
bool fileExists(const std::string& path);
// The whole content; throws std::runtime_error naming the file when it cannot be read.
std::string readWholeFile(const std::string& path);
// Moves a file to a new name, replacing what is there; false when it cannot.
bool renameFile(const std::string& from, const std::string& to);
// Deletes a file; false when it cannot (already gone counts as done).
bool removeFile(const std::string& path);
// When the file's content last changed, in nanoseconds since 1970; -1 when it is not there.
long long fileModifiedNs(const std::string& path);

// What tells one version of a file from another: which file it is, its size and when its content
// and its attributes last changed. A file written twice within the file system's time resolution
// can keep its stamp, so a stamp is settled only when the file last changed a few seconds before
// the stamp was taken; what was read after a settled stamp may be kept until the stamp differs.
struct FileStamp {
    bool exists = false;
    uint64_t device = 0, inode = 0;
    int64_t size = 0, modifiedNs = 0, changedNs = 0;
    bool settled = false;
    // The same version of the file (settled aside).
    bool sameAs(const FileStamp& o) const {
        return exists == o.exists && device == o.device && inode == o.inode && size == o.size &&
               modifiedNs == o.modifiedNs && changedNs == o.changedNs;
    }
};
// A missing file's stamp is settled: its coming gives another. One that cannot be looked at is not.
FileStamp fileStamp(const std::string& path);
// Whether the stamp of a file that exists, taken at nowNs (nanoseconds since 1970), is settled:
// content and attributes last changed more than 3 s before (the coarsest file systems keep
// times to 2 s). A time after nowNs (a clock set back) is never settled.
bool settledAt(const FileStamp& s, int64_t nowNs);
