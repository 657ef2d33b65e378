// The Anti-Crash page: crash recovery, its quick keys and what it does.
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSystemTrayIcon>

#include "app/globals.h"
#include "app/long_operation.h"
#include "app/main_form.h"
#include "app/pages/page_builder.h"
#include "app/ui_support.h"
#include "controls/img_button.h"
#include "monitors/mem_info.h"
#include "monitors/sys_info.h"
#include "optimizers/crash_recovery.h"

void TMainForm::run_crash_recoveryClick() {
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
    runLongOperation(*this, crashRecoveryBusy_, {"Automatic Crash Recovery"},
                     [&in](ProgressReport& report) { return recoverFromCrash(report, in); });
}

void TMainForm::buildAntiCrashPage(PageBuilder& b) {
    crash_recovery = b.check("crash_recovery", "Terminate Suspicious Tasks", true);
    quick_keys = b.check("quick_keys", "Enable Crash Recovery Quick Keys", true);
    quick = b.edit("quick", "CTRL+SHIFT+R", 110);
    restart_shell = b.check("restart_shell", "Restart Desktop Shell", false);
    set_qkeys = b.button("set_qkeys", "Set Quick Keys");
    run_crash_recovery = b.button("run_crash_recovery", "Run Crash Recovery");
    b.row({crash_recovery});
    b.row({quick_keys, quick, set_qkeys});
    // The combination is also the browsers' hard reload: the page says why a tap does nothing.
    auto* holdHint =
        new QLabel("Hold the quick keys down for half a second; a short tap does nothing.", b.page);
    holdHint->setObjectName("quick_hold");
    b.row({holdHint});
    b.row({restart_shell});
    b.row({run_crash_recovery});
    connect(run_crash_recovery, &TImgButton::OnClick, this,
            [this] { runGuarded([this] { run_crash_recoveryClick(); }); });
    connect(set_qkeys, &TImgButton::OnClick, this, [this] { runGuarded([this] { set_qkeysClick(); }); });
}
