// The window's side of the update cycle: the choices it reads from the controls and what it
// shows of each cycle.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSystemTrayIcon>

#include "app/main_form.h"
#include "app/pages/popup_page.h"
#include "app/pages/security_page.h"
#include "app/pages/spyware_page.h"
#include "app/tray/tray_info.h"
#include "app/tray/tray_refresh.h"
#include "app/ui_support.h"
#include "app/windows/options_form.h"
#include "probe/psys_probe.h"

void TMainForm::UpdateTimerTimer() {
    cycle_.tick();
    serveMetrics();
}

// The endpoint follows the Options window's choice; the note beside it says where it serves or
// why it cannot, and keeps saying so until the choice changes.
void TMainForm::serveMetrics() {
    if (!OptionsForm)
        return;
    metrics_.choose(OptionsForm->metrics_serve->isChecked(), OptionsForm->metrics_port->text().toStdString());
    const QString note = QString::fromStdString(metrics_.status());
    if (OptionsForm->metrics_note->text() != note)
        OptionsForm->metrics_note->setText(note);
    metrics_.cycleDone(cycle_.sample(), sysProbe.get());
}

CycleChoices TMainForm::readChoices() {
    CycleChoices c;
    c.showTray = OptionsForm && OptionsForm->show_tray->isChecked();
    c.drawTrayStats = !OptionsForm || OptionsForm->draw_tray_stats->isChecked();
    for (const auto& page : pages_)
        page->readChoices(c);
    return c;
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

void TMainForm::showDiskMaxima(const std::array<std::string, 3>& shown) {
    for (const auto& page : pages_)
        page->showDiskMaxima(shown);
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

// The pop-up blocker and its log live on the Popup page.
void TMainForm::blockPopups(bool allowSelected) {
    page<TPopupPage>().blockPopups(allowSelected);
}

// Connected by the subsystems that own them; until then they change nothing.
// The spyware stop list and the threat watcher live on their pages.
void TMainForm::stopListedSpyware() {
    auto& spyware = page<TSpywarePage>();
    spyware.refreshProbeForPasses(cycle_.state.ruleFlags, page<TSecurityPage>().det_sec->isChecked());
    spyware.StopListedSpyware();
}
void TMainForm::watchSecurityThreats() {
    page<TSecurityPage>().WatchSecurityThreats();
}
