#include "platform/linux/cpu_description.h"
#include "platform/linux/file_text.h"
#include "platform/linux/linux_services.h"
#include "platform/linux/priority_map.h"

#include <algorithm>
#include <cerrno>
#include <exception>
#include <sched.h>
#include <sys/resource.h>
#include <system_error>
#include <thread>
#include <unistd.h>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#define VT_X86 1
#endif

namespace {

// The nice value of the calling thread (on Linux a nice value belongs to a thread).
int ownNice() {
    return getpriority(PRIO_PROCESS, id_t(gettid()));
}

bool setOwnNice(int nice) {
    return setpriority(PRIO_PROCESS, id_t(gettid()), nice) == 0;
}

class LinuxCpu : public Cpu {
public:
    LinuxCpu(std::string procRoot, std::string sysRoot)
        : procRoot_(std::move(procRoot)), sysRoot_(std::move(sysRoot)), clock_(makeLinuxClock()) {}

    int processorCount() override {
        // Counts configured processors, including those offline, so it can exceed the number of
        // usable ones; sysconf's -1 on failure becomes 0.
        long n = sysconf(_SC_NPROCESSORS_CONF);
        return n > 0 ? int(n) : 0;
    }

    std::vector<int> usableProcessors() override {
        // The set grows until it holds every processor the system knows.
        for (int bits = 1024; bits <= (1 << 20); bits *= 2) {
            cpu_set_t* set = CPU_ALLOC(bits);
            if (!set)
                return {};
            const size_t size = CPU_ALLOC_SIZE(bits);
            CPU_ZERO_S(size, set);
            // The kernel answers EINVAL when the set is smaller than its own mask; only then is a
            // doubled set tried. Any other error ends the search with an empty list.
            if (sched_getaffinity(0, size, set) == 0) {
                std::vector<int> usable;
                for (int i = 0; i < bits; ++i)
                    if (CPU_ISSET_S(i, size, set))
                        usable.push_back(i);
                CPU_FREE(set);
                return usable;
            }
            // Saved first, because freeing the set may change errno.
            const int error = errno;
            CPU_FREE(set);
            if (error != EINVAL)
                return {};
        }
        return {};
    }

    // The work runs on a thread of its own, so the caller's affinity stays as it was. False means
    // the work never ran; an exception from it is thrown again here.
    bool runPinned(int processor, const std::function<void()>& work) override {
        if (processor < 0)
            return false;
        bool pinned = false;
        std::exception_ptr failure;
        try {
            std::thread thread([&] {
                // Sized for the highest bit needed: processor 70 takes 71 bits, rounded up to
                // whole longs.
                const size_t size = CPU_ALLOC_SIZE(processor + 1);
                cpu_set_t* set = CPU_ALLOC(processor + 1);
                if (!set)
                    return;
                CPU_ZERO_S(size, set);
                CPU_SET_S(processor, size, set);
                pinned = sched_setaffinity(0, size, set) == 0;
                CPU_FREE(set);
                if (!pinned)
                    return;
                try {
                    // An exception leaving a thread's function would end the program, so it is
                    // carried over to the caller.
                    work();
                } catch (...) {
                    failure = std::current_exception();
                }
            });
            // The lambda writes this call's locals by reference; after the join they are complete
            // and may be read.
            thread.join();
        } catch (const std::system_error&) {
            // Only making the thread can end up here: a system_error from the work was already
            // caught inside it.
            return false; // no thread could be made
        }
        if (failure)
            std::rethrow_exception(failure);
        return pinned;
    }

    // Only the nice value is raised: a real-time policy could starve the machine if anything
    // went wrong while it held.
    int raisePriority() override {
        // Read before any change: it is both the value to restore later and the bound that keeps
        // the fallback from lowering the priority.
        const int saved = ownNice();
        if (!setOwnNice(-20)) {
            rlimit rl{};
            // The limit counts from 20 downwards: 30 allows a nice value down to 20 - 30 = -10.
            // From 40 on, -20 itself would be allowed, and that was just refused.
            if (getrlimit(RLIMIT_NICE, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY && rl.rlim_cur < 40) {
                const int nice = reachableNice(-20, saved, 20 - int(rl.rlim_cur));
                if (nice < saved)
                    setOwnNice(nice);
            }
        }
        return saved;
    }

    // Must run on the thread that called raisePriority, since the nice value belongs to the
    // thread.
    void restorePriority(int saved) override { setOwnNice(saved); }

    // Two nice steps below the thread's own, which any user may take.
    void lowerThreadPriority() override { setOwnNice(std::min(ownNice() + 2, 19)); }

    bool hasCpuid() override {
#if defined(__x86_64__)
        return true;
#elif defined(VT_X86)
        // A 32-bit processor may lack the instruction; the maximum leaf is then reported as 0.
        return __get_cpuid_max(0, nullptr) != 0;
#else
        return false;
#endif
    }

    CpuidRegs cpuid(uint32_t leaf) override {
        CpuidRegs r;
#ifdef VT_X86
        if (hasCpuid())
            __cpuid_count(leaf, 0, r.eax, r.ebx, r.ecx, r.edx);
#else
        (void)leaf;
#endif
        return r;
    }

    uint64_t readTimeStampCounter() override {
#ifdef VT_X86
        return __rdtsc();
#else
        return 0;
#endif
    }

    int64_t readCounter() override {
        return clock_->QueryPerformanceCounter();
    }
    int64_t counterFrequency() override {
        return clock_->QueryPerformanceFrequency();
    }

    std::string describedName() override {
        auto text = readTextFile(procRoot_ + "/cpuinfo");
        return text ? processorNameOfCpuinfo(*text) : "";
    }

    double describedClockMhz(int processor) override {
        // Not every system offers this file; without it the answer is 0, as for unreadable text.
        auto text = readTextFile(sysRoot_ + "/devices/system/cpu/cpu" + std::to_string(processor) +
                                 "/cpufreq/cpuinfo_max_freq");
        return text ? clockMhzOfCpufreq(*text) : 0;
    }

private:
    std::string procRoot_, sysRoot_;
    std::unique_ptr<Clock> clock_; // the program's own high-resolution counter
};

} // namespace

std::unique_ptr<Cpu> makeLinuxCpu(const std::string& procRoot, const std::string& sysRoot) {
    return std::make_unique<LinuxCpu>(procRoot, sysRoot);
}
