#pragma once
#include <memory>

class Platform;

// This machine's services installed for the rest of a mode, with the run context of the
// program's folder started when the mode needs one; both are taken down again at its end.
class LinuxRun {
public:
    enum Needs { ServicesOnly, ServicesAndRunContext };
    explicit LinuxRun(Needs needs);
    ~LinuxRun();
    LinuxRun(const LinuxRun&) = delete;
    LinuxRun& operator=(const LinuxRun&) = delete;

private:
    std::unique_ptr<Platform> platform_;
    bool runStarted_ = false;
};
