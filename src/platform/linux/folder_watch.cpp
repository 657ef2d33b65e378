#include "platform/linux/folder_watch.h"

#include <cerrno>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// Any change to the folder's list of files or to one of its files, and the folder itself going.
constexpr uint32_t folderEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY |
                                  IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// Above a folder that is not there yet: names coming and going.
constexpr uint32_t parentEvents =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// The watch itself has ended: the folder went, was moved or its file system unmounted.
constexpr uint32_t watchEnded = IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT;

std::string parentOf(const std::string& folder, std::string& name) {
    std::string f = folder;
    while (f.size() > 1 && f.back() == '/')
        f.pop_back();
    const size_t slash = f.rfind('/');
    if (slash == std::string::npos || slash + 1 >= f.size()) {
        name.clear();
        return {};
    }
    name = f.substr(slash + 1);
    return slash == 0 ? "/" : f.substr(0, slash);
}

} // namespace

FolderWatch::FolderWatch(std::vector<std::string> folders) {
    for (std::string& f : folders)
        spots_.push_back({std::move(f)});
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
}

FolderWatch::~FolderWatch() {
    if (fd_ >= 0)
        ::close(fd_); // ends every watch
}

bool FolderWatch::unchanged() {
    if (!armed_ || fd_ < 0)
        return false;
    drain();
    return !dirty_;
}

void FolderWatch::arm() {
    armed_ = false;
    if (fd_ < 0)
        return;
    drain();
    dirty_ = false;
    bool all = true;
    for (Spot& s : spots_) {
        if (s.wd >= 0 && !s.viaParent)
            continue;
        if (s.folder.empty()) {
            all = false;
            continue;
        }
        const int wd = ::inotify_add_watch(fd_, s.folder.c_str(), folderEvents | IN_MASK_ADD);
        const bool missing = wd < 0 && errno == ENOENT;
        if (wd >= 0) {
            s.wd = wd;
            s.viaParent = false;
            continue;
        }
        // Not there (yet): its coming shows in the nearest folder above it that is there, as
        // the name of the next folder on the way down.
        int pwd = -1;
        std::string below = s.folder;
        while (missing) {
            const std::string above = parentOf(below, s.name);
            if (above.empty())
                break;
            pwd = ::inotify_add_watch(fd_, above.c_str(), parentEvents | IN_MASK_ADD);
            if (pwd >= 0 || errno != ENOENT)
                break;
            below = above;
        }
        s.wd = pwd;
        s.viaParent = pwd >= 0;
        all = all && pwd >= 0;
    }
    // A notice that came while the watches were set up may be about what is read next.
    drain();
    armed_ = all && !dirty_;
}

void FolderWatch::drain() {
    alignas(inotify_event) char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fd_, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return; // EAGAIN: nothing more
        for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
            at += ssize_t(sizeof(inotify_event) + e->len);
            if (e->mask & IN_Q_OVERFLOW) {
                dirty_ = true;
                continue;
            }
            for (Spot& s : spots_) {
                if (s.wd != e->wd)
                    continue;
                const bool about = !s.viaParent || (e->mask & watchEnded) ||
                                   (e->len > 0 && std::strcmp(e->name, s.name.c_str()) == 0);
                dirty_ = dirty_ || about;
                if (e->mask & watchEnded)
                    s.wd = -1;
            }
        }
    }
}
