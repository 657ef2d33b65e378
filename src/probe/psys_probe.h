#pragma once
// The system probe: keeps the tree of nodes in step with the running system. Each update
// destroys what vanished in the previous one, marks everything as not seen, and reads the
// processes (with their CPU use), their windows and the autostart entries again; the states
// then tell what the update did to each node.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/desktop_windows.h"
#include "platform/processes.h"
#include "probe/pautostart.h"
#include "probe/pinfo.h"

class PProbe {
public:
    virtual ~PProbe() = default;
    virtual void update() = 0;
    virtual PComputer* getRoot() = 0;
};

// The best window of a process found in the current update.
struct PNameScore {
    std::string windowTitle;
    int32_t score = 0;
    int32_t windowIndex = 0;
};

class PSysProbe : public PProbe {
public:
    // osKind from the system's product text, cpuCount from the platform.
    PSysProbe();
    void update() override;
    PComputer* getRoot() override { return root.get(); }

    int32_t osKind = 0;
    int32_t cpuCount = 0;
    std::unique_ptr<PComputer> root;
    // The earliest creation time seen after 2000-01-01: an estimate of the system's start.
    double bootTime = 0;
    std::map<int32_t, PNameScore> nameScores;

    // One top-level window, hung under its process and scored as a candidate for its name.
    void PWindowCallback(const WindowInfo& w);
    // Gives each process the title of its best window.
    void nameProcesses();
    // Whether the automatic actions (crash recovery, the rules) must leave a process alone
    // because the session or the system stands on it: PID 1, the program's own ancestors and,
    // when the program runs as the administrator, processes of system accounts (uid 1 to 999)
    // and the system's services - none of which a Windows user could touch either. A service is
    // what systemd keeps under system.slice or init.scope; without systemd's groups to go by, an
    // administrator's process that does not descend from the program's session.
    bool isSessionProtected(int32_t pid) const;
    // How many process nodes the updates so far have found gone (a reused pid's old one too):
    // while it stays the same, every process seen before is still there.
    uint64_t processesGone() const { return processesGone_; }
    // Tells this probe from one made before or after it.
    uint64_t serial() const { return serial_; }

private:
    void buildRoot();
    void sweepAndMark();
    void readProcesses(double now);
    void addProcess(const ProcessEntry& e);
    void sample(PProcess& p, const ProcessEntry& e, double now);
    void readWindows();

    bool updated_ = false;
    uint64_t processesGone_ = 0;
    // The autostart sources as read at the last update.
    AutostartSources autostart_;
    uint64_t serial_;
    // The last snapshot and the one before it (kept for their start times: a pid whose start
    // time changed was reused). Two buffers, swapped, so a steady system allocates nothing.
    std::vector<ProcessEntry> snapshot_;
    std::vector<ProcessEntry> previous_;
    // Positions of snapshot_'s entries (and previous_'s) in pid order: lookups by pid are
    // binary searches. The platform's snapshot usually comes sorted, and then this is 0..n-1.
    std::vector<uint32_t> order_;
    std::vector<uint32_t> previousOrder_;
    static void orderByPid(const std::vector<ProcessEntry>& entries, std::vector<uint32_t>& order);
    static const ProcessEntry* entryOf(const std::vector<ProcessEntry>& entries,
                                       const std::vector<uint32_t>& order, int32_t pid);
    // The last snapshot's entry of pid, or null.
    // The rules ask about one process several times in a row: the last answer is kept until the
    // next snapshot.
    const ProcessEntry* entryOf(int32_t pid) const {
        if (!lastLookup_ || lastLookup_->first != pid)
            lastLookup_.emplace(pid, entryOf(snapshot_, order_, pid));
        return lastLookup_->second;
    }
    mutable std::optional<std::pair<int32_t, const ProcessEntry*>> lastLookup_;

    // This update's process node of each pid, in pid order (a reused pid's new node, once added,
    // is the one found).
    std::vector<std::pair<int32_t, PProcess*>> byPid_;
    std::vector<std::pair<int32_t, PProcess*>> added_; // nodes added during this update
    PProcess* processOf(int32_t pid) const;
    // The program's own pid and parent and whether it runs as the administrator, read with the last
    // snapshot; before the first one they are asked for each time.
    int32_t ownPid_ = 0;
    int32_t ownParent_ = 0;
    bool asAdministrator_ = false;
    bool ownKnown_ = false;
    std::vector<int32_t> ownAncestors_; // the own parent's chain up the last snapshot
    int32_t ownParent() const;

    // As the administrator: where systemd keeps each process, read once for the life of the
    // process (its pid and start time), since the rules ask every half second.
    ServicePlace servicePlace(int32_t pid) const;
    // Whether the process descends from the program's session: from the program's oldest
    // ancestor below PID 1, or from the program itself.
    bool inOwnSession(int32_t pid) const;
    struct Place {
        double startedAt;
        ServicePlace place;
    };
    mutable std::unordered_map<int32_t, Place> places_;
    // This snapshot's answers of inOwnSession by snapshot position: -1 not known yet, else 0 or 1.
    mutable std::vector<int8_t> inSession_;
    mutable int32_t sessionTop_ = -1; // -1: not found yet for this snapshot
};


// Operating-system class of a product text: 6 Linux and XP, 5 2000, 4 NT, 3 ME, 2 98, 1 95, else 0.
int32_t osKindOfProductText(const std::string& product);
// The part of a path after its last backslash or slash.
std::string getfile(const std::string& path);
// CPU time in days, whole days included.
double getProcessCpuTime(const ProcessEntry& e);
// Creation time as local days since 1899-12-30.
double getProcessCreationTime(const ProcessEntry& e);
