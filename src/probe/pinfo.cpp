#include "probe/pinfo.h"

#include "platform/platform.h"

namespace {

double now() {
    return platform().clock->Now();
}

// A target that has no icon takes its own copy of the source's; one that has an icon keeps it.
void copyIcon(std::unique_ptr<PIcon>& target, const std::unique_ptr<PIcon>& source) {
    // A null source changes nothing, so assign never takes an icon away.
    if (!target && source)
        target = std::make_unique<PIcon>(*source);
}

// The node as its own class; the base assign has already checked the type code.
template <class T> const T& same(const PInfo& other) {
    return static_cast<const T&>(other);
}

template <class T> std::unique_ptr<PInfo> cloneOf(const T& source) {
    // The constructor stamps the current time, but assign overwrites it, so the copy carries the
    // source's time.
    auto copy = std::make_unique<T>();
    copy->assign(source);
    return copy;
}

} // namespace

PInfo::PInfo(int32_t typeCode) : type(typeCode), time(now()) {}

// The search is linear and compares ids alone, whatever the child's type. The child stays owned by
// children, so the pointer dies when that element is erased.
PInfo* PInfo::getChild(int32_t wanted) const {
    for (const auto& child : children)
        if (child->id == wanted)
            return child.get();
    return nullptr;
}

// Each layer adds its prefix on the way out: a window assigned to a process raises
// "PProcess::assign, PInfo::assign, PInfo::assign(), different types".
void PInfo::assign(const PInfo& other) {
    withPrefix("PInfo::assign, ", [&] {
        if (other.type != type)
            throw std::runtime_error("PInfo::assign(), different types");
        id = other.id;
        state = other.state;
        name = other.name;
        time = other.time;
    });
}

PComputer::PComputer() : PInfo(P_COMPUTER) {}

void PComputer::assign(const PInfo& other) {
    withPrefix("PComputer::assign, ", [&] {
        PInfo::assign(other);
        osKind = same<PComputer>(other).osKind;
        totalMemory = same<PComputer>(other).totalMemory;
    });
}

std::unique_ptr<PInfo> PComputer::clone() const {
    return withPrefix("PComputer::clone, ", [&] { return cloneOf(*this); });
}

PProcess::PProcess() : PInfo(P_PROCESS) {}

void PProcess::assign(const PInfo& other) {
    withPrefix("PProcess::assign, ", [&] {
        PInfo::assign(other);
        const auto& o = same<PProcess>(other);
        path = o.path;
        copyIcon(icon, o.icon);
        mainWindow = o.mainWindow;
        basePriority = o.basePriority;
        threadCount = o.threadCount;
        cpuUsage = o.cpuUsage;
        memUsage = o.memUsage;
        startSecsSinceBoot = o.startSecsSinceBoot;
    });
}

std::unique_ptr<PInfo> PProcess::clone() const {
    return withPrefix("PProcess::clone, ", [&] { return cloneOf(*this); });
}

PWindow::PWindow() : PInfo(P_WINDOW) {}

void PWindow::assign(const PInfo& other) {
    withPrefix("PWindow::assign, ", [&] {
        PInfo::assign(other);
        const auto& o = same<PWindow>(other);
        copyIcon(icon, o.icon);
        showState = o.showState;
        visible = o.visible;
        foreground = o.foreground;
    });
}

std::unique_ptr<PInfo> PWindow::clone() const {
    return withPrefix("PWindow::clone, ", [&] { return cloneOf(*this); });
}

PAutostart::PAutostart() : PInfo(P_AUTOSTART) {}

void PAutostart::assign(const PInfo& other) {
    withPrefix("PAutostart::assign, ", [&] {
        PInfo::assign(other);
        const auto& o = same<PAutostart>(other);
        command = o.command;
        copyIcon(icon, o.icon);
        // Root, path and value name belong together: PAction reopens the registry value from these
        // three.
        rootKey = o.rootKey;
        keyPath = o.keyPath;
        valueName = o.valueName;
        enabled = o.enabled;
    });
}

std::unique_ptr<PInfo> PAutostart::clone() const {
    return withPrefix("PAutostart::clone, ", [&] { return cloneOf(*this); });
}

// The base is constructed before the members, so time is already set and both ends of the series
// start at it.
PStats::PStats() : PInfo(P_STATS), firstTime(time), lastTime(time) {}

void PStats::assign(const PInfo& other) {
    withPrefix("PStats::assign, ", [&] {
        PInfo::assign(other);
        const auto& o = same<PStats>(other);
        minValue = o.minValue;
        maxValue = o.maxValue;
        firstTime = o.firstTime;
        lastTime = o.lastTime;
        // The samples must travel with minValue and maxValue, because add measures each change
        // against that range when thinning.
        values = o.values;
    });
}

std::unique_ptr<PInfo> PStats::clone() const {
    return withPrefix("PStats::clone, ", [&] { return cloneOf(*this); });
}

PLog::PLog() : PInfo(P_LOG), startTime(time), lastTime(time) {}

void PLog::assign(const PInfo& other) {
    withPrefix("PLog::assign, ", [&] {
        PInfo::assign(other);
        const auto& o = same<PLog>(other);
        startTime = o.startTime;
        lastTime = o.lastTime;
        entries = o.entries;
        labels = o.labels;
    });
}

std::unique_ptr<PInfo> PLog::clone() const {
    return withPrefix("PLog::clone, ", [&] { return cloneOf(*this); });
}
