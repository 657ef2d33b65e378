/*
 * Plays the processors on the calling thread: runPinned names the current processor while the work
 * runs, and cpuid and readTimeStampCounter answer for that one. Time passes only as readCounter
 * advances the counter, so two time-stamp readings with no counter reading between them are equal.
 */
#include "platform/sim/sim_cpu.h"

#include <algorithm>
#include <cmath>

SimProcessor& SimCpu::processor(int number) {
    auto it = own.find(number);
    return it == own.end() ? standard : it->second;
}

bool SimCpu::runPinned(int processor, const std::function<void()>& work) {
    if (threadFails.count(processor)) {
        log.push_back("no thread " + std::to_string(processor));
        return false;
    }
    if (pinFails.count(processor)) {
        log.push_back("not pinned " + std::to_string(processor));
        return false;
    }
    log.push_back("run " + std::to_string(processor) + " at " + std::to_string(nice));
    // The outer processor is put back even when the work throws, so nested calls work.
    const int outer = current_;
    current_ = processor;
    try {
        work();
    } catch (...) {
        current_ = outer;
        throw;
    }
    current_ = outer;
    return true;
}

int SimCpu::raisePriority() {
    log.push_back(mayRaise ? "raise" : "raise refused");
    const int saved = nice;
    if (mayRaise)
        nice = -20;
    // The old value is returned even when the raise is refused, so restorePriority suits both
    // cases.
    return saved;
}

void SimCpu::restorePriority(int saved) {
    log.push_back("restore " + std::to_string(saved));
    nice = saved;
}

CpuidRegs SimCpu::cpuid(uint32_t leaf) {
    const auto& leaves = processor().leaves;
    auto it = leaves.find(leaf);
    return it == leaves.end() ? CpuidRegs{} : it->second;
}

int64_t SimCpu::readCounter() {
    ++counterReads;
    counter += counterStep;
    return counter;
}

// The time-stamp counter follows the high-resolution counter at the rate of the round in
// progress, in whole cycles per second so that a round's count is exact.
uint64_t SimCpu::readTimeStampCounter() {
    ++timeStampReads;
    SimProcessor& p = processor();
    if (p.leaves.empty())
        return 0;
    Timing& t = timing_[current_];
    if (!t.started) {
        t.started = true;
        // Ticks from before a processor's first reading do not count.
        t.lastTick = counter;
    }
    // The stretch ending at reading k (from 1) belongs to round (k - 1) / 2.
    const size_t rateIndex = t.readings == 0 ? 0 : (t.readings - 1) / 2;
    const std::vector<double>& rates = p.clockMhz;
    const double mhz = rates.empty() ? 0 : rates[std::min(rateIndex, rates.size() - 1)];
    // The product is summed undivided so no fraction of a cycle is lost between readings. One tick
    // at 2400 MHz adds 2,400,000,000; divided by a frequency of 10,000,000 that is 240 cycles.
    t.cyclesTimesFrequency += (unsigned __int128)(counter - t.lastTick) * uint64_t(std::llround(mhz * 1e6));
    t.lastTick = counter;
    ++t.readings;
    return p.timeStamp + (frequency > 0 ? uint64_t(t.cyclesTimesFrequency / uint64_t(frequency)) : 0);
}

double SimCpu::describedClockMhz(int processor) {
    auto it = maxMhz.find(processor);
    return it == maxMhz.end() ? 0 : it->second;
}
