#pragma once
#include <atomic>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/cpu.h"

// One processor of the simulated machine.
struct SimProcessor {
    // The CPUID leaves it answers (others answer zeros); empty: it has no CPUID instruction.
    std::map<uint32_t, CpuidRegs> leaves;
    // The rate (MHz) its time-stamp counter runs at while each measuring round times it, round by
    // round (a round starts at every second reading); the last rate holds on.
    std::vector<double> clockMhz{2400};
    uint64_t timeStamp = 0; // its time-stamp counter's reading to start from
};

// The processors of the simulated machine. A thread pinned to a processor runs at once on the
// caller's thread; while it runs, CPUID and the time-stamp counter answer for that processor.
// The high-resolution counter moves by counterStep ticks at each reading.
class SimCpu : public Cpu {
public:
    int processorCount() override { return processors; }
    std::vector<int> usableProcessors() override { return usable; }
    bool runPinned(int processor, const std::function<void()>& work) override;
    int raisePriority() override;
    void restorePriority(int saved) override;
    void lowerThreadPriority() override { ++lowered; }
    bool hasCpuid() override { return !processor().leaves.empty(); }
    CpuidRegs cpuid(uint32_t leaf) override;
    uint64_t readTimeStampCounter() override;
    int64_t readCounter() override;
    int64_t counterFrequency() override { return frequency; }
    std::string describedName() override { return name; }
    double describedClockMhz(int processor) override;

    // The processor a processor number stands for: its own entry, else `standard`.
    SimProcessor& processor(int number);

    int processors = 2;
    std::vector<int> usable{0, 1};       // the affinity, as the system reports it
    SimProcessor standard;               // every processor without an entry of its own
    std::map<int, SimProcessor> own;     // processors that differ from the standard one
    std::set<int> threadFails, pinFails; // processors no thread can be made or pinned for
    int64_t counter = 10000000;          // the high-resolution counter's reading
    int64_t counterStep = 1;             // 0: a counter that does not move
    int64_t frequency = 10000000;        // its ticks per second
    std::string name;                    // what the system describes the processors by
    std::map<int, double> maxMhz;        // the system's highest clock per processor (else 0)
    bool mayRaise = true;                // whether the priority may be raised
    int nice = 0;                        // the caller's nice value
    std::vector<std::string> log;        // "raise", "restore", "run N at NICE", "no thread N" ...
    std::atomic<int> lowered{0};         // threads that lowered their own priority
    uint64_t counterReads = 0, timeStampReads = 0;

private:
    SimProcessor& processor() { return processor(current_); }
    struct Timing {
        unsigned __int128 cyclesTimesFrequency = 0; // cycles beyond its start, times the counter's frequency
        int64_t lastTick = 0;                       // the counter at the last reading
        size_t readings = 0;
        bool started = false;
    };
    int current_ = -1; // the processor a pinned thread runs on; -1 outside one
    std::map<int, Timing> timing_;
};
