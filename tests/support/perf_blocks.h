/*
 * Builds byte vectors holding one performance object: data header, object header, counter
 * definitions, then the counter blocks, each after its instance if there are any. make does the
 * whole layout, and cpu, cpuNt4 and disk supply it with object numbers, counters and values.
 * Lengths that depend on the instances are filled in at the end. The fixture class below gives
 * monitor tests fresh samplers and short ways to the simulated clock and registry.
 */
#pragma once
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "monitors/disk_info.h"
#include "monitors/net_info.h"
#include "monitors/os_name.h"
#include "monitors/sys_info.h"
#include "platform/sim/sim_platform.h"

// Performance data blocks written field by field at the offsets Windows publishes, independent
// of the program's own structure definitions, so a wrong layout there shows.
namespace blocks {

constexpr uint32_t TimerInv = 0x21510500; // PERF_100NSEC_TIMER_INV
constexpr uint32_t BulkCount = 0x10410500;

struct Counter {
    uint32_t index;
    uint32_t type;
};
// The values stand in the order of the counters passed to make, as nothing else ties them
// together.
struct Instance {
    std::u16string name;
    std::vector<int64_t> values;
};
// Fields left out stay 0: the processor blocks set only perfTime100nSec, the disk block only the
// other two.
struct Times {
    int64_t perfTime = 0;
    int64_t perfFreq = 0;
    int64_t perfTime100nSec = 0;
};

// Writes the lowest byte first whatever the host's own order. The vector must already reach to at
// + 4, since indexing does not grow it.
inline void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = uint8_t(v >> (8 * i));
}
inline void put64(std::vector<uint8_t>& b, size_t at, int64_t v) {
    for (int i = 0; i < 8; ++i)
        b[at + i] = uint8_t(uint64_t(v) >> (8 * i));
}
inline uint32_t get32(const std::vector<uint8_t>& b, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(b[at + i]) << (8 * i);
    return v;
}

// Layout facts used by the tests that break blocks on purpose.
constexpr size_t DataHeader = 88, ObjectHeader = 64, CounterDef = 40, InstanceDef = 24;
constexpr size_t ObjectAt = DataHeader;

// One object; instances == nullopt makes an object without instances (one counter block).
inline std::vector<uint8_t> make(uint32_t object, const std::vector<Counter>& counters,
                                 const std::optional<std::vector<Instance>>& instances,
                                 const std::vector<int64_t>& noInstanceValues, Times t) {
    // Everything starts as zero, so a field not written below reads as 0. With one counter this
    // part takes 88 + 64 + 40 = 192 bytes.
    std::vector<uint8_t> b(DataHeader + ObjectHeader + counters.size() * CounterDef, 0);
    const char16_t sig[4] = {u'P', u'E', u'R', u'F'};
    std::memcpy(b.data(), sig, 8);
    put32(b, 8, 1);           // LittleEndian
    put32(b, 24, DataHeader); // HeaderLength
    put32(b, 28, 1);          // NumObjectTypes
    put64(b, 56, t.perfTime);
    put64(b, 64, t.perfFreq);
    put64(b, 72, t.perfTime100nSec);
    size_t obj = ObjectAt;
    // Covers the object header and all counter definitions, so a reader adding it to the object's
    // start lands on the first instance or, without instances, on the counter block.
    put32(b, obj + 4, uint32_t(ObjectHeader + counters.size() * CounterDef)); // DefinitionLength
    put32(b, obj + 8, ObjectHeader);                                          // HeaderLength
    put32(b, obj + 12, object);
    put32(b, obj + 32, uint32_t(counters.size()));
    // All bits set means that the object has no instances by nature; an empty list gives 0
    // instead, which is a different case.
    put32(b, obj + 40, instances ? uint32_t(instances->size()) : 0xFFFFFFFFu);
    for (size_t i = 0; i < counters.size(); ++i) {
        size_t d = obj + ObjectHeader + i * CounterDef;
        put32(b, d, CounterDef);
        put32(b, d + 4, counters[i].index);
        put32(b, d + 28, counters[i].type);
        put32(b, d + 32, 8);
        // Offsets count from the start of a counter block, whose first 8 bytes hold its length and
        // padding. Three counters lie at 8, 16 and 24.
        put32(b, d + 36, uint32_t(8 + 8 * i));
    }
    // Appends one block at the current end. Values that are missing stay 0 and surplus ones are
    // dropped, so a short list still gives a block of full length.
    auto counterBlock = [&](const std::vector<int64_t>& values) {
        size_t at = b.size();
        b.resize(at + 8 + 8 * counters.size(), 0);
        put32(b, at, uint32_t(8 + 8 * counters.size()));
        for (size_t i = 0; i < counters.size() && i < values.size(); ++i)
            put64(b, at + 8 + 8 * i, values[i]);
    };
    if (!instances) {
        counterBlock(noInstanceValues);
    } else {
        for (const Instance& inst : *instances) {
            size_t at = b.size();
            size_t nameBytes = (inst.name.size() + 1) * 2;
            // Rounds up to a multiple of 8 so that the 64-bit values after it stay aligned.
            // "_Total" takes 14 bytes with its terminator, 24 + 14 = 38, which becomes 40.
            size_t len = (InstanceDef + nameBytes + 7) & ~size_t(7);
            b.resize(at + len, 0);
            put32(b, at, uint32_t(len));
            put32(b, at + 16, InstanceDef);
            put32(b, at + 20, uint32_t(nameBytes));
            // The terminator needs no write, as resize has already put zeros there.
            for (size_t k = 0; k < inst.name.size(); ++k) {
                b[at + InstanceDef + 2 * k] = uint8_t(inst.name[k]);
                b[at + InstanceDef + 2 * k + 1] = uint8_t(inst.name[k] >> 8);
            }
            counterBlock(inst.values);
        }
    }
    // Only now is the size final. For cpu it is 192 + 40 + 16 = 248 bytes in all, of which the
    // object takes 248 - 88 = 160.
    put32(b, 20, uint32_t(b.size()));
    put32(b, obj, uint32_t(b.size() - obj));
    return b;
}

// Processor object "238": "_Total" idle time and the 100 ns time stamp.
inline std::vector<uint8_t> cpu(int64_t idle100ns, int64_t time100ns) {
    return make(238, {{6, TimerInv}}, std::vector<Instance>{{u"_Total", {idle100ns}}}, {}, {0, 0, time100ns});
}
// NT 4.0's System object "2", counter 240, no instances.
inline std::vector<uint8_t> cpuNt4(int64_t idle100ns, int64_t time100ns) {
    return make(2, {{240, TimerInv}}, std::nullopt, {idle100ns}, {0, 0, time100ns});
}
// Physical disk object "234" with a disk instance before "_Total"; bytes read, written, both.
inline std::vector<uint8_t> disk(int64_t read, int64_t written, int64_t perfTime,
                                 int64_t perfFreq = 1000000000) {
    // The counters are listed as read, written, both, matching the values below. The first
    // instance has small figures of its own, so a reader that takes it for "_Total" gets a wrong
    // result.
    return make(234, {{220, BulkCount}, {222, BulkCount}, {218, BulkCount}},
                std::vector<Instance>{{u"0 C:", {7, 7, 14}}, {u"_Total", {read, written, read + written}}},
                {}, {perfTime, perfFreq, 0});
}

} // namespace blocks

// The simulated machine with every sampler as at program start.
class MonitorTest : public ::testing::Test {
protected:
    // The samplers keep their state outside this fixture, so without the resets one test's
    // readings would carry over into the next.
    void SetUp() override {
        resetCpuSampler();
        resetDiskSamplers();
        resetNetworkSampler();
        resetOsName();
    }
    void advance(uint64_t ms) { sim.simClock().advance(ms); }
    // nullopt covers both a missing key and a missing value.
    std::optional<uint32_t> hklmDword(const std::string& path, const std::string& value) {
        auto key = sim.simRegistry().OpenKey(HKEY_LOCAL_MACHINE, path, RegAccess::Read);
        return key ? key->ReadInteger(value) : std::nullopt;
    }
    void setHklmDword(const std::string& path, const std::string& value, uint32_t v) {
        // The last argument creates the key if it is missing, so a test need not prepare the path.
        sim.simRegistry()
            .tree.openKey(HKEY_LOCAL_MACHINE, path, RegAccess::Full, true)
            ->WriteInteger(value, v);
    }

    ScopedSimPlatform plat;
    SimPlatform& sim = plat.sim;
};

inline const char* const PerfOSKey = "SYSTEM\\CurrentControlSet\\Services\\PerfOS\\Performance";
inline const char* const PerfDiskKey = "SYSTEM\\CurrentControlSet\\Services\\PerfDisk\\Performance";
inline const char* const DisableValue = "Disable Performance Counters";
