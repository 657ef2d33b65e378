#pragma once
#include <cstddef>
#include <cstdint>

// The performance data block in the layout Windows publishes (little-endian, 8-byte aligned 64-bit
// fields, 32-bit title pointers counted as DWORDs as on 64-bit Windows). The Linux service writes
// blocks in this layout and the counter reader parses it; neither casts raw bytes to these structs,
// they copy fields at the offsets checked below.

struct PERF_DATA_BLOCK {
    char16_t Signature[4]; // "PERF"
    uint32_t LittleEndian;
    uint32_t Version;
    uint32_t Revision;
    uint32_t TotalByteLength;
    uint32_t HeaderLength;
    uint32_t NumObjectTypes;
    int32_t DefaultObject;
    uint16_t SystemTime[8]; // SYSTEMTIME
    int64_t PerfTime;
    int64_t PerfFreq;
    int64_t PerfTime100nSec;
    uint32_t SystemNameLength;
    uint32_t SystemNameOffset;
};

struct PERF_OBJECT_TYPE {
    uint32_t TotalByteLength;
    uint32_t DefinitionLength;
    uint32_t HeaderLength;
    uint32_t ObjectNameTitleIndex;
    uint32_t ObjectNameTitle;
    uint32_t ObjectHelpTitleIndex;
    uint32_t ObjectHelpTitle;
    uint32_t DetailLevel;
    uint32_t NumCounters;
    int32_t DefaultCounter;
    int32_t NumInstances;
    uint32_t CodePage;
    int64_t PerfTime;
    int64_t PerfFreq;
};

struct PERF_COUNTER_DEFINITION {
    uint32_t ByteLength;
    uint32_t CounterNameTitleIndex;
    uint32_t CounterNameTitle;
    uint32_t CounterHelpTitleIndex;
    uint32_t CounterHelpTitle;
    int32_t DefaultScale;
    uint32_t DetailLevel;
    uint32_t CounterType;
    uint32_t CounterSize;
    uint32_t CounterOffset;
};

struct PERF_INSTANCE_DEFINITION {
    uint32_t ByteLength;
    uint32_t ParentObjectTitleIndex;
    uint32_t ParentObjectInstance;
    int32_t UniqueID;
    uint32_t NameOffset;
    uint32_t NameLength; // bytes, terminating zero included
};

struct PERF_COUNTER_BLOCK {
    uint32_t ByteLength;
};

static_assert(sizeof(PERF_DATA_BLOCK) == 88);
static_assert(offsetof(PERF_DATA_BLOCK, HeaderLength) == 24);
static_assert(offsetof(PERF_DATA_BLOCK, NumObjectTypes) == 28);
static_assert(offsetof(PERF_DATA_BLOCK, PerfTime) == 56);
static_assert(offsetof(PERF_DATA_BLOCK, PerfFreq) == 64);
static_assert(offsetof(PERF_DATA_BLOCK, PerfTime100nSec) == 72);
static_assert(sizeof(PERF_OBJECT_TYPE) == 64);
static_assert(offsetof(PERF_OBJECT_TYPE, NumCounters) == 32);
static_assert(offsetof(PERF_OBJECT_TYPE, NumInstances) == 40);
static_assert(sizeof(PERF_COUNTER_DEFINITION) == 40);
static_assert(offsetof(PERF_COUNTER_DEFINITION, CounterType) == 28);
static_assert(offsetof(PERF_COUNTER_DEFINITION, CounterOffset) == 36);
static_assert(sizeof(PERF_INSTANCE_DEFINITION) == 24);
static_assert(sizeof(PERF_COUNTER_BLOCK) == 4);

constexpr int32_t PERF_NO_INSTANCES = -1;
constexpr uint32_t PERF_DETAIL_NOVICE = 100;
// Counter types the program meets.
constexpr uint32_t PERF_100NSEC_TIMER_INV = 0x21510500;  // grows with idle time, 100 ns time base
constexpr uint32_t PERF_COUNTER_BULK_COUNT = 0x10410500; // 64-bit count per second, PerfTime base
