#pragma once
#include <functional>

#include "progress/progress_report.h"
#include "protection/threats.h"

// What the window does for the watcher's threat pass: it runs each removal as a long operation
// (its progress dialog shown or kept quiet, as the user chose) and logs each threat it was told of.
class ThreatView {
public:
    virtual ~ThreatView() = default;
    // Whether the pass may run now: not while another operation has the progress dialog (a quiet
    // RAM recovery whose wait let this cycle run keeps it), and not once the program ends.
    virtual bool threatPassMayRun() = 0;
    // The end of the program cuts the pass short, as it does every long operation.
    virtual bool endingProgram() = 0;
    // Runs one threat's removal and gives its result lines.
    virtual ResultLines removeThreat(const std::function<ResultLines(ProgressReport&)>& removal) = 0;
    // A threat the pass dealt with, and what its removal reported.
    virtual void threatLogged(const SecurityThreat& threat, const ResultLines& results) = 0;
};
