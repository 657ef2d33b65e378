#pragma once
#include <string>
#include <vector>

// Tells whether anything in a few folders may have changed since they were last read, from the
// kernel's change notices (inotify), so that what was read from them can be kept until then: a
// folder read every half second then costs one system call while it stays as it is.
//
//     if (!watch.unchanged()) { watch.arm(); ...read the folders...; keep = watch.armed(); }
//
// A folder that does not exist yet is watched through the nearest folder above it that does, for
// the name on the way down only. Where a folder can be watched neither way (no permission, a file
// in the way, no inotify), unchanged() is always false and the folders are read every time, as
// without the watch.
class FolderWatch {
public:
    explicit FolderWatch(std::vector<std::string> folders);
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // True when every folder has been watched since the last arm() and no notice came since.
    bool unchanged();
    // Takes the notices so far and watches every folder (again); to be called before the folders
    // are read, so a change made while they are read shows at the next unchanged().
    void arm();
    // Whether the last arm() watches every folder, so that what was read after it may be kept.
    bool armed() const { return armed_ && !dirty_; }

private:
    struct Spot {
        std::string folder;
        int wd = -1;          // the folder's watch, or that of the folder above it
        bool viaParent = false;
        std::string name;     // the name on the way down from the folder above
    };
    // Reads every notice waiting; any that concerns a folder makes it dirty.
    void drain();

    std::vector<Spot> spots_;
    int fd_ = -1;
    bool armed_ = false;
    bool dirty_ = true;
};
