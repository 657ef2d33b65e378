#pragma once
#include <string>

#include "progress/progress_report.h"

// A report nobody watches: the operation runs to its end and only its result lines count.
struct QuietReport : ProgressReport {
    void status(const std::string&) override {}
    void beginStep(const std::string&) override {}
    void progress(const std::string&) override {}
    void stepDone() override {}
    void letMessagesRun() override {}
    bool cancelled() override { return false; }
};
