#include "probe/psys_probe.h"

#include <algorithm>

#include "monitors/os_name.h"
#include "platform/platform.h"
#include "probe/pautostart.h"


namespace {

// Times here are day counts. A creation time below year2000 is taken as unknown, and year3000 is
// the start value from which bootTime can only fall.
constexpr double year2000 = 36526.0;  // 2000-01-01 00:00
constexpr double year3000 = 401769.0; // 3000-01-01 00:00

// Runs one step of the update; an error is raised again behind the step's section text.
template <class F> void section(const char* prefix, F&& f) {
    withPrefix(prefix, std::forward<F>(f));
}

// The position of the first element whose pid is not below pid, in a sequence of n sorted by
// pid, walking on from the previous answer: asked in ascending order, as a snapshot lists its
// processes, each answer costs a step or two instead of a search; a pid below the last one is
// searched for.
template <class PidAt> size_t walkTo(size_t n, PidAt pidAt, int32_t pid, size_t& cursor) {
    if (cursor > n || (cursor > 0 && pidAt(cursor - 1) >= pid)) {
        size_t lo = 0, hi = n;
        while (lo < hi) {
            const size_t mid = lo + (hi - lo) / 2;
            if (pidAt(mid) < pid)
                lo = mid + 1;
            else
                hi = mid;
        }
        cursor = lo;
    }
    while (cursor < n && pidAt(cursor) < pid)
        ++cursor;
    return cursor;
}

uint64_t nextProbeSerial() {
    static uint64_t made = 0;
    return ++made;
}

std::unique_ptr<PStats> series(int32_t id, const char* name) {
    auto s = std::make_unique<PStats>();
    s->id = id;
    s->name = name;
    return s;
}

} // namespace

int32_t osKindOfProductText(const std::string& product) {
    // Case-sensitive substring tests where the first hit wins, so their order is part of the
    // result: "Windows 98" passes every test above "98" and gives 2.
    auto has = [&](const char* t) { return product.find(t) != std::string::npos; };
    // Linux first: its product texts carry version numbers and words ("24.04", "GNOME") that
    // the Windows tests would take for older Windows families.
    if (has("Linux") || has("XP"))
        return 6;
    if (has("2000"))
        return 5;
    if (has("4.0") || has("NT"))
        return 4;
    if (has("ME"))
        return 3;
    if (has("98"))
        return 2;
    if (has("95"))
        return 1;
    return 0;
}

std::string getfile(const std::string& path) {
    // Either separator counts, whichever comes last: "/usr/bin/cat" is cut at 8 and gives "cat". A
    // path ending in a separator gives an empty name.
    size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

double getProcessCpuTime(const ProcessEntry& e) {
    // Days, the unit of the clock's now, so that sample can divide one by the other: 43200 seconds
    // give 0.5.
    return e.cpuTimeSec / 86400.0;
}

double getProcessCreationTime(const ProcessEntry& e) {
    // Without a boot time the result is 0, which lies below year2000 and is later replaced by
    // bootTime in sample.
    double boot = platform().processes->BootTimeSecsSinceEpoch();
    if (boot <= 0)
        return 0;
    return platform().clock->LocalTimeFromEpoch(boot + e.startSecsSinceBoot);
}

PSysProbe::PSysProbe() : serial_(nextProbeSerial()) {
    withPrefix("PSysProbe::PSysProbe, ", [&] {
        osKind = osKindOfProductText(readOsProductText());
        cpuCount = platform().processes->GetProcessorCount();
    });
}

void PSysProbe::update() {
    withPrefix("PSysProbe::update, ", [&] {
        double now = platform().clock->Now();
        section("section 1, ", [&] {
            if (root)
                root->state = P_UNCHANGED;
            else
                buildRoot();
        });
        section("section 2, ", [&] {
            for (int32_t id : {P_ID_CPU_USAGE, P_ID_MEM_USAGE})
                if (PInfo* s = root->getChild(id))
                    s->state = P_UNCHANGED;
        });
        section("section 4, ", [&] { sweepAndMark(); });
        section("section 6, ", [&] { readProcesses(now); });
        section("section 7, ", [&] { readWindows(); });
        section("section 8, ", [&] { readAutostartEntries(*root, autostart_); });
        section("section 9, ", [&] { nameProcesses(); });
    });
}

void PSysProbe::buildRoot() {
    root = std::make_unique<PComputer>();
    root->children.push_back(series(P_ID_CPU_USAGE, "CPU Usage"));
    root->children.push_back(series(P_ID_MEM_USAGE, "MEM Usage"));
    auto log = std::make_unique<PLog>();
    log->id = P_ID_LOG;
    log->name = "Log";
    root->children.push_back(std::move(log));
    root->osKind = osKind;
    root->name = platform().processes->GetComputerName();
    root->id = 0;
    root->totalMemory = platform().memory->GlobalMemoryStatus().totalPhys;
}

// One pass over the nodes, each visited while it is at hand: what the last update found gone is
// destroyed (with everything under it), and the rest is marked as not seen yet, the statistics
// as unchanged. The order of the nodes stays as it was.
void PSysProbe::sweepAndMark() {
    auto& top = root->children;
    std::erase_if(top, [](const std::unique_ptr<PInfo>& n) { return n->state == P_GONE; });
    for (auto& child : top) {
        child->state = child->type == P_STATS ? P_UNCHANGED : P_GONE;
        // The node's own children, kept in order over the places of the gone ones.
        auto& own = child->children;
        size_t kept = 0;
        for (size_t i = 0; i < own.size(); ++i) {
            PInfo& n = *own[i];
            if (n.state == P_GONE)
                continue;
            n.state = n.type == P_STATS ? P_UNCHANGED : P_GONE;
            if (kept != i)
                own[kept] = std::move(own[i]);
            ++kept;
        }
        own.resize(kept);
    }
}

void PSysProbe::orderByPid(const std::vector<ProcessEntry>& entries, std::vector<uint32_t>& order) {
    // Builds positions instead of moving entries: pids 7, 3, 5 give the order 1, 2, 0.
    order.resize(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        order[i] = uint32_t(i);
    auto byPid = [&](uint32_t a, uint32_t b) { return entries[a].pid < entries[b].pid; };
    // The check spares the sort, and the temporary buffer stable_sort may allocate, when the
    // entries already come in pid order.
    if (!std::is_sorted(order.begin(), order.end(), byPid))
        std::stable_sort(order.begin(), order.end(), byPid);
}

const ProcessEntry* PSysProbe::entryOf(const std::vector<ProcessEntry>& entries,
                                       const std::vector<uint32_t>& order, int32_t pid) {
    auto it = std::lower_bound(order.begin(), order.end(), pid,
                               [&](uint32_t i, int32_t p) { return entries[i].pid < p; });
    return it != order.end() && entries[*it].pid == pid ? &entries[*it] : nullptr;
}

PProcess* PSysProbe::processOf(int32_t pid) const {
    auto it = std::lower_bound(byPid_.begin(), byPid_.end(), pid,
                               [](const std::pair<int32_t, PProcess*>& e, int32_t p) { return e.first < p; });
    return it != byPid_.end() && it->first == pid ? it->second : nullptr;
}

void PSysProbe::readProcesses(double now) {
    if (!updated_) {
        bootTime = year3000;
        updated_ = true;
    }
    // The nodes of the processes seen so far; of two with one pid, the first in the tree.
    byPid_.clear();
    added_.clear();
    for (auto& child : root->children)
        if (child->type == P_PROCESS)
            byPid_.emplace_back(child->id, static_cast<PProcess*>(child.get()));
    auto pidLess = [](const std::pair<int32_t, PProcess*>& a, const std::pair<int32_t, PProcess*>& b) {
        return a.first < b.first;
    };
    if (!std::is_sorted(byPid_.begin(), byPid_.end(), pidLess))
        std::stable_sort(byPid_.begin(), byPid_.end(), pidLess);
    // Read into the spare buffer: a failed read leaves the last snapshot as it was.
    if (!platform().processes->Snapshot(previous_))
        throw std::runtime_error("the process list cannot be read");
    snapshot_.swap(previous_);
    lastLookup_.reset();
    order_.swap(previousOrder_);
    orderByPid(snapshot_, order_);
    // The program's own parent and account as of this snapshot: the rules ask for every process.
    ownPid_ = platform().processes->GetCurrentProcessId();
    ownParent_ = platform().processes->GetOwnParentProcessId();
    asAdministrator_ = platform().processes->RunsAsAdministrator();
    ownKnown_ = true;
    // The program's own ancestors in this snapshot, walked once for all the processes the rules
    // ask about (bounded: a loop of reused pids cannot hold the walk).
    ownAncestors_.clear();
    for (int32_t up = ownParent_; up > 0 && ownAncestors_.size() < 256;) {
        ownAncestors_.push_back(up);
        const ProcessEntry* e = entryOf(up);
        if (!e)
            break;
        up = e->parentPid;
    }
    inSession_.assign(snapshot_.size(), int8_t(-1));
    sessionTop_ = -1;
    size_t nodeAt = 0, beforeAt = 0;
    size_t stayed = 0; // processes of the previous snapshot still there, not reused
    size_t found = 0;  // process nodes seen again in this snapshot
    for (const ProcessEntry& e : snapshot_) {
        withPrefix("section 6.1, ", [&] {
            const size_t n = walkTo(
                byPid_.size(), [&](size_t i) { return byPid_[i].first; }, e.pid, nodeAt);
            PProcess* node = n < byPid_.size() && byPid_[n].first == e.pid ? byPid_[n].second : nullptr;
            // A pid reused by a new process: the old one stays behind as gone.
            const size_t b = walkTo(
                previousOrder_.size(), [&](size_t i) { return previous_[previousOrder_[i]].pid; }, e.pid,
                beforeAt);
            const ProcessEntry* before =
                b < previousOrder_.size() && previous_[previousOrder_[b]].pid == e.pid
                    ? &previous_[previousOrder_[b]]
                    : nullptr;
            bool reused = before && before->startSecsSinceBoot != e.startSecsSinceBoot;
            stayed += before && !reused;
            if (!node || reused) {
                addProcess(e);
                return;
            }
            PProcess& p = *node;
            p.state = P_UNCHANGED;
            ++found;
            if (e.basePriority != p.basePriority) {
                p.basePriority = e.basePriority;
                p.state = P_CHANGED;
            }
            if (osKind < 4) {
                for (int32_t id : {P_ID_CPU_USAGE, P_ID_MEM_USAGE})
                    if (PInfo* s = p.getChild(id))
                        s->state = P_UNCHANGED;
                return;
            }
            sample(p, e, now);
        });
    }
    // The process nodes not seen again are gone now (a reused pid's old node among them).
    processesGone_ += byPid_.size() - found;
    // The nodes added now are found from here on, before an older node of the same pid.
    if (!added_.empty()) {
        std::stable_sort(added_.begin(), added_.end(), pidLess);
        const size_t kept = byPid_.size();
        for (const auto& a : added_) {
            auto end = byPid_.begin() + std::ptrdiff_t(kept);
            auto it = std::lower_bound(byPid_.begin(), end, a, pidLess);
            if (it != end && it->first == a.first)
                it->second = a.second;
            else
                byPid_.push_back(a);
        }
        std::inplace_merge(byPid_.begin(), byPid_.begin() + std::ptrdiff_t(kept), byPid_.end(), pidLess);
    }
    // A process that has gone takes its place with it; a reused pid is read afresh. Places are
    // kept only for processes of the previous snapshot: when all of them stayed, all stand.
    if (stayed != previous_.size())
        std::erase_if(places_, [&](const auto& kv) {
            const ProcessEntry* e = entryOf(kv.first);
            return !e || e->startSecsSinceBoot != kv.second.startedAt;
        });
}

void PSysProbe::addProcess(const ProcessEntry& e) {
    auto p = std::make_unique<PProcess>();
    p->id = e.pid;
    p->name = getfile(e.exeFile);
    p->path = e.exeFile;
    p->basePriority = e.basePriority;
    p->threadCount = e.threadCount;
    p->startSecsSinceBoot = e.startSecsSinceBoot;
    PProcess& added = *p;
    root->children.push_back(std::move(p));
    added_.emplace_back(e.pid, &added);
    if (osKind >= 4) {
        added.time = getProcessCreationTime(e);
        if (added.time > year2000 && added.time < bootTime)
            bootTime = added.time;
        added.children.push_back(series(P_ID_CPU_USAGE, "CPU Usage"));
        added.children.push_back(series(P_ID_MEM_USAGE, "MEM Usage"));
    }
}

void PSysProbe::sample(PProcess& p, const ProcessEntry& e, double now) {
    // A process without a usable creation time is given the earliest one known so far.
    if (p.time < year2000)
        p.time = bootTime;
    int64_t memory = int64_t(e.residentBytes);
    double cpuTime = getProcessCpuTime(e);
    float figure = 0;
    double elapsed = now - p.lastSampleTime;
    // The share of all processors together: 2 seconds of CPU time within 4 seconds on 2 processors
    // give 2 * 100 / (2 * 4) = 25. The figure stays 0 if cpuUsage is -1 or less, no time has
    // passed or the processor count is unknown, which also avoids dividing by zero.
    if (p.cpuUsage > -1 && elapsed > 0 && cpuCount > 0)
        figure = float((cpuTime - p.lastCpuTime) * 100 / (cpuCount * elapsed));
    p.lastCpuTime = cpuTime;
    p.lastSampleTime = now;
    // The series gets a point only when the figure differs from the last one, so its points are
    // not evenly spaced in time.
    if (figure != p.cpuUsage) {
        p.cpuUsage = figure;
        p.state = P_CHANGED;
        if (PInfo* s = p.getChild(P_ID_CPU_USAGE); s && s->type == P_STATS)
            static_cast<PStats*>(s)->add(figure);
    }
    if (memory != p.memUsage) {
        p.memUsage = memory;
        p.state = P_CHANGED;
        if (PInfo* s = p.getChild(P_ID_MEM_USAGE); s && s->type == P_STATS)
            static_cast<PStats*>(s)->add(float(uint64_t(memory)));
    }
}

bool PSysProbe::isSessionProtected(int32_t pid) const {
    if (pid == 1)
        return true;
    // The program's own ancestors, walked up through the last snapshot (bounded: a loop of
    // reused pids cannot hold the walk); after an update, the walk it made.
    if (ownKnown_) {
        if (std::find(ownAncestors_.begin(), ownAncestors_.end(), pid) != ownAncestors_.end())
            return true;
    } else {
        int32_t up = ownParent();
        for (int steps = 0; up > 0 && steps < 256; ++steps) {
            if (up == pid)
                return true;
            const ProcessEntry* e = entryOf(up);
            if (!e)
                break;
            up = e->parentPid;
        }
    }
    if (!(ownKnown_ ? asAdministrator_ : platform().processes->RunsAsAdministrator()))
        return false;
    const ProcessEntry* entry = entryOf(pid);
    if (!entry)
        return false;
    const int64_t uid = entry->uid;
    if (uid >= 1 && uid <= 999)
        return true;
    switch (servicePlace(pid)) {
    case ServicePlace::SystemService:
        return true;
    case ServicePlace::Elsewhere:
        return false;
    case ServicePlace::Unknown:
        break;
    }
    return uid == 0 && !inOwnSession(pid);
}

int32_t PSysProbe::ownParent() const {
    return ownKnown_ ? ownParent_ : platform().processes->GetOwnParentProcessId();
}

ServicePlace PSysProbe::servicePlace(int32_t pid) const {
    const ProcessEntry* started = entryOf(pid);
    if (!started)
        return ServicePlace::Unknown;
    auto it = places_.find(pid);
    // An answer stored for an earlier process with this pid has another start time, so it is
    // passed over and then overwritten.
    if (it != places_.end() && it->second.startedAt == started->startSecsSinceBoot)
        return it->second.place;
    const ServicePlace place = platform().processes->GetServicePlace(pid);
    places_[pid] = {started->startSecsSinceBoot, place};
    return place;
}

bool PSysProbe::inOwnSession(int32_t pid) const {
    const int32_t self = ownKnown_ ? ownPid_ : platform().processes->GetCurrentProcessId();
    if (sessionTop_ < 0) {
        // The oldest ancestor below PID 1 (bounded, as a loop of reused pids could be endless).
        sessionTop_ = self;
        int32_t up = ownParent();
        for (int steps = 0; up > 1 && steps < 256; ++steps) {
            // With the program at 900 and the parents 800, 700 and 1, this ends at 700. An
            // ancestor missing from the snapshot still counts as the top, but ends the walk.
            sessionTop_ = up;
            const ProcessEntry* e = entryOf(up);
            if (!e)
                break;
            up = e->parentPid;
        }
    }
    // The positions walked through, given the answer at the end (bounded like the walk).
    uint32_t walked[256];
    // Cannot pass 256, since each step stores at most one position.
    int walkedCount = 0;
    bool inside = false;
    int32_t up = pid;
    for (int steps = 0; up > 1 && steps < 256; ++steps) {
        if (up == sessionTop_ || up == self) {
            inside = true;
            break;
        }
        const ProcessEntry* e = entryOf(up);
        if (!e)
            break;
        // The pointer comes from snapshot_ itself, so the difference is its position there and
        // fits inSession_, which has the same size.
        const uint32_t at = uint32_t(e - snapshot_.data());
        // An answer known for an ancestor holds for everything below it, so the walk can stop
        // here.
        if (inSession_[at] >= 0) {
            inside = inSession_[at] != 0;
            break;
        }
        walked[walkedCount++] = at;
        up = e->parentPid;
    }
    // The walked processes lie on one chain and share its answer. Reaching PID 1, a missing entry
    // or the step limit leaves it at false.
    for (int i = 0; i < walkedCount; ++i)
        inSession_[walked[i]] = inside ? 1 : 0;
    return inside;
}
