#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// Reads that bypass the system's cache need a buffer placed at a multiple of this many bytes and a
// length of whole multiples of it (the page size, which covers the disks' block sizes); other
// buffers are read through the cache.
constexpr size_t ScratchAlignment = 4096;

// A file the program writes and reads back to measure a disk. Its name is gone from the folder
// as soon as it exists, so nothing is left behind however the program ends; the file itself
// lives until the object is destroyed.
class ScratchFile {
public:
    virtual ~ScratchFile() = default;
    // Writes all of data; false when the disk refused it (full, failing).
    virtual bool write(const void* data, size_t bytes) = 0;
    // Waits until everything written is on the disk; false when the disk refused it.
    virtual bool sync() = 0;
    // Asks the system to forget its cached copy of the file and, where the file system allows, to
    // read it from now on straight from the disk past the cache, so the next reads measure the
    // disk. Only what is on the disk can be dropped: the caller syncs first.
    virtual void dropCache() = 0;
    // Back to the start for reading; false when it cannot.
    virtual bool rewind() = 0;
    // Reads up to bytes into data; the count read (short at the end), -1 on an error.
    virtual int64_t read(void* data, size_t bytes) = 0;
};

class LargeFiles {
public:
    virtual ~LargeFiles() = default;
    // Bytes an ordinary user may still write in the folder's file system; -1 when it cannot tell.
    virtual int64_t FreeSpace(const std::string& dir) = 0;
    // A new file in dir under a name no other file has (created exclusively, never replacing or
    // following anything there); nullptr when it cannot be created.
    virtual std::unique_ptr<ScratchFile> CreateScratch(const std::string& dir) = 0;
};
