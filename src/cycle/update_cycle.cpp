#include "cycle/update_cycle.h"

#include <cmath>

#include "monitors/mem_info.h"
#include "platform/platform.h"
#include "run/run_context.h"
#include "text/numbers.h"
#include "text/text_values.h"
#include "text/translated_text.h"
#include "watch/watcher.h"

double connectionSpeed(const std::string& conSpeedText, int unitIndex) {
    if (conSpeedText.empty())
        return 0;
    double speed = StrToFloatDef(conSpeedText, 0) * 1000 + 1;
    if (unitIndex == 1)
        speed *= 1000;
    return speed;
}

// A larger typed number raises the peak; the box always shows the peak in whole MB/s.
std::string diskMaximumShown(const std::string& typed, DiskSamplers& disks, DiskKind kind) {
    double asked = double(StrToIntDef(typed, 0)) * 1048576.0;
    double peak = disks.raisePeak(kind, asked);
    return std::to_string((long long)std::trunc(peak * 9.5367431640625e-7));
}

void UpdateCycle::tick() {
    CycleChoices choices = window_.readChoices();
    answerShowRequest();
    const Loads values = sample(choices);
    window_.refreshTray(choices);
    showDiskMaxima(choices);
    addGraphPoints(values);
    runRules(choices);
    // Where a step let messages run, the user may have changed the choices meanwhile; otherwise
    // nothing could have, and they are not read again.
    if (recoverRamWhenFull(choices))
        choices = window_.readChoices();
    if (warnWhenPageFileFull(choices))
        choices = window_.readChoices();
    Watcher& watcher = run().watcher();
    if (choices.blockPopups) {
        watcher.blockPopups(choices.allowPopups);
        window_.showBlockedPopups();
    }
    watcher.refreshProbeForPasses(state.ruleFlags, choices.detectThreats);
    watcher.stopListedSpyware();
    if (choices.detectThreats)
        watcher.watchSecurityThreats(window_.threatView());
}

// A second start asks the running program to show itself by holding the show-request mutex.
// The check takes no handle of its own, so it never stands in the second start's way.
void UpdateCycle::answerShowRequest() {
    if (platform().mutexes->IsHeld(ShowRequestMutexName))
        window_.showRequested();
}

// Samples the loads, scales the network rate to the connection, clamps and smooths them; the
// cycle's sample keeps them with the memory figures and the disk peaks.
Loads UpdateCycle::sample(const CycleChoices& choices) {
    state.connectionSpeed = connectionSpeed(choices.connectionSpeed, choices.connectionUnit);
    Samplers& samplers = run().samplers;
    sample_.loads = sampleLoads(samplers, state.connectionSpeed, state.smoothed);
    sample_.taken = true;
    sample_.smoothed = state.smoothed;
    sample_.diskPeaks = samplers.disks.peaks();
    sample_.connectionSpeed = state.connectionSpeed;
    return sample_.loads.values;
}

void UpdateCycle::showDiskMaxima(const CycleChoices& choices) {
    DiskSamplers& disks = run().samplers.disks;
    window_.showDiskMaxima({diskMaximumShown(choices.diskMaxima[0], disks, DiskReadKind),
                            diskMaximumShown(choices.diskMaxima[1], disks, DiskWriteKind),
                            diskMaximumShown(choices.diskMaxima[2], disks, DiskTotalKind)});
    sample_.diskPeaks = disks.peaks();
}

// Whole-percent sums of the clamped samples; every second cycle their average is a point of the
// one-second graphs, every 120th of the one-minute graphs.
void UpdateCycle::addGraphPoints(const Loads& v) {
    UpdateCycleState& s = state;
    const float second[6] = {v.cpu, v.ram, v.page, v.net, v.diskRead, v.diskWrite};
    const float minute[3] = {v.cpu, v.net, v.diskTotal};
    for (int i = 0; i < 6; ++i)
        s.secondSums[i] += truncInt32(second[i]);
    for (int i = 0; i < 3; ++i)
        s.minuteSums[i] += truncInt32(minute[i]);
    if (++s.secondCount == 2) {
        s.secondCount = 0;
        float* points[6] = {&s.lastSecondPoints.cpu,      &s.lastSecondPoints.ram,
                            &s.lastSecondPoints.page,     &s.lastSecondPoints.net,
                            &s.lastSecondPoints.diskRead, &s.lastSecondPoints.diskWrite};
        for (int i = 0; i < 6; ++i) {
            *points[i] = float(s.secondSums[i] / 2);
            s.secondSums[i] = 0;
        }
        window_.addSecondPoints(s.lastSecondPoints);
    }
    if (++s.minuteCount == 120) {
        s.minuteCount = 0;
        float* points[3] = {&s.lastMinutePoints.cpu, &s.lastMinutePoints.net, &s.lastMinutePoints.diskTotal};
        for (int i = 0; i < 3; ++i) {
            *points[i] = float(s.minuteSums[i] / 120);
            s.minuteSums[i] = 0;
        }
        window_.addMinutePoints(s.lastMinutePoints);
    }
}

// The rules run on the flags of the previous cycle, so a rule switched off runs once more.
void UpdateCycle::runRules(const CycleChoices& choices) {
    if (state.ruleFlags != 0)
        run().watcher().runPriorityRules(choices, state.smoothed.cpu, state.ruleFlags);
    state.ruleFlags = (choices.raiseHighApp ? RuleHighApp : 0u) | (choices.lowerLowApp ? RuleLowApp : 0u) |
                      (choices.prioritizeSystem ? RuleSystemTasks : 0u) |
                      (choices.crashRecovery ? RuleCrashRecovery : 0u);
}

// Automatic RAM recovery: at most once a minute, counted from the first cycle, and once per
// excursion above the limit.
bool UpdateCycle::recoverRamWhenFull(const CycleChoices& choices) {
    UpdateCycleState& s = state;
    uint32_t now = platform().clock->GetTickCount();
    if (!s.lastAutoRecoveryTaken) {
        s.lastAutoRecovery = now;
        s.lastAutoRecoveryTaken = true;
    }
    bool recover = uint32_t(now - s.lastAutoRecovery) > 60000u && choices.freeRamAutomatically &&
                   !choices.ramLimitEditing &&
                   StrToIntDef(choices.ramLimit, 100) < int(memoryLoad(sample_.loads.memory));
    if (!recover) {
        s.autoRecoveryLatch = false;
        return false;
    }
    if (s.autoRecoveryLatch)
        return false;
    s.autoRecoveryLatch = true;
    s.autoRecoveryActive = true;
    ++s.autoRecoveries;
    try {
        window_.letMessagesRun();
        window_.recoverRamAutomatically();
    } catch (...) {
        s.autoRecoveryActive = false;
        throw;
    }
    s.autoRecoveryActive = false;
    s.lastAutoRecovery = now;
    // What the recovery freed shows in the rest of the cycle.
    sample_.loads.memory = platform().memory->GlobalMemoryStatus();
    return true;
}

// The page-file warning, once per excursion above the limit.
bool UpdateCycle::warnWhenPageFileFull(const CycleChoices& choices) {
    const int pageLoad = int(pageFileLoad(sample_.loads.memory));
    if (!choices.alertPageFile || choices.pageLimitEditing ||
        StrToIntDef(choices.pageLimit, 100) >= pageLoad) {
        state.pageWarningLatch = false;
        return false;
    }
    if (state.pageWarningLatch)
        return false;
    state.pageWarningLatch = true;
    window_.letMessagesRun();
    window_.warnPageFile(withArgument(translatedText("Messages", "Warning: Page File Usage is %1%"),
                                      std::to_string(pageLoad)));
    return true;
}
