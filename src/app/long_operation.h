#pragma once
#include <functional>
#include <string>

#include "progress/progress_report.h"

class TMainForm;

// How one long operation uses the shared progress dialog.
struct LongOperation {
    std::string title;
    // Started by the program itself in the background (automatic RAM recovery): the dialog stays
    // hidden and the update cycle keeps running.
    bool quiet = false;
    // An operation whose outcome shows elsewhere (the disk test raises the Disk page's peaks):
    // when body returns no lines, no "Results" are written and the button keeps "Cancel".
    bool resultsOnlyWhenAny = false;
};

// Runs body on the main window's progress dialog by the protocol every long operation shares:
// the busy guard, the update cycle stopped, the dialog shown with "Cancel" and the title, the
// steps body reports, "Results" with the lines body returns, "Close", the closing wait of about
// 3 s (ended by the button), then the dialog hidden, the update cycle started again and busy
// cleared. An exception from body still hides the dialog, restarts the cycle and clears busy,
// and is then shown to the user. Returns false, doing nothing, when busy was already set. body
// starts its report with status(). While it runs, form.operationRunning() says so.
bool runLongOperation(TMainForm& form, bool& busy, const LongOperation& op,
                      const std::function<ResultLines(ProgressReport&)>& body);
