/*
 * Builds one performance object as a contiguous byte block: data header, object header, counter
 * definitions, then either named instances, each followed by its counter block, or a single
 * counter block. writeHead has to run first because it resets the buffer and lays down the
 * definitions. The values are appended behind it, and finish runs last, since the total lengths
 * are known only then. Structures are filled locally and copied in by offset, so no pointer into
 * the vector has to survive its growth.
 */
#include "platform/linux/perf_block.h"

#include <cstring>

#include "platform/winperf.h"

namespace {

uint32_t pad8(size_t n) {
    // Rounds up to a multiple of 8: 38 becomes 40, while 40 stays 40.
    return uint32_t((n + 7) & ~size_t(7));
}

// Overwrites bytes that already exist: the caller must have grown out to at least at + sizeof v
// beforehand.
template <class T> void put(std::vector<uint8_t>& out, size_t at, const T& v) {
    std::memcpy(out.data() + at, &v, sizeof v);
}

// Header, object header and counter definitions; returns where the object starts.
size_t writeHead(std::vector<uint8_t>& out, uint32_t objectIndex,
                 const std::vector<PerfCounterSpec>& counters, int32_t numInstances,
                 const PerfBlockTimes& times) {
    out.assign(sizeof(PERF_DATA_BLOCK) + sizeof(PERF_OBJECT_TYPE) +
                   counters.size() * sizeof(PERF_COUNTER_DEFINITION),
               0);
    PERF_DATA_BLOCK db{};
    std::memcpy(db.Signature, u"PERF", sizeof db.Signature);
    db.LittleEndian = 1;
    db.Version = 1;
    db.Revision = 1;
    db.HeaderLength = sizeof(PERF_DATA_BLOCK);
    db.NumObjectTypes = 1;
    db.DefaultObject = int32_t(objectIndex);
    db.PerfTime = times.perfTime;
    db.PerfFreq = times.perfFreq;
    db.PerfTime100nSec = times.perfTime100nSec;
    put(out, 0, db);

    size_t obj = sizeof(PERF_DATA_BLOCK);
    PERF_OBJECT_TYPE ot{};
    ot.DefinitionLength =
        uint32_t(sizeof(PERF_OBJECT_TYPE) + counters.size() * sizeof(PERF_COUNTER_DEFINITION));
    ot.HeaderLength = sizeof(PERF_OBJECT_TYPE);
    ot.ObjectNameTitleIndex = objectIndex;
    ot.ObjectHelpTitleIndex = objectIndex + 1;
    ot.DetailLevel = PERF_DETAIL_NOVICE;
    ot.NumCounters = uint32_t(counters.size());
    ot.NumInstances = numInstances;
    ot.PerfTime = times.perfTime;
    ot.PerfFreq = times.perfFreq;
    put(out, obj, ot);

    for (size_t i = 0; i < counters.size(); ++i) {
        PERF_COUNTER_DEFINITION cd{};
        cd.ByteLength = sizeof cd;
        cd.CounterNameTitleIndex = counters[i].index;
        cd.CounterHelpTitleIndex = counters[i].index + 1;
        cd.DetailLevel = PERF_DETAIL_NOVICE;
        cd.CounterType = counters[i].type;
        cd.CounterSize = 8;
        cd.CounterOffset = uint32_t(8 + 8 * i); // values follow the block's length, 8-aligned
        put(out, obj + sizeof ot + i * sizeof cd, cd);
    }
    return obj;
}

// Each value takes eight bytes after an eight-byte head, so three counters give a 32-byte block
// with values at 8, 16 and 24, matching the CounterOffset of the definitions. Missing values are
// written as 0 and surplus ones ignored, which keeps the block in step with the definitions.
void appendCounterBlock(std::vector<uint8_t>& out, const std::vector<int64_t>& values, size_t count) {
    size_t at = out.size();
    uint32_t len = uint32_t(8 + 8 * count);
    out.resize(at + len, 0);
    put(out, at, PERF_COUNTER_BLOCK{len});
    for (size_t i = 0; i < count; ++i)
        put(out, at + 8 + 8 * i, i < values.size() ? values[i] : int64_t(0));
}

void finish(std::vector<uint8_t>& out, size_t obj) {
    uint32_t total = uint32_t(out.size());
    put(out, offsetof(PERF_DATA_BLOCK, TotalByteLength), total);
    // The object's length leaves out the data header in front of it.
    put(out, obj + offsetof(PERF_OBJECT_TYPE, TotalByteLength), uint32_t(total - obj));
}

} // namespace

void writePerfBlock(std::vector<uint8_t>& out, uint32_t objectIndex,
                    const std::vector<PerfCounterSpec>& counters,
                    const std::vector<PerfInstanceData>& instances, const PerfBlockTimes& times) {
    size_t obj = writeHead(out, objectIndex, counters, int32_t(instances.size()), times);
    for (size_t k = 0; k < instances.size(); ++k) {
        const std::u16string& name = instances[k].name;
        // The length counts the terminating zero, so "_Total" takes 14 bytes. Only the characters
        // are copied below; the terminator and the padding come from the zero fill of resize.
        size_t nameBytes = (name.size() + 1) * sizeof(char16_t);
        size_t at = out.size();
        PERF_INSTANCE_DEFINITION id{};
        // The padding is part of ByteLength, so a reader that adds it to the instance's start
        // lands on the counter block.
        id.ByteLength = pad8(sizeof id + nameBytes);
        id.UniqueID = -1; // named, not numbered
        id.NameOffset = sizeof id;
        id.NameLength = uint32_t(nameBytes);
        out.resize(at + id.ByteLength, 0);
        put(out, at, id);
        std::memcpy(out.data() + at + sizeof id, name.data(), name.size() * sizeof(char16_t));
        appendCounterBlock(out, instances[k].values, counters.size());
    }
    finish(out, obj);
}

void writePerfBlockNoInstances(std::vector<uint8_t>& out, uint32_t objectIndex,
                               const std::vector<PerfCounterSpec>& counters,
                               const std::vector<int64_t>& values, const PerfBlockTimes& times) {
    size_t obj = writeHead(out, objectIndex, counters, PERF_NO_INSTANCES, times);
    appendCounterBlock(out, values, counters.size());
    finish(out, obj);
}
