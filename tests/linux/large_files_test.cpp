// The disk test's file on this machine: gone from its folder at once, read back exactly as
// written, and read past the cache after its cache is dropped wherever the file system allows it.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

#include "platform/large_files.h"
#include "platform/linux/linux_services.h"
#include "support/fixture_tree.h"

namespace fs = std::filesystem;

namespace {

// A folder of its own on a real disk, removed at the end.
struct DiskFolder {
    DiskFolder() {
        std::string tmpl = diskBackedFolder() + "/vt-scratch-XXXXXX";
        path = ::mkdtemp(tmpl.data()) ? tmpl : std::string();
    }
    ~DiskFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string path;
};

// The open flags of this process's descriptor of the scratch file (its name ends in
// " (deleted)"); -1 when there is none.
long scratchFlags() {
    for (auto& e : fs::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        std::string target = fs::read_symlink(e.path(), ec).string();
        if (target.find("velocitrone-disk-test-") == std::string::npos)
            continue;
        std::ifstream info("/proc/self/fdinfo/" + e.path().filename().string());
        std::string key, value;
        while (info >> key >> value)
            if (key == "flags:")
                return std::strtol(value.c_str(), nullptr, 8);
    }
    return -1;
}

// Whether the folder's file system takes direct transfers at all.
bool allowsDirect(const std::string& folder) {
    std::string probe = folder + "/probe";
    int fd = ::open(probe.c_str(), O_RDWR | O_CREAT | O_EXCL | O_DIRECT, 0600);
    ::unlink(probe.c_str());
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

struct AlignedBuffer {
    explicit AlignedBuffer(size_t bytes)
        : data(static_cast<char*>(::operator new[](bytes, std::align_val_t(ScratchAlignment)))), size(bytes) {
    }
    ~AlignedBuffer() { ::operator delete[](data, std::align_val_t(ScratchAlignment)); }
    char* data;
    size_t size;
};

TEST(ScratchFile, ReadsBackWhatWasWrittenPastTheCacheAlignedOrNot) {
    DiskFolder folder;
    ASSERT_FALSE(folder.path.empty());
    auto files = makeLinuxLargeFiles();
    EXPECT_GT(files->FreeSpace(folder.path), 0);
    auto file = files->CreateScratch(folder.path);
    ASSERT_TRUE(file);
    EXPECT_TRUE(fs::is_empty(folder.path)) << "the name is gone as soon as the file exists";

    // Four blocks and a tail that is not a whole number of sectors, so the last direct read is
    // short and the one after it unaligned.
    constexpr size_t Block = 1 << 20;
    std::vector<char> written(4 * Block + 1000);
    for (size_t i = 0; i < written.size(); ++i)
        written[i] = char(i * 7 + i / 4096);
    ASSERT_TRUE(file->write(written.data(), written.size()));
    ASSERT_TRUE(file->sync());
    EXPECT_EQ(scratchFlags() & O_DIRECT, 0) << "written through the cache";
    file->dropCache();
    const bool direct = allowsDirect(folder.path);
    EXPECT_EQ((scratchFlags() & O_DIRECT) != 0, direct)
        << "read past the cache where the file system allows it";

    AlignedBuffer buffer(Block);
    std::vector<char> back;
    ASSERT_TRUE(file->rewind());
    for (;;) {
        int64_t n = file->read(buffer.data, buffer.size);
        ASSERT_GE(n, 0);
        if (n == 0)
            break;
        back.insert(back.end(), buffer.data, buffer.data + n);
    }
    EXPECT_TRUE(back == written) << "read back " << back.size() << " bytes";

    // A buffer that is not aligned cannot go past the cache: the same bytes come through it.
    if (direct) {
        file->dropCache();
        ASSERT_NE(scratchFlags() & O_DIRECT, 0);
    }
    ASSERT_TRUE(file->rewind());
    AlignedBuffer wide(2 * Block);
    int64_t n = file->read(wide.data + 1, Block);
    ASSERT_EQ(n, int64_t(Block));
    EXPECT_EQ(std::memcmp(wide.data + 1, written.data(), Block), 0);
    EXPECT_EQ(scratchFlags() & O_DIRECT, 0);
    n = file->read(wide.data, Block);
    ASSERT_EQ(n, int64_t(Block));
    EXPECT_EQ(std::memcmp(wide.data, written.data() + Block, Block), 0);

    file.reset();
    EXPECT_EQ(scratchFlags(), -1) << "closed";
    EXPECT_TRUE(fs::is_empty(folder.path));
}

} // namespace
