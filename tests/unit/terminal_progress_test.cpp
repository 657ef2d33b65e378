#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "cli/terminal_progress.h"

namespace {

// What a report prints to a terminal for a sequence of calls.
std::string printed(const std::function<void(TerminalProgress&)>& calls) {
    char buffer[1024] = {};
    std::FILE* out = fmemopen(buffer, sizeof buffer - 1, "w");
    TerminalProgress report(out);
    calls(report);
    std::fclose(out);
    return buffer;
}

// A finished step is printed once, as its line last read; a step an error cut short still shows
// before the results, as the dialog keeps its line; one finished before a new report does not.
TEST(TerminalProgress, FinishedStepsOnceAndAStepCutShortBeforeTheResults) {
    const struct {
        const char* what;
        std::function<void(TerminalProgress&)> calls;
        std::string expected;
    } cases[] = {
        {"finished steps",
         [](TerminalProgress& r) {
             r.status("");
             r.beginStep("Testing Write Speed ");
             r.progress("Testing Write Speed 100%");
             r.stepDone();
             r.results({{"Write speed: 12 MB/s"}});
         },
         "Status\nTesting Write Speed 100%\nResults\nWrite speed: 12 MB/s\n"},
        {"cut short",
         [](TerminalProgress& r) {
             r.status("");
             r.beginStep("Connecting to Remote Host");
             r.results({{"Unable to Connect to Server"}});
         },
         "Status\nConnecting to Remote Host\nResults\nUnable to Connect to Server\n"},
        {"cut short after its progress",
         [](TerminalProgress& r) {
             r.status("");
             r.beginStep("Releasing All Pages ");
             r.progress("Releasing All Pages 40%");
             r.results({});
         },
         "Status\nReleasing All Pages 40%\nResults\n"},
        {"a new report",
         [](TerminalProgress& r) {
             r.status("");
             r.beginStep("Gathering Information");
             r.status(" (Pass 2/3)");
             r.results({});
         },
         "Status\nStatus (Pass 2/3)\nResults\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(printed(c.calls), c.expected);
    }
}

} // namespace
