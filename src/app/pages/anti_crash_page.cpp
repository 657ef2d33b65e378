#include "app/pages/anti_crash_page.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSystemTrayIcon>

#include "app/long_operation.h"
#include "app/main_form.h"
#include "app/pages/global_keys_note.h"
#include "app/pages/page_builder.h"
#include "app/ui_support.h"
#include "controls/img_button.h"
#include "cycle/update_cycle.h"
#include "monitors/mem_info.h"
#include "monitors/sys_info.h"
#include "run/run_context.h"
#include "watch/watcher.h"

void TAntiCrashPage::run_crash_recoveryClick() {
    QSystemTrayIcon* tray = form.TrayIcon;
    const bool trayShown = tray && tray->isVisible();
    CrashRecoveryInput in;
    in.terminateSuspicious = form.settings().flag(setting::crash_recovery);
    in.restartShell = form.settings().flag(setting::restart_shell);
    in.ownName = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString();
    in.cpuLoad = [] { return run().samplers.cpu.load(); };
    in.memoryLoad = [] { return GetMemoryLoad(); };
    // The icon comes back only if it was there: the shell restart must not show a hidden one.
    in.showTray = [tray, trayShown](bool on) {
        if (tray && trayShown)
            tray->setVisible(on);
    };
    runLongOperation(form, crashRecoveryBusy_, {QT_TRANSLATE_NOOP("Operations", "Automatic Crash Recovery")},
                     [&in](ProgressReport& report) { return run().watcher().recoverFromCrash(report, in); });
}

void TAntiCrashPage::build(PageBuilder& b) {
    crash_recovery =
        b.check(setting::crash_recovery, QT_TRANSLATE_NOOP("Pages", "Terminate Suspicious Tasks"));
    quick_keys = b.check(setting::quick_keys, QT_TRANSLATE_NOOP("Pages", "Enable Crash Recovery Quick Keys"));
    quick = b.edit(setting::quick, 110);
    restart_shell = b.check(setting::restart_shell, QT_TRANSLATE_NOOP("Pages", "Restart Desktop Shell"));
    set_qkeys = b.button("set_qkeys", QT_TRANSLATE_NOOP("Pages", "Set Quick Keys"));
    run_crash_recovery = b.button("run_crash_recovery", QT_TRANSLATE_NOOP("Pages", "Run Crash Recovery"));
    b.row({crash_recovery});
    b.row({quick_keys, quick, set_qkeys});
    // The combination is also the browsers' hard reload: the page says why a tap does nothing.
    auto* holdHint =
        new QLabel(QCoreApplication::translate(
                       "Pages", "Hold the quick keys down for half a second; a short tap does nothing."),
                   b.page);
    holdHint->setObjectName("quick_hold");
    b.row({holdHint});
    if (QLabel* note = globalKeysNote(b.page))
        b.row({note});
    b.row({restart_shell});
    b.row({run_crash_recovery});
    connect(run_crash_recovery, &TImgButton::OnClick, this,
            [this] { runGuarded([this] { run_crash_recoveryClick(); }); });
    TMainForm* f = &form;
    connect(set_qkeys, &TImgButton::OnClick, this, [f] { runGuarded([f] { f->set_qkeysClick(); }); });
}
