#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/cpu.h"

// The name of the first processor the program may use, as the overview shows it: its brand text
// (or, for old processors, the name its model has) without surrounding blanks. Detected once and
// kept for the run; empty (and detected again next time) when nothing could be detected.
std::string GetCpuName();
// The name given to a processor that tells none.
extern const char* const UnknownProcessorName;
// The clock rate of that processor in MHz, truncated; 0 when it could not be measured.
int GetCpuClockMhz();
// Forgets what was detected (for tests and a changed affinity).
void resetCpuInfo();

// Processors whose vendor text is none of these have vendor class -1.
extern const char* const kCpuVendors[4];

struct CpuSignature {
    int family = 0, model = 0, stepping = 0, type = 0;
};

struct CpuCacheInfo {
    bool l2Described = false; // whether the processor describes its L2 cache
    uint32_t l2Bytes = 0;
};

// The identity of every processor the program may use (the first 32 of them), detected when
// constructed: each one's CPUID leaves (or, without CPUID, what the system describes) read on a
// thread pinned to it, and its clock rate measured there against the high-resolution counter,
// while the priority is raised as far as the system allows. Queries take a usable-processor index
// and fail when the detection did not run or that processor left no records.
class Detect {
public:
    Detect();

    bool ready() const { return ready_; }
    int processorCount() const { return processorCount_; }
    int usableCount() const { return int(usable_.size()); }
    // The number of the processor a usable index stands for; -1 when out of range.
    int processorNumber(int index) const;

    bool GetVendorClass(int index, int& vendorClass) const;
    bool GetFeatureMask(int index, uint32_t& mask) const;
    bool GetSignature(int index, CpuSignature& signature) const;
    bool GetCacheInfo(int index, CpuCacheInfo& info) const;
    bool GetModelCode(int index, int& code) const;
    bool GetName(int index, std::string& name) const;
    bool GetClock(int index, float& mhz) const;

    static constexpr int kMaxUsable = 32;

private:
    struct CpuidRecord {
        uint32_t maxStandard = 0;
        uint32_t maxExtended = 0; // 0 when there are no extended leaves
        std::vector<CpuidRegs> standard, extended;
        const CpuidRegs* leaf(uint32_t number) const;
    };
    struct StatusRecord {
        bool cpuidPresent = false;
        float clockMhz = 100;      // 100 until measured
        std::string describedName; // without CPUID: the system's name for the processor
    };
    struct Usable {
        int processor = -1;
        std::optional<CpuidRecord> cpuid;
        std::optional<StatusRecord> status;
    };

    const Usable* records(int index) const;
    static void detectOn(Cpu& cpu, Usable& u);

    bool ready_ = false;
    int processorCount_ = 0;
    std::vector<Usable> usable_;
};

// The clock rate in MHz of the processor running the caller: rounds each timing the time-stamp
// counter over 1000 ticks of the high-resolution counter, until the last three agree within about
// 1 MHz or 20 rounds have run. 0 when the counter has no frequency or stops moving.
float MeasureClock(Cpu& cpu);
// A wait for the counter to move gives up after this many readings (a counter that stands still).
constexpr uint64_t kCounterWaitReadings = 5000000;

// The display name of a model code (no brand text); unknown codes take the default entry.
std::string modelName(int code, uint32_t featureMask, int type);
