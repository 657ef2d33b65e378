/*
 * Finds the name and clock rate of the processors the program may use, then answers queries from
 * the records that leaves. The Detect constructor runs detectOn pinned to each of them, up to
 * kMaxUsable, where the CPUID leaves are read and MeasureClock times the time-stamp counter.
 * GetName prefers the brand text and otherwise goes through vendor, signature and cache size to a
 * model code, which modelName turns into words. GetCpuName and GetCpuClockMhz share one kept
 * result for index 0, guarded by detectedLock, until resetCpuInfo drops it.
 */
#include "monitors/cpu_info.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/platform.h"
#include "text/numbers.h"
#include "text/translated_text.h"

const char* const UnknownProcessorName = VT_TRANSLATE_NOOP("Overview", "Unknown processor");

// The index is the vendor class GetModelCode switches on, so the order must match its cases.
const char* const kCpuVendors[4] = {"GenuineIntel", "AuthenticAMD", "CyrixInstead", "CentaurHauls"};

namespace {

constexpr uint32_t kExtendedBase = 0x80000000;
// Leaves kept of each range; the names and clocks need only the first few, and a hypervisor may
// report any maximum.
constexpr uint32_t kMaxLeavesKept = 256;

std::string blanksRemoved(const std::string& s) {
    const char* blanks = " \t\r\n\v\f";
    size_t a = s.find_first_not_of(blanks);
    if (a == std::string::npos)
        return "";
    return s.substr(a, s.find_last_not_of(blanks) - a + 1);
}

// The counter's reading once it has moved at least `ticks` beyond `from`; nullopt when it has not
// after kCounterWaitReadings readings.
std::optional<int64_t> waitForCounter(Cpu& cpu, int64_t from, int64_t ticks) {
    // Bounded by a count of readings, since a counter that stands still cannot time its own
    // timeout.
    for (uint64_t i = 0; i < kCounterWaitReadings; ++i) {
        const int64_t now = cpu.readCounter();
        // Subtracted in 128 bits so that two distant readings cannot overflow.
        if (__int128(now) - from >= ticks)
            return now;
    }
    return std::nullopt;
}

// Raised for the detection and always put back, whatever happens to its threads.
class RaisedPriority {
public:
    explicit RaisedPriority(Cpu& cpu) : cpu_(cpu), saved_(cpu.raisePriority()) {}
    ~RaisedPriority() { cpu_.restorePriority(saved_); }
    // A copy would put the priority back twice, the first time too early.
    RaisedPriority(const RaisedPriority&) = delete;
    RaisedPriority& operator=(const RaisedPriority&) = delete;

private:
    Cpu& cpu_;
    int saved_;
};

} // namespace

// Each round divides the cycles by the microseconds that passed, which gives MHz, and the result
// is the mean of the last three rounds. With a 10 MHz counter, 1000 ticks are 1000 * 100000 /
// 1000000 = 100 microseconds, and 300000 cycles in them make 3000 MHz.
float MeasureClock(Cpu& cpu) {
    const int64_t frequency = cpu.counterFrequency();
    // frequency / 10 is a divisor below, so a frequency under 10 counts as none.
    if (frequency / 10 <= 0)
        return 0;
    // Rounds' values: h the current, a the one before, b the one before that. 64-bit throughout:
    // counters run for months.
    int64_t h = 0, a = 0, b = 0, s = 0;
    for (int round = 1;; ++round) {
        // The round starts from a reading just taken, so c0 follows its counter reading as closely
        // as c1 follows the other.
        auto start = waitForCounter(cpu, cpu.readCounter(), 50);
        if (!start)
            return 0;
        const uint64_t c0 = cpu.readTimeStampCounter();
        auto end = waitForCounter(cpu, *start, 1000);
        if (!end)
            return 0;
        const uint64_t c1 = cpu.readTimeStampCounter();
        // Uses the distance really covered, since the wait may end beyond its 1000 ticks.
        const __int128 elapsed = (__int128(*end) - *start) * 100000 / (frequency / 10);
        if (elapsed <= 0)
            return 0;
        const unsigned __int128 micros = elapsed;
        const unsigned __int128 cycles = c1 - c0; // the counter may wrap between the readings
        unsigned __int128 mhz = cycles / micros;
        if (2 * (cycles % micros) > micros)
            ++mhz;
        // Far beyond any processor, and small enough that three of them add up safely.
        h = int64_t(std::min<unsigned __int128>(mhz, uint64_t(1) << 60));
        s = h + a + b;
        // Before the third round a or b is still 0 and would spoil the mean. Round 20 accepts the
        // last three however far apart they are.
        if (round >= 3) {
            if (round == 20)
                break;
            // Compares three times each value with the sum, which tests for 1 MHz around the mean
            // without dividing: 3000, 3001 and 3002 have s = 9003 and give -3, 0 and 3, so they
            // agree.
            auto near = [s](int64_t v) { return 3 * v - s >= -3 && 3 * v - s <= 3; };
            if (near(h) && near(a) && near(b))
                break;
        }
        b = a;
        a = h;
    }
    // A sum one short of a multiple of 3 is lifted to it: 8999 gives 3000, not 2999.67, which
    // truncation would show as 2999. 9001 stays at 3000.33.
    if ((s + 1) % 3 == 0)
        ++s;
    return float(double(s) / 3.0);
}

std::string modelName(int code, uint32_t featureMask, int type) {
    struct Entry {
        int code;
        const char* name;
    };
    static const Entry table[] = {
        {3, "386-class processor"},
        {100, "386-class processor"},
        {4, "486-class processor"},
        {101, "486-class processor"},
        {102, "Intel 486 SL"},
        {103, "Intel 486 DX2 write-back"},
        {104, "Intel 486 DX4"},
        {105, "Intel Pentium"},
        {106, "Intel Pentium MMX"},
        {107, "Intel Pentium III"},
        {108, "Intel Pentium II"},
        {109, "Intel Pentium II Xeon"},
        {110, "Intel Pentium III"},
        {111, "Intel Pentium III Xeon"},
        {112, "Intel Celeron"},
        {113, "Intel Celeron"},
        {114, "Intel Mobile Pentium II"},
        {115, "Intel Mobile Pentium MMX"},
        {199, "Intel processor"},
        {200, "AMD Am486"},
        {201, "AMD K5"},
        {202, "AMD K6"},
        {203, "AMD K6-2"},
        {204, "AMD K6-III"},
        {205, "AMD Athlon"},
        {299, "AMD processor"},
        {300, "Cyrix MediaGX"},
        {301, "Cyrix MediaGX MMX"},
        {302, "Cyrix 6x86"},
        {303, "Cyrix 6x86MX"},
        {304, "Cyrix 5x86"},
        {399, "Cyrix processor"},
        {400, "IDT WinChip C6"},
        {401, "IDT WinChip 2"},
        {499, "IDT WinChip"},
    };
    // Stands when no entry matches, as with the code -1 of an unknown vendor.
    std::string name = UnknownProcessorName;
    for (const Entry& e : table)
        if (e.code == code)
            name = e.name;
    // Bit 1 of the mask is the floating-point unit. Code 101 with mask 7 and type 1 becomes
    // "486-class processor DX OverDrive".
    if (code == 4 || code == 101)
        name += (featureMask & 2) ? " DX" : " SX";
    if (type == 1)
        name += " OverDrive";
    return name;
}

// Null for a leaf the processor does not report and for one beyond those kept, so callers must
// test it. The pointer leads into the record's own vectors and is valid only as long as they are.
const CpuidRegs* Detect::CpuidRecord::leaf(uint32_t number) const {
    if (number < kExtendedBase)
        return number <= maxStandard && number < standard.size() ? &standard[number] : nullptr;
    if (maxExtended == 0 || number > maxExtended || number - kExtendedBase >= extended.size())
        return nullptr;
    return &extended[number - kExtendedBase];
}

// ready_ is set only at the end, so queries fail when there is no Cpu or no usable processor.
Detect::Detect() {
    Cpu* cpu = platform().cpu.get();
    if (!cpu)
        return;
    processorCount_ = cpu->processorCount();
    std::vector<int> numbers = cpu->usableProcessors();
    // Indices follow the ascending processor numbers without negatives or duplicates: {5, -1, 2,
    // 5} becomes {2, 5}, and index 0 is processor 2.
    numbers.erase(std::remove_if(numbers.begin(), numbers.end(), [](int n) { return n < 0; }), numbers.end());
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    if (numbers.empty())
        return; // the system does not say where the program may run
    if (numbers.size() > size_t(kMaxUsable))
        numbers.resize(kMaxUsable);
    {
        RaisedPriority raised(*cpu);
        for (int number : numbers) {
            Usable u;
            u.processor = number;
            bool complete = false;
            // The callback catches everything itself, so no exception passes through runPinned;
            // complete tells a finished detection from one that threw.
            const bool ran = cpu->runPinned(number, [&] {
                try {
                    detectOn(*cpu, u);
                    complete = true;
                } catch (...) {
                    // A detection that failed leaves no records.
                }
            });
            // The entry is still added, without records, so the processors after it keep their
            // place and records() answers null for this one.
            if (!ran || !complete) {
                u.cpuid.reset();
                u.status.reset();
            }
            usable_.push_back(std::move(u));
        }
    }
    ready_ = true;
}

// Must run on the processor it describes, since CPUID and the time-stamp counter answer for the
// one executing them.
void Detect::detectOn(Cpu& cpu, Usable& u) {
    StatusRecord status;
    status.cpuidPresent = cpu.hasCpuid();
    if (!status.cpuidPresent) {
        // Not an x86 processor: the system's own description.
        status.describedName = cpu.describedName();
        status.clockMhz = float(cpu.describedClockMhz(u.processor));
        u.status = status;
        return;
    }
    CpuidRecord record;
    const CpuidRegs leaf0 = cpu.cpuid(0);
    record.maxStandard = leaf0.eax;
    const CpuidRegs ext0 = cpu.cpuid(kExtendedBase);
    // Without extended leaves a processor may answer with other data, so a copy of leaf 0 or a
    // value lacking the top bit counts as none. The top bit also keeps the subtraction below from
    // wrapping.
    record.maxExtended = (ext0 == leaf0 || !(ext0.eax & kExtendedBase)) ? 0 : ext0.eax;
    // Leaf 0 is stored whatever maxStandard is, so GetVendorClass can take front() without a test.
    for (uint32_t i = 0; i <= record.maxStandard && i < kMaxLeavesKept; ++i)
        record.standard.push_back(i == 0 ? leaf0 : cpu.cpuid(i));
    if (record.maxExtended != 0)
        for (uint32_t i = 0; i <= record.maxExtended - kExtendedBase && i < kMaxLeavesKept; ++i)
            record.extended.push_back(i == 0 ? ext0 : cpu.cpuid(kExtendedBase + i));
    const CpuidRegs* leaf1 = record.leaf(1);
    if (leaf1 && (leaf1->edx & (1u << 4))) // a time-stamp counter
        status.clockMhz = MeasureClock(cpu);
    u.cpuid = std::move(record);
    u.status = status;
}

int Detect::processorNumber(int index) const {
    return index >= 0 && index < usableCount() ? usable_[size_t(index)].processor : -1;
}

// The gate of the queries below: a non-null result has its status, but cpuid is empty on a
// processor without CPUID.
const Detect::Usable* Detect::records(int index) const {
    if (!ready_ || index < 0 || index >= usableCount())
        return nullptr;
    const Usable& u = usable_[size_t(index)];
    return u.status ? &u : nullptr;
}

// Without CPUID this succeeds with -1, as for an unknown vendor text; false means there are no
// records.
bool Detect::GetVendorClass(int index, int& vendorClass) const {
    const Usable* u = records(index);
    if (!u)
        return false;
    vendorClass = -1;
    if (!u->cpuid)
        return true;
    const CpuidRegs& leaf0 = u->cpuid->standard.front();
    char vendor[13] = {};
    // The vendor text lies in EBX, EDX, ECX, in that order.
    std::memcpy(vendor, &leaf0.ebx, 4);
    std::memcpy(vendor + 4, &leaf0.edx, 4);
    std::memcpy(vendor + 8, &leaf0.ecx, 4);
    for (int i = 0; i < 4; ++i)
        if (std::memcmp(vendor, kCpuVendors[i], 12) == 0)
            vendorClass = i;
    return true;
}

bool Detect::GetFeatureMask(int index, uint32_t& mask) const {
    const Usable* u = records(index);
    if (!u)
        return false;
    // Bit 0 stands for CPUID, bit 1 for the floating-point unit, bit 2 for standard leaves above
    // 1.
    mask = 0;
    if (!u->cpuid)
        return true;
    mask |= 1;
    if (u->cpuid->maxStandard > 1)
        mask |= 4;
    if (const CpuidRegs* leaf1 = u->cpuid->leaf(1); leaf1 && (leaf1->edx & 1))
        mask |= 2;
    return true;
}

bool Detect::GetSignature(int index, CpuSignature& signature) const {
    const Usable* u = records(index);
    if (!u || !u->cpuid)
        return false;
    const CpuidRegs* leaf1 = u->cpuid->leaf(1);
    if (!leaf1)
        return false;
    // Only the base fields are taken, not the extended family and model: 0x306C3 gives family 6,
    // model 12, stepping 3, type 0.
    signature.family = int((leaf1->eax >> 8) & 0xF);
    signature.model = int((leaf1->eax >> 4) & 0xF);
    signature.stepping = int(leaf1->eax & 0xF);
    signature.type = int((leaf1->eax >> 12) & 0x3);
    return true;
}

bool Detect::GetCacheInfo(int index, CpuCacheInfo& info) const {
    const Usable* u = records(index);
    if (!u)
        return false;
    // l2Described separates an unknown size from a described size of 0, which GetModelCode treats
    // differently.
    info = {};
    if (!u->cpuid)
        return true;
    const CpuidRecord& r = *u->cpuid;
    int vendorClass = -1;
    GetVendorClass(index, vendorClass);
    if (r.maxStandard >= 2) {
        const CpuidRegs* leaf2 = r.leaf(2);
        if (leaf2 && (leaf2->eax & 0xFF) == 1 && vendorClass == 0) {
            // The low byte of EAX is a count, not a descriptor, so 3 bytes of EAX and 12 of the
            // other registers remain.
            uint8_t bytes[15];
            for (int i = 0; i < 3; ++i)
                bytes[i] = uint8_t(leaf2->eax >> (8 * (i + 1)));
            const uint32_t regs[3] = {leaf2->ebx, leaf2->ecx, leaf2->edx};
            for (int r3 = 0; r3 < 3; ++r3)
                for (int i = 0; i < 4; ++i)
                    bytes[3 + 4 * r3 + i] = uint8_t(regs[r3] >> (8 * i));
            for (uint8_t d : bytes)
                if (d >= 0x40 && d <= 0x45) {
                    info.l2Described = true;
                    // Sizes double from 64 KB: 0x41 is 128 KB, 0x43 is 512 KB, 0x45 is 2 MB; 0x40
                    // means no L2 cache.
                    info.l2Bytes = d == 0x40 ? 0 : uint32_t(64 * 1024) << (d - 0x40);
                }
        }
    } else if (r.maxExtended > 0x80000004) {
        info.l2Described = true;
        if (r.maxExtended > 0x80000005)
            if (const CpuidRegs* leaf = r.leaf(0x80000006))
                info.l2Bytes = (leaf->ecx >> 16) * 1024;
    }
    return true;
}

bool Detect::GetModelCode(int index, int& code) const {
    const Usable* u = records(index);
    if (!u)
        return false;
    int vendorClass = -1;
    GetVendorClass(index, vendorClass);
    CpuSignature sig;
    // f is initialised first, so m and s read the filled signature. Without one f is -1, and a
    // known vendor ends at its general code: 199, 299, 399 or 499.
    const int f = GetSignature(index, sig) ? sig.family : -1, m = sig.model, s = sig.stepping;
    CpuCacheInfo cache;
    GetCacheInfo(index, cache);
    switch (vendorClass) {
    // Family 6 models 5 to 7 are told apart by L2 size. For model 5, 0 bytes gives 112, 524288
    // gives 108 and 1048576 gives 109; an undescribed cache gives 199.
    case 0:
        if (f == 4)
            code = s < 3 ? 101 : m == 4 ? 102 : m == 7 ? 103 : m == 8 ? 104 : 101;
        else if (f == 5)
            code = m == 4 ? 106 : m == 8 ? 115 : 105;
        else if (f == 6 && m == 3)
            code = 108;
        else if (f == 6 && m == 5)
            code = !cache.l2Described ? 199 : cache.l2Bytes == 0 ? 112 : cache.l2Bytes > 1048575 ? 109 : 108;
        else if (f == 6 && m == 6)
            code = !cache.l2Described ? 199 : cache.l2Bytes == 131072 ? 113 : 114;
        else if (f == 6 && m == 7)
            code = !cache.l2Described ? 199 : cache.l2Bytes < 1048576 ? 110 : 111;
        else if (f == 6)
            code = 107;
        else
            code = 199;
        break;
    case 1:
        if (f == 4)
            code = 200;
        else if (f == 5)
            code = m <= 3 ? 201 : m == 6 || m == 7 ? 202 : m == 8 ? 203 : m == 9 ? 204 : 299;
        else if (f == 6)
            code = 205;
        else
            code = 299;
        break;
    case 2:
        if (f == 4)
            code = m == 4 ? 300 : 399;
        else if (f == 5)
            code = m == 0 ? 304 : m == 2 ? 302 : m == 4 ? 301 : 399;
        else if (f == 6)
            code = m == 0 ? 303 : 399;
        else
            code = 399;
        break;
    case 3:
        code = f == 5 ? (m == 4 ? 400 : m == 8 ? 401 : 499) : 499;
        break;
    default:
        code = -1;
    }
    return true;
}

bool Detect::GetName(int index, std::string& name) const {
    const Usable* u = records(index);
    if (!u)
        return false;
    if (!u->cpuid) {
        name = blanksRemoved(u->status->describedName);
        if (name.empty())
            name = modelName(-1, 0, 0);
        return true;
    }
    const CpuidRecord& r = *u->cpuid;
    if (r.maxExtended >= 0x80000004) {
        // Three leaves of 16 bytes fill 48, and the last byte stays zero to end the text.
        char brand[49] = {};
        for (uint32_t i = 0; i < 3; ++i)
            if (const CpuidRegs* leaf = r.leaf(0x80000002 + i)) {
                const uint32_t words[4] = {leaf->eax, leaf->ebx, leaf->ecx, leaf->edx};
                std::memcpy(brand + 16 * i, words, 16);
            }
        name = brand; // up to its first zero byte
        // A blank brand text (some virtual machines) names nothing: the model's name does.
        if (!blanksRemoved(name).empty())
            return true;
    }
    // The results of these calls can be ignored: what cannot be read keeps its default, such as
    // type 0 without a signature.
    int code = -1;
    uint32_t mask = 0;
    CpuSignature sig;
    GetModelCode(index, code);
    GetFeatureMask(index, mask);
    GetSignature(index, sig);
    name = modelName(code, mask, sig.type);
    return true;
}

bool Detect::GetClock(int index, float& mhz) const {
    const Usable* u = records(index);
    // Negated so that a NaN fails as 0 does.
    if (!u || !(u->status->clockMhz > 0))
        return false;
    mhz = u->status->clockMhz;
    return true;
}

namespace {

struct Detected {
    std::string name;
    int mhz = 0;
};
// Detected once per run rather than anew on every call: a detection measures the clock of every
// processor the program may use, in rounds until they agree, which takes seconds on a machine
// with many processors, and each showing of the overview would wait for it. The name and the
// rated clock do not change while the program runs; only what is known is kept, so a detection
// that found nothing is tried again.
std::mutex detectedLock;
std::optional<Detected> detected;

Detected detectFirst() {
    // Held through the whole detection, so a second caller waits for the result instead of
    // measuring too.
    std::lock_guard<std::mutex> hold(detectedLock);
    if (detected)
        return *detected;
    Detect d;
    Detected out;
    if (!d.GetName(0, out.name))
        return out; // nothing known yet: asked again next time
    out.name = blanksRemoved(out.name);
    float mhz = 0;
    if (d.GetClock(0, mhz))
        out.mhz = truncInt32(double(mhz));
    // Kept even if the clock query failed; mhz then stays 0 until resetCpuInfo.
    detected = out;
    return out;
}

} // namespace

std::string GetCpuName() {
    return detectFirst().name;
}

int GetCpuClockMhz() {
    return detectFirst().mhz;
}

void resetCpuInfo() {
    // Waits for a detection in progress, which holds the same lock.
    std::lock_guard<std::mutex> hold(detectedLock);
    detected.reset();
}
