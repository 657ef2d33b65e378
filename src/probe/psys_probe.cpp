#include "probe/psys_probe.h"

#include "monitors/os_name.h"
#include "platform/platform.h"
#include "probe/pautostart.h"

std::unique_ptr<PSysProbe> sysProbe;
PComputer* P_SYS_ROOT = nullptr;

namespace {

constexpr double year2000 = 36526.0;  // 2000-01-01 00:00
constexpr double year3000 = 401769.0; // 3000-01-01 00:00

// Runs one step of the update; an error is raised again behind the step's section text.
template <class F> void section(const char* prefix, F&& f) {
    withPrefix(prefix, std::forward<F>(f));
}

std::unique_ptr<PStats> series(int32_t id, const char* name) {
    auto s = std::make_unique<PStats>();
    s->id = id;
    s->name = name;
    return s;
}

} // namespace

int32_t osKindOfProductText(const std::string& product) {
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
    size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

double getProcessCpuTime(const ProcessEntry& e) {
    return e.cpuTimeSec / 86400.0;
}

double getProcessCreationTime(const ProcessEntry& e) {
    double boot = platform().processes->BootTimeSecsSinceEpoch();
    if (boot <= 0)
        return 0;
    return platform().clock->LocalTimeFromEpoch(boot + e.startSecsSinceBoot);
}

PSysProbe::PSysProbe() {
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
        section("section 4, ", [&] { sweep(); });
        section("section 5, ", [&] { mark(); });
        section("section 6, ", [&] { readProcesses(now); });
        section("section 7, ", [&] { readWindows(); });
        section("section 8, ", [&] { readAutostartEntries(*root); });
        section("section 9, ", [&] { nameProcesses(); });
    });
}

void PSysProbe::buildRoot() {
    root = std::make_unique<PComputer>();
    P_SYS_ROOT = root.get();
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

void PSysProbe::sweep() {
    auto& top = root->children;
    for (size_t i = 0; i < top.size();) {
        if (top[i]->state == P_GONE) {
            eraseAt(top, i); // destroys the node and everything under it
            continue;
        }
        auto& own = top[i]->children;
        for (size_t j = 0; j < own.size();) {
            if (own[j]->state == P_GONE)
                eraseAt(own, j);
            else
                ++j;
        }
        ++i;
    }
}

void PSysProbe::mark() {
    for (auto& child : root->children) {
        child->state = child->type == P_STATS ? P_UNCHANGED : P_GONE;
        for (auto& grandchild : child->children)
            grandchild->state = grandchild->type == P_STATS ? P_UNCHANGED : P_GONE;
    }
}

void PSysProbe::readProcesses(double now) {
    if (!updated_) {
        bootTime = year3000;
        updated_ = true;
    }
    byPid_.clear();
    for (auto& child : root->children)
        if (child->type == P_PROCESS)
            byPid_.emplace(child->id, static_cast<PProcess*>(child.get()));
    if (!platform().processes->Snapshot(snapshot_))
        throw std::runtime_error("the process list cannot be read");
    std::unordered_map<int32_t, double> started;
    started.reserve(snapshot_.size());
    owners_.clear();
    // The program's own parent and account as of this snapshot: the rules ask for every process.
    ownPid_ = platform().processes->GetCurrentProcessId();
    ownParent_ = platform().processes->GetOwnParentProcessId();
    asAdministrator_ = platform().processes->RunsAsAdministrator();
    ownKnown_ = true;
    for (const ProcessEntry& e : snapshot_)
        owners_[e.pid] = {e.parentPid, e.uid};
    inSession_.clear();
    sessionTop_ = -1;
    for (const ProcessEntry& e : snapshot_) {
        withPrefix("section 6.1, ", [&] {
            started[e.pid] = e.startSecsSinceBoot;
            auto found = byPid_.find(e.pid);
            // A pid reused by a new process: the old one stays behind as gone.
            auto before = startedAt_.find(e.pid);
            bool reused = before != startedAt_.end() && before->second != e.startSecsSinceBoot;
            if (found == byPid_.end() || reused) {
                addProcess(e);
                return;
            }
            PProcess& p = *found->second;
            p.state = P_UNCHANGED;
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
    startedAt_.swap(started);
    // A process that has gone takes its place with it; a reused pid is read afresh.
    std::erase_if(places_, [&](const auto& kv) {
        auto it = startedAt_.find(kv.first);
        return it == startedAt_.end() || it->second != kv.second.startedAt;
    });
}

void PSysProbe::addProcess(const ProcessEntry& e) {
    auto p = std::make_unique<PProcess>();
    p->id = e.pid;
    p->name = getfile(e.exeFile);
    p->path = e.exeFile;
    p->basePriority = e.basePriority;
    p->threadCount = e.threadCount;
    PProcess& added = *p;
    root->children.push_back(std::move(p));
    byPid_[e.pid] = &added;
    if (osKind >= 4) {
        added.time = getProcessCreationTime(e);
        if (added.time > year2000 && added.time < bootTime)
            bootTime = added.time;
        added.children.push_back(series(P_ID_CPU_USAGE, "CPU Usage"));
        added.children.push_back(series(P_ID_MEM_USAGE, "MEM Usage"));
    }
}

void PSysProbe::sample(PProcess& p, const ProcessEntry& e, double now) {
    if (p.time < year2000)
        p.time = bootTime;
    int64_t memory = int64_t(e.residentBytes);
    double cpuTime = getProcessCpuTime(e);
    float figure = 0;
    double elapsed = now - p.lastSampleTime;
    if (p.cpuUsage > -1 && elapsed > 0 && cpuCount > 0)
        figure = float((cpuTime - p.lastCpuTime) * 100 / (cpuCount * elapsed));
    p.lastCpuTime = cpuTime;
    p.lastSampleTime = now;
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
    // reused pids cannot hold the walk).
    int32_t up = ownParent();
    for (int steps = 0; up > 0 && steps < 256; ++steps) {
        if (up == pid)
            return true;
        auto it = owners_.find(up);
        if (it == owners_.end())
            break;
        up = it->second.parentPid;
    }
    if (!(ownKnown_ ? asAdministrator_ : platform().processes->RunsAsAdministrator()))
        return false;
    auto it = owners_.find(pid);
    if (it == owners_.end())
        return false;
    const int64_t uid = it->second.uid;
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
    auto started = startedAt_.find(pid);
    if (started == startedAt_.end())
        return ServicePlace::Unknown;
    auto it = places_.find(pid);
    if (it != places_.end() && it->second.startedAt == started->second)
        return it->second.place;
    const ServicePlace place = platform().processes->GetServicePlace(pid);
    places_[pid] = {started->second, place};
    return place;
}

bool PSysProbe::inOwnSession(int32_t pid) const {
    const int32_t self = ownKnown_ ? ownPid_ : platform().processes->GetCurrentProcessId();
    if (sessionTop_ < 0) {
        // The oldest ancestor below PID 1 (bounded, as a loop of reused pids could be endless).
        sessionTop_ = self;
        int32_t up = ownParent();
        for (int steps = 0; up > 1 && steps < 256; ++steps) {
            sessionTop_ = up;
            auto it = owners_.find(up);
            if (it == owners_.end())
                break;
            up = it->second.parentPid;
        }
    }
    std::vector<int32_t> walked;
    bool inside = false;
    int32_t up = pid;
    for (int steps = 0; up > 1 && steps < 256; ++steps) {
        if (up == sessionTop_ || up == self) {
            inside = true;
            break;
        }
        if (auto known = inSession_.find(up); known != inSession_.end()) {
            inside = known->second;
            break;
        }
        walked.push_back(up);
        auto it = owners_.find(up);
        if (it == owners_.end())
            break;
        up = it->second.parentPid;
    }
    for (int32_t p : walked)
        inSession_[p] = inside;
    return inside;
}
