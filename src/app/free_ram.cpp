/*
 * Runs the RAM recovery as a long operation, in its deep form only when the DeepFreeRam button
 * sent the click; a null sender means the ordinary form.
 */
#include <QPushButton>

#include "app/globals.h"
#include "app/long_operation.h"
#include "app/main_form.h"
#include "app/own_priority.h"
#include "optimizers/ram_recovery.h"
#include "platform/processes.h"

void TMainForm::FreeRAMClick(QObject* Sender) {
    const bool deep = Sender && Sender == DeepFreeRam;
    // The system's own paging must not be starved by the program while it claims memory.
    bool lowered = false;
    bool ran = runLongOperation(*this, ramRecoveryBusy_, {"Automatic RAM Recovery", AutoRecoveryActive},
                                [&](ProgressReport& report) {
                                    setOwnPriority(NORMAL_PRIORITY_CLASS);
                                    lowered = true;
                                    return recoverRam(report, deep);
                                });
    // Raised again only if the job really lowered it, so an operation that did not run leaves the
    // priority alone.
    if (ran && lowered)
        setOwnPriority(HIGH_PRIORITY_CLASS);
}
