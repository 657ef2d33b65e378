// The watcher's process priority rules (the CPU page's choices) and the record of tasks started after
// the program.
#include <algorithm>
#include <cctype>
#include <set>
#include <vector>

#include "platform/platform.h"
#include "probe/pcmd.h"
#include "probe/priority_name.h"
#include "run/run_context.h"
#include "text/text_values.h"
#include "watch/watcher.h"

namespace {

// The program a rule box names: its list's text up to " (" (the window title the list shows
// after the program); nothing when the text has a "(" without a blank before it.
std::string chosenProgram(const std::string& listText, bool on) {
    if (!on)
        return "";
    std::string text = trimBlanks(listText);
    if (text.find('(') != std::string::npos) {
        size_t cut = text.find(" (");
        text = cut == std::string::npos ? "" : text.substr(0, cut);
    }
    return text;
}

// A rule's change of a process's priority, counted when the system made it.
void changePriority(const ProcessIdentity& who, const char* priority, RemedyCounters& counters) {
    if (PActionOnProcess("priority", who, priority))
        ++counters.rulePriorityChanges;
}

bool has(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

} // namespace

void Watcher::runPriorityRules(const CycleChoices& choices, float cpu, uint32_t ruleFlags) {
    PSysProbe& probe = *probe_;
    probe.update();
    const std::string high = chosenProgram(choices.highApp, choices.raiseHighApp);
    const std::string low = chosenProgram(choices.lowApp, choices.lowerLowApp);
    const int limit = StrToIntDef(choices.cpuLimit, 100);
    DesktopWindows* desktop = platform().desktopWindows.get();

    for (const auto& child : probe.getRoot()->children) {
        if (child->type != P_PROCESS)
            continue;
        const auto& p = static_cast<const PProcess&>(*child);
        const int32_t id = p.id;
        if (hiddenFor_ != low)
            showHiddenWindows();
        // A process the last update found gone keeps its node for one update: its id may
        // already belong to another program.
        if (p.state == P_GONE)
            continue;
        const ProcessIdentity who = p.identity();
        if (probe.isSessionProtected(id))
            continue;
        const std::string path = lowerCase(p.path);
        const std::string band = PriorityName(p.basePriority);
        // The desktop's own processes are never lowered by the program rules; only the
        // system-task rule below moves them.
        const bool systemTask = has(run().SystemTasks, ("," + path + ",").c_str());
        bool matched = false;
        if (choices.raiseHighApp && path == lowerCase(trimBlanks(high))) {
            if (!has(band, "High"))
                changePriority(who, "high", counters_);
            matched = true;
        } else if (choices.lowerLowApp && path == lowerCase(trimBlanks(low)) && !systemTask) {
            if (!has(band, "Low"))
                changePriority(who, "low", counters_);
            for (const auto& w : p.children)
                if (w->type == P_WINDOW && static_cast<const PWindow&>(*w).visible) {
                    if (desktop)
                        desktop->ShowWindow(uint64_t(uint32_t(w->id)), SW_HIDE);
                    hiddenWindows_.push_back(uint32_t(w->id));
                    hiddenFor_ = low;
                }
            matched = true;
        } else if ((ruleFlags & (RuleLowApp | RuleHighApp)) && !systemTask) {
            if (!has(band, "Normal"))
                changePriority(who, "normal", counters_);
        }
        if (choices.crashRecovery && !newTasks_.KnownProcesses[id]) {
            newTasks_.KnownProcesses[id] = true;
            newTasks_.NewTaskNames.push_back(p.path);
            newTasks_.NewTaskIds.push_back(id);
            newTasks_.NewTaskStarts.push_back(p.startSecsSinceBoot);
        }
        if (systemTask) {
            if (choices.prioritizeSystem && float(limit) <= cpu && !has(band, "High"))
                changePriority(who, "high", counters_);
            else if (!has(band, "Normal") && float(limit) > cpu && !matched)
                changePriority(who, "normal", counters_);
        }
    }
    forgetGoneProcesses();
}

void Watcher::showHiddenWindows() {
    DesktopWindows* desktop = platform().desktopWindows.get();
    while (!hiddenWindows_.empty()) {
        if (desktop)
            desktop->ShowWindow(hiddenWindows_.back(), SW_SHOW);
        hiddenWindows_.pop_back();
    }
}

void Watcher::forgetGoneProcesses() {
    // Shells and builds start thousands of short processes an hour: keep only the marks and
    // new-task records of processes that are still there (with the same path and start time,
    // for a record). The running processes by pid, pointing at their nodes in the tree: one
    // allocation a cycle rather than a map node for each process.
    // While no process has gone since the last look, every mark and record kept then (and
    // every one made since, for a running process) still belongs to a running process.
    NewTaskRecord& r = newTasks_;
    const bool recordsWhole =
        r.NewTaskStarts.size() == r.NewTaskIds.size() && r.NewTaskNames.size() == r.NewTaskIds.size();
    const std::pair<uint64_t, uint64_t> gone{probe_->serial(), probe_->processesGone()};
    if (forgotAtGone_ == gone && recordsWhole)
        return;
    forgotAtGone_ = gone;
    const auto& children = probe_->getRoot()->children;
    std::vector<std::pair<int32_t, const PProcess*>> running;
    running.reserve(children.size());
    for (const auto& child : children)
        if (child->type == P_PROCESS && child->state != P_GONE)
            running.emplace_back(child->id, static_cast<const PProcess*>(child.get()));
    auto byPid = [](const auto& a, const auto& b) { return a.first < b.first; };
    std::stable_sort(running.begin(), running.end(), byPid);
    // Of two nodes with one pid, the later one in the tree (the newer process) answers.
    auto find = [&](int32_t pid) -> const PProcess* {
        auto it = std::upper_bound(running.begin(), running.end(),
                                   std::make_pair(pid, static_cast<const PProcess*>(nullptr)), byPid);
        return it != running.begin() && (it - 1)->first == pid ? (it - 1)->second : nullptr;
    };
    std::erase_if(r.KnownProcesses, [&](const auto& mark) { return !find(mark.first); });
    r.NewTaskStarts.resize(r.NewTaskIds.size()); // a record made without start times matches nothing
    size_t kept = 0;
    for (size_t i = 0; i < r.NewTaskIds.size() && i < r.NewTaskNames.size(); ++i) {
        const PProcess* p = find(r.NewTaskIds[i]);
        if (p && p->path == r.NewTaskNames[i] && p->startSecsSinceBoot == r.NewTaskStarts[i]) {
            r.NewTaskIds[kept] = r.NewTaskIds[i];
            r.NewTaskNames[kept] = r.NewTaskNames[i];
            r.NewTaskStarts[kept] = r.NewTaskStarts[i];
            ++kept;
        }
    }
    r.NewTaskIds.resize(kept);
    r.NewTaskNames.resize(kept);
    r.NewTaskStarts.resize(kept);
}
