#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The four registers one CPUID leaf answers.
struct CpuidRegs {
    uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0;
    bool operator==(const CpuidRegs&) const = default;
};

// The processors as the identification of the machine's processor needs them: which ones the
// program may run on, a thread pinned to one of them, and what that processor tells about itself.
class Cpu {
public:
    virtual ~Cpu() = default;

    // Processors the system has (0 when it does not tell).
    virtual int processorCount() = 0;
    // The numbers of the processors this program may run on, ascending; empty when the system
    // does not tell.
    virtual std::vector<int> usableProcessors() = 0;
    // Runs work on a new thread that runs only on processor `processor` and waits for it to end.
    // False, without running work, when no such thread could be made or pinned there.
    virtual bool runPinned(int processor, const std::function<void()>& work) = 0;

    // Raises the calling thread's priority as far as the system allows, up to the highest
    // ordinary (never real-time) priority; threads it starts afterwards inherit it. Returns what
    // restorePriority needs to put the former priority back.
    virtual int raisePriority() = 0;
    virtual void restorePriority(int saved) = 0;
    // Puts the calling thread one step below its process's ordinary priority, so a background
    // worker never competes with the program's own window or other programs. Never throws.
    virtual void lowerThreadPriority() = 0;

    // Whether the processor running the caller has the CPUID instruction; without it, cpuid and
    // the time-stamp counter answer 0.
    virtual bool hasCpuid() = 0;
    // One leaf (sub-leaf 0) on the processor running the caller.
    virtual CpuidRegs cpuid(uint32_t leaf) = 0;
    // The processor's time-stamp counter (cycles).
    virtual uint64_t readTimeStampCounter() = 0;
    // The high-resolution counter and its ticks per second (0 when there is none).
    virtual int64_t readCounter() = 0;
    virtual int64_t counterFrequency() = 0;

    // For processors without CPUID: the name and the highest clock (MHz, 0 when unknown) the
    // system describes them by.
    virtual std::string describedName() = 0;
    virtual double describedClockMhz(int processor) = 0;
};
