// The Internet page's two optimizers: "Optimize Internet Settings" (the TCP/IP stack) and
// "Optimize Browser Settings" (the browser's connections per server). Each button optimizes,
// or restores when its marker file says the settings are optimized, on the progress dialog.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "app/globals.h"
#include "app/long_operation.h"
#include "app/main_form.h"
#include "monitors/os_name.h"
#include "optimizers/optimizer.h"
#include "app/ui_support.h"

namespace {

// The connection as the Internet page shows it: type, speed and unit.
OptimizerInputs pageInputs(TMainForm& f) {
    OptimizerInputs in;
    in.appDir = AppDir;
    in.osName = GetOsName();
    in.connectionType = f.con_type->currentIndex();
    in.connectionText = (f.con_type->currentText() + " " + f.con_speed->text() + " " +
                         f.con_speed_unit->currentText())
                            .toStdString();
    return in;
}

void setCaption(QPushButton* button, const OptimizerDescriptor& d, bool optimized) {
    button->setText(QString::fromStdString(optimizerCaption(d, optimized)));
}

void runOptimizerOn(TMainForm& form, bool& busy, const OptimizerDescriptor& d, QPushButton* button) {
    if (busy)
        return; // the title below must not change while a run of this optimizer goes on
    runLongOperation(form, busy, {optimizerTitle(d, AppDir)}, [&](ProgressReport& report) {
        bool optimized = false;
        ResultLines lines = RunOptimizer(d, pageInputs(form), report, optimized);
        setCaption(button, d, optimized);
        return lines;
    });
}

} // namespace

void TMainForm::opt_tcpipClick() {
    runOptimizerOn(*this, optTcpipBusy_, InternetOptimizer, opt_tcpip);
}

void TMainForm::opt_httpClick() {
    runOptimizerOn(*this, optHttpBusy_, BrowserOptimizer, opt_http);
}

void TMainForm::showOptimizerCaptions() {
    setCaption(opt_tcpip, InternetOptimizer, optimizerIsOptimized(InternetOptimizer, AppDir));
    setCaption(opt_http, BrowserOptimizer, optimizerIsOptimized(BrowserOptimizer, AppDir));
}

void TMainForm::restoreOptimizedSettings() {
    if (opt_tcpip->text().contains("Restore"))
        opt_tcpipClick();
    if (opt_http->text().contains("Restore"))
        opt_httpClick();
}

void TMainForm::connectOptimizerButtons() {
    connect(opt_tcpip, &QPushButton::clicked, this, [this] { runGuarded([this] { opt_tcpipClick(); }); });
    connect(opt_http, &QPushButton::clicked, this, [this] { runGuarded([this] { opt_httpClick(); }); });
}
