#pragma once
#include <string>
#include <sys/types.h>
#include <vector>

// While it lives, the calling thread reaches files with the file-system identity of the user
// whose folder holds path, when the program runs as root: the owner of the nearest existing
// folder on the way from path up to the root that belongs to a user other than root (a link
// counts as its owner's). Root then reads and writes in a user's folders only what that user
// could read and write, and the files and folders it makes there belong to that user. The
// identity is the thread's own (file-system user and group, the thread's group list), so other
// threads are not affected; an ordinary user's run changes nothing. Throws std::runtime_error
// when the identity cannot be taken, so nothing is done as root instead.
class OwnerIdentity {
public:
    explicit OwnerIdentity(const std::string& path);
    ~OwnerIdentity();
    OwnerIdentity(const OwnerIdentity&) = delete;
    OwnerIdentity& operator=(const OwnerIdentity&) = delete;

    // Whether the thread acts as another user now.
    bool taken() const { return taken_; }

private:
    void restore();

    bool taken_ = false;
    gid_t gid_ = 0;
    std::vector<gid_t> groups_;
};

// The user (other than root) whose folder holds path, as OwnerIdentity finds it; -1 when none.
long folderOwnerOf(const std::string& path);
