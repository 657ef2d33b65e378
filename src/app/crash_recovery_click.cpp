/*
 * Turns the main window's crash recovery choices into a CrashRecoveryInput and runs
 * recoverFromCrash as a long operation.
 */
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QSystemTrayIcon>

#include "app/globals.h"
#include "app/long_operation.h"
#include "app/main_form.h"
#include "monitors/mem_info.h"
#include "monitors/sys_info.h"
#include "optimizers/crash_recovery.h"

void TMainForm::run_crash_recoveryClick() {
    // Read before the recovery starts, since showTray itself changes the visibility later on.
    const bool trayShown = TrayIcon && TrayIcon->isVisible();
    CrashRecoveryInput in;
    in.terminateSuspicious = crash_recovery->isChecked();
    in.restartShell = restart_shell->isChecked();
    in.ownName = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString();
    in.systemTasks = SystemTasks;
    in.newTaskIds = &NewTaskIds;
    in.newTaskNames = &NewTaskNames;
    in.cpuLoad = [] { return GetCpuLoad(); };
    in.memoryLoad = [] { return GetMemoryLoad(); };
    // The icon comes back only if it was there: the shell restart must not show a hidden one.
    in.showTray = [this, trayShown](bool on) {
        if (TrayIcon && trayShown)
            TrayIcon->setVisible(on);
    };
    // The job holds the local input by reference, so it must be over before this function returns.
    // The two new-task lists inside it are pointers to the shared ones.
    runLongOperation(*this, crashRecoveryBusy_, {"Automatic Crash Recovery"},
                     [&in](ProgressReport& report) { return recoverFromCrash(report, in); });
}
