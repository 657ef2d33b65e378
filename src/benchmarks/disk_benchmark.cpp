#include "benchmarks/disk_benchmark.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>

#include "monitors/disk_info.h"
#include "platform/platform.h"
#include "run/own_priority.h"
#include "text/translated_text.h"

namespace {

constexpr int64_t MinReserve = 256ll << 20;

// The three samplers in the order the test reads them; their loads are not needed here, only
// the peaks they keep.
void readDiskSamplers(DiskSamplers& disks) {
    disks.load(DiskWriteKind);
    disks.load(DiskReadKind);
    disks.load(DiskTotalKind);
}

// The program's priority for the test's length, put back however the test ends.
class NormalPriority {
public:
    explicit NormalPriority(uint32_t usual) : usual_(usual) { setOwnPriority(NORMAL_PRIORITY_CLASS); }
    ~NormalPriority() { setOwnPriority(usual_); }
    NormalPriority(const NormalPriority&) = delete;
    NormalPriority& operator=(const NormalPriority&) = delete;

private:
    uint32_t usual_;
};

// The cache-clearing blocks, given back however the test ends.
class CacheBlocks {
public:
    CacheBlocks(Heap& heap, uint64_t each) : heap_(heap), each_(each) {
        for (void*& b : blocks_)
            b = each ? heap_.allocate(each) : nullptr;
    }
    ~CacheBlocks() {
        for (void* b : blocks_)
            if (b)
                heap_.release(b, each_);
    }
    CacheBlocks(const CacheBlocks&) = delete;
    CacheBlocks& operator=(const CacheBlocks&) = delete;
    void* operator[](int i) const { return blocks_[size_t(i)]; }

private:
    Heap& heap_;
    uint64_t each_;
    std::array<void*, DiskTestCacheBlocks> blocks_{};
};

static_assert(DiskTestBlockBytes % ScratchAlignment == 0, "a block is read past the cache whole");

struct AlignedDelete {
    void operator()(char* p) const { ::operator delete[](p, std::align_val_t(ScratchAlignment)); }
};

// A phase's line, its "%1" replaced by the share of the blocks done.
std::string percentLine(const std::string& text, int block) {
    return withArgument(text, std::to_string((block * 100 + 100) / DiskTestBlocks));
}

double rate(int64_t bytes, int64_t ticks, int64_t frequency) {
    return ticks > 0 && frequency > 0 ? double(bytes) * double(frequency) / double(ticks) : 0.0;
}

} // namespace

int64_t diskTestCacheClearing(const MemoryStatus& memory) {
    const int64_t total = int64_t(memory.totalPhys), avail = int64_t(memory.availPhys);
    const int64_t wanted = int64_t(double(avail) + 0.1 * double(std::max<int64_t>(total - avail, 0)));
    const int64_t budget = std::max<int64_t>(avail - std::max(MinReserve, total / 20), 0);
    return std::min(wanted, budget);
}

std::string wholeMegabytes(double rate) {
    return std::to_string(int64_t(rate / 1048576.0));
}

DiskTestResult runDiskTest(ProgressReport& report, DiskSamplers& disks, const std::string& dir,
                           uint32_t usualClass) {
    Platform& sys = platform();
    Clock& clock = *sys.clock;
    const int64_t frequency = clock.QueryPerformanceFrequency();
    DiskTestResult result;
    NormalPriority priority(usualClass);
    report.status();

    const int64_t clearing = diskTestCacheClearing(sys.memory->GlobalMemoryStatus());
    readDiskSamplers(disks);

    const int64_t free = sys.largeFiles->FreeSpace(dir);
    if (free >= 0 && free < DiskTestSpaceNeeded) {
        result.failure = {{translatedText("Operations", "Not enough free disk space"), 3}};
        return result;
    }
    std::unique_ptr<ScratchFile> file = sys.largeFiles->CreateScratch(dir);
    if (!file) {
        result.failure = {{translatedText("Operations", "Unable to Create Test File"), 3}};
        return result;
    }
    // Placed and sized so the read phase can bypass the cache.
    std::unique_ptr<char[], AlignedDelete> buffer(
        static_cast<char*>(::operator new[](DiskTestBlockBytes, std::align_val_t(ScratchAlignment))));
    std::memset(buffer.get(), 0, DiskTestBlockBytes);

    report.beginStep(translatedText("Operations", "Testing Write Speed "));
    const std::string writing = translatedText("Operations", "Testing Write Speed %1%");
    bool writeFailed = false, readFailed = false;
    int64_t written = 0;
    const int64_t writeStart = clock.QueryPerformanceCounter();
    for (int i = 0; i < DiskTestBlocks && !report.cancelled(); ++i) {
        if (!file->write(buffer.get(), DiskTestBlockBytes)) {
            writeFailed = true; // a full disk ends the phase; the test goes on with what was written
            break;
        }
        written += int64_t(DiskTestBlockBytes);
        report.progress(percentLine(writing, i));
        report.letMessagesRun();
    }
    // The write is measured until the disk holds everything, and only what is on the disk can
    // leave the cache: the read phase then reads the disk, not memory.
    if (!file->sync())
        writeFailed = true;
    result.writeRate = rate(written, clock.QueryPerformanceCounter() - writeStart, frequency);
    file->dropCache();
    readDiskSamplers(disks);
    report.stepDone();

    report.beginStep(translatedText("Operations", "Clearing File Cache "));
    const std::string clearingText = translatedText("Operations", "Clearing File Cache %1%");
    {
        const uint64_t each = uint64_t(clearing / DiskTestCacheBlocks);
        CacheBlocks blocks(*sys.heap, each);
        auto stop = [&report] { return report.cancelled(); };
        // The amount was measured once, but other programs may grow meanwhile: a block is
        // touched only while the system still has it to spare beyond the reserve, so the test
        // never wakes the out-of-memory killer.
        auto roomFor = [&sys](uint64_t bytes) {
            const MemoryStatus m = sys.memory->GlobalMemoryStatus();
            const int64_t reserve = std::max(MinReserve, int64_t(m.totalPhys) / 20);
            return int64_t(m.availPhys) - reserve >= int64_t(bytes);
        };
        for (int b = 0; b < DiskTestCacheBlocks && !report.cancelled(); ++b) {
            clock.Sleep(10);
            if (blocks[b] && roomFor(each))
                sys.heap->touch(blocks[b], each, DiskTestTouchStride, stop);
            if (b % 5 == 4)
                report.progress(withArgument(clearingText, std::to_string(b + 1)));
            report.letMessagesRun();
        }
        report.stepDone();
    }

    const std::string reading = translatedText("Operations", "Testing Read Speed %1%");
    report.beginStep(translatedText("Operations", "Reading from Disk "));
    int64_t readBytes = 0;
    const int64_t readStart = clock.QueryPerformanceCounter();
    if (!file->rewind())
        readFailed = true;
    for (int j = 0; j < DiskTestBlocks && !readFailed && !report.cancelled(); ++j) {
        int64_t n = file->read(buffer.get(), DiskTestBlockBytes);
        if (n <= 0) {
            readFailed = true; // a read error, or the end of a file the disk cut short, ends the phase
            break;
        }
        readBytes += n;
        report.progress(percentLine(reading, j));
        report.letMessagesRun();
    }
    result.readRate = rate(readBytes, clock.QueryPerformanceCounter() - readStart, frequency);
    file.reset();
    readDiskSamplers(disks);
    report.stepDone();
    const bool wroteAll = !writeFailed && written == int64_t(DiskTestBlocks * DiskTestBlockBytes);
    const bool readAll = !readFailed && readBytes == written;
    // The samplers' last reading spans the cache clearing as well, and a phase shorter than their
    // half-second step may fall between two readings: the peaks also rise to the rates the test
    // measured itself over each whole phase.
    if (wroteAll)
        disks.raisePeak(DiskWriteKind, result.writeRate);
    if (wroteAll && readAll && !report.cancelled())
        disks.raisePeak(DiskReadKind, result.readRate);
    result.complete = wroteAll && readAll && !report.cancelled();
    return result;
}
