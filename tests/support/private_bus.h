/*
 * Starts a separate dbus-daemon and keeps its address and pid, so a test can use a bus apart from
 * the user's. Check running() before using address().
 */
#pragma once
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/types.h>

// A D-Bus daemon of the test's own, ended with the test.
class PrivateBus {
public:
    PrivateBus() {
        // With --fork the command returns while the daemon lives on. Its output is read as the
        // address first, then the pid.
        FILE* out = ::popen("dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null", "r");
        if (!out)
            return;
        char line[512];
        if (std::fgets(line, sizeof line, out)) {
            address_ = line;
            if (!address_.empty() && address_.back() == '\n')
                address_.pop_back();
        }
        if (std::fgets(line, sizeof line, out))
            pid_ = std::atoi(line);
        ::pclose(out);
    }
    ~PrivateBus() {
        // A pid of 0 would signal the test's own process group.
        if (pid_ > 0)
            ::kill(pid_, SIGTERM);
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;
    const std::string& address() const { return address_; }
    bool running() const { return pid_ > 0 && !address_.empty(); }

private:
    std::string address_;
    pid_t pid_ = 0;
};
