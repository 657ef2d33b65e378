// The Internet page's two optimizers: "Optimize Internet Settings" (the TCP/IP stack) and
// "Optimize Browser Settings" (the browser's connections per server). Each button optimizes,
// or restores when its marker file says the settings are optimized, on the progress dialog.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "app/globals.h"
#include "app/graph_links.h"
#include "app/long_operation.h"
#include "app/main_form.h"
#include "app/pages/page_builder.h"
#include "app/ui_support.h"
#include "controls/img_button.h"
#include "monitors/os_name.h"
#include "optimizers/optimizer.h"

namespace {

// The connection as the Internet page shows it: type, speed and unit.
OptimizerInputs pageInputs(TMainForm& f) {
    OptimizerInputs in;
    in.appDir = AppDir;
    in.osName = GetOsName();
    in.connectionType = f.con_type->currentIndex();
    in.connectionText =
        (f.con_type->currentText() + " " + f.con_speed->text() + " " + f.con_speed_unit->currentText())
            .toStdString();
    return in;
}

void setCaption(TImgButton* button, const OptimizerDescriptor& d, bool optimized) {
    button->setCaption(QString::fromStdString(optimizerCaption(d, optimized)));
}

void runOptimizerOn(TMainForm& form, bool& busy, const OptimizerDescriptor& d, TImgButton* button) {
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
    if (opt_tcpip->Caption().contains("Restore"))
        opt_tcpipClick();
    if (opt_http->Caption().contains("Restore"))
        opt_httpClick();
}

void TMainForm::buildInternetPage(PageBuilder& b) {
    const TScale lin = TScale::Linear;
    net_graph = b.graph(newMainGraph("net_graph", 137, {0, 80, 192}, lin, 60, false, 0));
    net_graph2 = b.graph(newMainGraph("net_graph2", 57, {0, 80, 192}, lin, 200, false, 0));
    con_speed = b.edit("con_speed", "", 80);
    con_type = b.list("con_type", {"Modem", "Cable/DSL", "LAN/Fiber"}, false, true);
    con_speed_unit = b.list("con_speed_unit", {"Kbps", "Mbps"}, false, true);
    log_scale_net = b.check("log_scale_net", "Logarithmic Scale", false);
    opt_tcpip = b.button("opt_tcpip", "Optimize Internet Settings");
    opt_http = b.button("opt_http", "Optimize Browser Settings");
    // Wide enough for the longer "Restore ..." captions.
    for (TImgButton* button : {opt_tcpip, opt_http})
        button->setFixedWidth(190);
    b.row({new QLabel("Connection Type:", b.page), con_type});
    b.row({new QLabel("Connection Speed:", b.page), con_speed, con_speed_unit});
    b.row({opt_tcpip, opt_http});
    b.row({log_scale_net});
    connect(opt_tcpip, &TImgButton::OnClick, this, [this] { runGuarded([this] { opt_tcpipClick(); }); });
    connect(opt_http, &TImgButton::OnClick, this, [this] { runGuarded([this] { opt_httpClick(); }); });
}
