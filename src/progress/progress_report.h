#pragma once
#include <string>
#include <vector>

// How a long operation (an optimisation, a recovery, a scan, a benchmark) tells whoever watches
// it how far it has got, and learns that the person wants it to stop. The progress dialog is one
// watcher, a terminal another; the operation does not know which.
class ProgressReport {
public:
    virtual ~ProgressReport() = default;
    // Starts a fresh report under the "Status" heading; suffix follows it on the same line
    // (" (Pass 1/3)") when given.
    virtual void status(const std::string& suffix = "") = 0;
    // A step starts; it stands out until it is done.
    virtual void beginStep(const std::string& text) = 0;
    // The running step's line now reads text (the step with its progress, "... 45%").
    virtual void progress(const std::string& text) = 0;
    // The running step is finished: its line, as it last read, turns plain.
    virtual void stepDone() = 0;
    // Lets the watcher react in the middle of the work: repaint, take a press of Cancel.
    virtual void letMessagesRun() = 0;
    // Whether the person asked the operation to stop.
    virtual bool cancelled() = 0;
};

// The lines an operation reports under "Results", each plain (3) or standing out (2).
struct ResultLine {
    std::string text;
    int font = 3;
};
using ResultLines = std::vector<ResultLine>;
