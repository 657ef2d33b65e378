/*
 * Lets a test name pids that cannot be ended. Both ways of ending one return false but still note
 * the attempt in terminated, and other pids go on to SimProcesses.
 */
#pragma once
#include <cstdint>
#include <set>

#include "platform/sim/sim_platform.h"

// Processes whose end this user may not ask for (another account's).
struct RefusingProcesses : SimProcesses {
    bool TerminateProcess(int32_t pid) override {
        if (refused.count(pid)) {
            terminated.push_back(pid);
            return false;
        }
        return SimProcesses::TerminateProcess(pid);
    }
    bool TerminateIdentified(const ProcessIdentity& who) override {
        if (refused.count(who.pid)) {
            terminated.push_back(who.pid);
            return false;
        }
        return SimProcesses::TerminateIdentified(who);
    }
    std::set<int32_t> refused;
};
