// RAM recovery, which the Memory page's buttons, its quick keys, the overview and the update
// cycle's automatic rule all start.
#include "app/long_operation.h"
#include "app/main_form.h"
#include "optimizers/ram_recovery.h"
#include "platform/processes.h"
#include "run/own_priority.h"
#include "run/run_context.h"
#include "watch/watcher.h"

void TMainForm::FreeRAMClick(QObject* Sender) {
    const bool deep = Sender && Sender->objectName() == "DeepFreeRam";
    // The system's own paging must not be starved by the program while it claims memory.
    bool lowered = false;
    bool ran = runLongOperation(
        *this, ramRecoveryBusy_,
        {QT_TRANSLATE_NOOP("Operations", "Automatic RAM Recovery"), cycle_.state.autoRecoveryActive},
        [&](ProgressReport& report) {
            setOwnPriority(NORMAL_PRIORITY_CLASS);
            lowered = true;
            return recoverRam(report, deep, run().watcher().counters());
        });
    if (ran && lowered)
        setOwnPriority(HIGH_PRIORITY_CLASS);
}
