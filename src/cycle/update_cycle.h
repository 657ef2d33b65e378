#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "monitors/load_sampler.h"
#include "watch/threat_view.h"

// The user's choices one update cycle works from, made from the settings (cycle/cycle_choices.h).
struct CycleChoices {
    std::string connectionSpeed; // con_speed as typed
    int connectionUnit = 0;      // con_speed_unit: 0 Kbps, 1 Mbps
    bool showTray = true;
    bool drawTrayStats = true;
    // "Logarithmic Scale" of the CPU, memory, network and disk pages, for the tray's bars.
    std::array<bool, 4> logScales{};
    // The disk maxima as typed: read, write, total (max_r, max_w, max_rw).
    std::array<std::string, 3> diskMaxima;
    // The priority rules and crash recovery, each a bit of the rule flags.
    bool raiseHighApp = false;     // c_high_app
    bool prioritizeSystem = false; // c_pri_system
    bool crashRecovery = false;    // crash_recovery
    bool lowerLowApp = false;      // c_low_app
    std::string highApp, lowApp;   // the rule lists' texts
    std::string cpuLimit;
    bool freeRamAutomatically = false;
    std::string ramLimit;
    bool ramLimitEditing = false; // the box has the keyboard focus
    bool alertPageFile = false;
    std::string pageLimit;
    bool pageLimitEditing = false;
    bool blockPopups = false;
    bool allowPopups = false;
    bool detectThreats = false; // det_sec
};

// The rule flags: which rules the next cycle runs.
enum RuleFlag : uint32_t { RuleHighApp = 1, RuleSystemTasks = 2, RuleCrashRecovery = 4, RuleLowApp = 8 };

// The one-second points of the first graph of each page, and the one-minute points of the
// long-term graphs.
struct SecondPoints {
    float cpu = 0, ram = 0, page = 0, net = 0, diskRead = 0, diskWrite = 0;
};
struct MinutePoints {
    float cpu = 0, net = 0, diskTotal = 0;
};

// What the cycle keeps from one 500 ms cycle to the next.
struct UpdateCycleState {
    Loads smoothed;
    // Whole-percent sums of the cycles since the last point, in the points' order.
    int32_t secondSums[6] = {};
    int secondCount = 0;
    int32_t minuteSums[3] = {};
    int minuteCount = 0;
    SecondPoints lastSecondPoints;
    MinutePoints lastMinutePoints;
    uint32_t ruleFlags = 0;
    uint32_t lastAutoRecovery = 0;
    bool lastAutoRecoveryTaken = false;
    bool autoRecoveryLatch = false;
    bool pageWarningLatch = false;
    // Set while the cycle runs RAM recovery by itself: recovery then stays quiet.
    bool autoRecoveryActive = false;
    double connectionSpeed = 0;  // bits per second, 0 when con_speed is empty
    uint32_t autoRecoveries = 0; // automatic RAM recoveries started in this run
};

// What the window does for the cycle: it gives the user's choices and shows what the cycle and
// the run's watcher did.
class CycleWindow {
public:
    virtual ~CycleWindow() = default;
    virtual CycleChoices readChoices() = 0;
    // Before a step that waits for the user or runs a long operation the window's pending
    // messages run, further cycles among them.
    virtual void letMessagesRun() = 0;
    // A second start asked the program to show itself.
    virtual void showRequested() = 0;
    // The tray's picture, hint and details from the cycle's sample, and its visibility.
    virtual void refreshTray(const CycleChoices& choices) = 0;
    // The disk maxima boxes show these texts.
    virtual void showDiskMaxima(const std::array<std::string, 3>& shown) = 0;
    virtual void addSecondPoints(const SecondPoints& points) = 0;
    virtual void addMinutePoints(const MinutePoints& points) = 0;
    virtual void recoverRamAutomatically() = 0;
    virtual void warnPageFile(const std::string& warning) = 0;
    // The pop-up blocker examined the windows: its log shows the pop-ups it blocked.
    virtual void showBlockedPopups() = 0;
    // Where the threat pass shows each removal and logs each threat.
    virtual ThreatView& threatView() = 0;
};

// The 500 ms update cycle: show requests, sampling, smoothing, graph points, and the automatic
// rules and passes, which the run's watcher runs.
class UpdateCycle {
public:
    explicit UpdateCycle(CycleWindow& window) : window_(window) {}
    // One cycle. A step that lets messages run may run further cycles inside this one; its latch
    // keeps them from repeating it, and the choices are read again after it.
    void tick();

    UpdateCycleState state;
    const Loads& loads() const { return state.smoothed; }
    // The figures of the latest cycle; the memory figures taken again after an automatic RAM
    // recovery.
    const CycleSample& sample() const { return sample_; }

private:
    void answerShowRequest();
    Loads sample(const CycleChoices& choices);
    void showDiskMaxima(const CycleChoices& choices);
    void addGraphPoints(const Loads& values);
    void runRules(const CycleChoices& choices);
    // Each tells whether it let messages run.
    bool recoverRamWhenFull(const CycleChoices& choices);
    bool warnWhenPageFileFull(const CycleChoices& choices);

    CycleWindow& window_;
    CycleSample sample_;
};

// The connection speed in bits per second from the con_speed text and the unit index
// (0 Kbps, 1 Mbps); 0 when the text is empty.
double connectionSpeed(const std::string& conSpeedText, int unitIndex);
// The text a disk maximum box shows after the typed number (whole MB/s) has raised the peak
// with that kind's peak of disks: the peak in whole MB/s.
std::string diskMaximumShown(const std::string& typed, DiskSamplers& disks, DiskKind kind);
