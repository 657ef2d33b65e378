/*
 * Turns the kernel's kB figures into byte counts and serves them through the Memory interface. A
 * status call gets the text from ProcFile and parses it whole, keeping no figures between calls.
 */
#include "platform/linux/meminfo.h"

#include <cstdlib>

#include "platform/linux/file_text.h"
#include "platform/linux/linux_services.h"

MemoryStatus parseMeminfo(const std::string& text) {
    uint64_t memTotal = 0, memAvail = 0, swapTotal = 0, swapFree = 0;
    forEachLine(text, [&](const std::string& line) {
        auto colon = line.find(':');
        if (colon == std::string::npos)
            return;
        std::string key = line.substr(0, colon);
        uint64_t* slot = key == "MemTotal"       ? &memTotal
                         : key == "MemAvailable" ? &memAvail
                         : key == "SwapTotal"    ? &swapTotal
                         : key == "SwapFree"     ? &swapFree
                                                 : nullptr;
        if (!slot)
            return;
        const char* p = line.c_str() + colon + 1;
        char* end = nullptr;
        unsigned long long kb = std::strtoull(p, &end, 10);
        // The bound is the largest kB figure whose product with 1024 still fits 64 bits;
        // strtoull's overflow result exceeds it too. A refused line leaves the slot as it was.
        if (end == p || kb > (UINT64_MAX >> 10))
            return;
        *slot = uint64_t(kb) * 1024;
    });
    MemoryStatus st;
    st.totalPhys = memTotal;
    // Capped so that available never exceeds total, which code subtracting the two relies on.
    st.availPhys = memAvail > memTotal ? memTotal : memAvail;
    st.totalPageFile = memTotal + swapTotal;
    // With 8 GB of RAM, 2 available, and 4 GB of swap, 3 free, the page file totals 12 GB with 5
    // available.
    st.availPageFile = st.availPhys + (swapFree > swapTotal ? swapTotal : swapFree);
    return st;
}

namespace {

class LinuxMemory : public Memory {
public:
    explicit LinuxMemory(const std::string& procRoot) : meminfo_(procRoot + "/meminfo") {}
    MemoryStatus GlobalMemoryStatus() override {
        const auto text = meminfo_.read();
        return text ? parseMeminfo(*text) : MemoryStatus{};
    }

private:
    ProcFile meminfo_;
};

} // namespace

std::unique_ptr<Memory> makeLinuxMemory(const std::string& procRoot) {
    return std::make_unique<LinuxMemory>(procRoot);
}
