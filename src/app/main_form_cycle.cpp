// The window's side of the update cycle: the choices it takes from the settings and what it
// shows of each cycle.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSystemTrayIcon>

#include "app/main_form.h"
#include "app/pages/memory_page.h"
#include "app/pages/popup_page.h"
#include "app/pages/security_page.h"
#include "app/tray/tray_info.h"
#include "app/tray/tray_refresh.h"
#include "app/ui_support.h"
#include "app/windows/options_form.h"
#include "cycle/cycle_choices.h"
#include "run/run_context.h"
#include "watch/watcher.h"

void TMainForm::UpdateTimerTimer() {
    cycle_.tick();
    serveMetrics();
}

// The endpoint follows the Options window's choice; the note beside it says where it serves or
// why it cannot, and keeps saying so until the choice changes.
void TMainForm::serveMetrics() {
    if (!OptionsForm)
        return;
    metrics_.choose(settings_.flag(setting::metrics_serve), settings_.text(setting::metrics_port));
    const QString note = QString::fromStdString(metrics_.status());
    if (OptionsForm->metrics_note->text() != note)
        OptionsForm->metrics_note->setText(note);
    Watcher& watcher = run().watcher();
    metrics_.cycleDone(cycle_.sample(), &watcher.probe(), &watcher.counters());
}

// The settings, and whether the user is typing a limit, which the window alone knows.
CycleChoices TMainForm::readChoices() {
    const auto& memory = page<TMemoryPage>();
    return cycleChoices(settings_, memory.ram_limit->hasFocus(), memory.page_limit->hasFocus());
}

void TMainForm::letMessagesRun() {
    letPendingMessagesRun();
}

void TMainForm::showRequested() {
    showAndRaise();
}

// The tray shows the four loads as bars ("Draw Statistics") or the product icon, with the
// figures as its hint and in the details window.
void TMainForm::refreshTray(const CycleChoices& choices) {
    applyTrayUpdate(TrayBars.refresh(choices.drawTrayStats, trayLoadsFrom(cycle_.loads()), choices.logScales,
                                     trayFiguresOf(cycle_.sample())),
                    TrayIcon, TrayInfo, windowIcon());
    if (TrayIcon->isVisible() != choices.showTray)
        TrayIcon->setVisible(choices.showTray);
}

// The maxima are settings: their boxes show them.
void TMainForm::showDiskMaxima(const std::array<std::string, 3>& shown) {
    const TextKey keys[3] = {setting::max_r, setting::max_w, setting::max_rw};
    for (size_t i = 0; i < 3; ++i)
        settings_.setText(keys[i], shown[i]);
}

// The one-second points go to the first graph of each page, the one-minute points to the
// long-term graphs.
void TMainForm::addSecondPoints(const SecondPoints& points) {
    for (const auto& page : pages_)
        page->addSecondPoints(points);
}

void TMainForm::addMinutePoints(const MinutePoints& points) {
    for (const auto& page : pages_)
        page->addMinutePoints(points);
}

void TMainForm::recoverRamAutomatically() {
    FreeRAMClick();
}

void TMainForm::warnPageFile(const std::string& warning) {
    showModalMessage(warning);
}

// The blocker's log is on the Popup page, the threat log on the Security page.
void TMainForm::showBlockedPopups() {
    page<TPopupPage>().showBlockedPopups();
}

ThreatView& TMainForm::threatView() {
    return page<TSecurityPage>();
}
