/*
 * Lays out the Internet page and runs its two optimizers and its speed test. A button click goes
 * through runGuarded to a handler, which gives runLongOperation its own busy flag and a lambda
 * that does the work and returns the result lines. Whether settings are optimized is asked afresh
 * through optimizerIsOptimized, as the page keeps no copy of that state. A successful speed test
 * may also fill in the connection settings. Second points feed one graph and minute points the
 * other.
 */
#include "app/pages/internet_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>

#include "app/graph_links.h"
#include "app/long_operation.h"
#include "app/main_form.h"
#include "app/pages/page_builder.h"
#include "app/product_links.h"
#include "app/ui_support.h"
#include "benchmarks/internet_speed.h"
#include "controls/img_button.h"
#include "cycle/update_cycle.h"
#include "monitors/net_info.h"
#include "monitors/os_name.h"
#include "optimizers/optimizer.h"
#include "optimizers/optimizer_inputs.h"
#include "platform/app_dir.h"
#include "run/run_context.h"

namespace {

void setCaption(TImgButton* button, const OptimizerDescriptor& d, bool optimized) {
    // The caption is only shown: whether the settings are optimized is asked of the optimizer.
    button->setCaption(QCoreApplication::translate("Pages", optimizerCaption(d, optimized).c_str()));
}

// The lambda captures the parameters by reference, so it must finish before this function returns.
// The busy flag belongs to the page, one for each optimizer, so this test holds back a second run
// of the same optimizer only.
void runOptimizerOn(TMainForm& form, bool& busy, const OptimizerDescriptor& d, TImgButton* button) {
    if (busy)
        return; // the title below must not change while a run of this optimizer goes on
    runLongOperation(form, busy, {optimizerTitle(d, run().AppDir)}, [&](ProgressReport& report) {
        // Passed to RunOptimizer as its last argument and read afterwards for the caption, which
        // so follows this run without asking optimizerIsOptimized again.
        bool optimized = false;
        ResultLines lines =
            RunOptimizer(d, optimizerInputs(form.settings(), run().AppDir, GetOsName()), report, optimized);
        setCaption(button, d, optimized);
        return lines;
    });
}

} // namespace

void TInternetPage::opt_tcpipClick() {
    runOptimizerOn(form, optTcpipBusy_, InternetOptimizer, opt_tcpip);
}

void TInternetPage::opt_httpClick() {
    runOptimizerOn(form, optHttpBusy_, BrowserOptimizer, opt_http);
}

void TInternetPage::NetSpeedTestClick() {
    if (speedTestBusy_)
        return;
    // Despite its name this holds run().CacheDir; it is the optimizers that are given
    // run().AppDir.
    const std::string appDir = run().CacheDir;
    const SpeedTestLinks links =
        readSpeedTestLinks(productWebHost(), run().ConfigDir, findDeliveredFile("links.ini"));
    runLongOperation(
        form, speedTestBusy_, {QT_TRANSLATE_NOOP("Operations", "Detecting Internet Speed"), false, true},
        [&](ProgressReport& report) -> ResultLines {
            SpeedTestOutcome outcome = runSpeedTest(report, run().samplers.network, links, appDir);
            if (outcome.end == SpeedTestEnd::Cancelled)
                return {}; // nothing changes and the dialog closes at once
            // A failed test measured nothing: the speed, unit and type the person
            // entered stay as they are.
            if (outcome.end == SpeedTestEnd::Failed)
                return {
                    {QCoreApplication::translate("Operations", "Unable to Connect to Server").toStdString(),
                     3}};
            // Reached only when the test neither failed nor was cancelled. f.fill decides whether
            // the three connection settings are replaced; the label and the result line get
            // f.shown either way.
            Settings& s = form.settings();
            SpeedFigures f = speedFigures(double(outcome.bitsPerSecond), DescribeNetworkConnection(),
                                          s.text(setting::con_speed));
            if (f.fill) {
                s.setText(setting::con_speed, f.conSpeed);
                s.setList(setting::con_speed_unit, f.unit, {});
                s.setList(setting::con_type, f.type, {});
            }
            a_con_speed->setText(QString::fromStdString(f.shown));
            return {{QCoreApplication::translate("Operations", "Current Bandwidth: %1")
                         .arg(QString::fromStdString(f.shown))
                         .toStdString(),
                     3}};
        });
}

// build gives both buttons their "Optimize ..." captions whatever the state, so this must run
// before the buttons can be relied on to show it.
void TInternetPage::showOptimizerCaptions() {
    setCaption(opt_tcpip, InternetOptimizer, optimizerIsOptimized(InternetOptimizer, run().AppDir));
    setCaption(opt_http, BrowserOptimizer, optimizerIsOptimized(BrowserOptimizer, run().AppDir));
}

// An optimizer's marker file, not its button's caption, tells what its next run does.
bool TInternetPage::offersRestore() const {
    return optimizerIsOptimized(InternetOptimizer, run().AppDir) ||
           optimizerIsOptimized(BrowserOptimizer, run().AppDir);
}

void TInternetPage::restoreOptimizedSettings() {
    // A click on settings that are not optimized would optimize them, hence the test before each.
    // With only the browser optimized, the first test is false and opt_httpClick alone runs. If
    // that optimizer is busy, its click returns at once and restores nothing.
    if (optimizerIsOptimized(InternetOptimizer, run().AppDir))
        opt_tcpipClick();
    if (optimizerIsOptimized(BrowserOptimizer, run().AppDir))
        opt_httpClick();
}

// b.graph puts a graph into the column at once, while the other controls are placed only by the
// row calls, so both graphs stand above the rows.
void TInternetPage::build(PageBuilder& b) {
    const TScale lin = TScale::Linear;
    net_graph = b.graph(newMainGraph("net_graph", 137, {0, 80, 192}, lin, 60, false, 0));
    net_graph2 = b.graph(newMainGraph("net_graph2", 57, {0, 80, 192}, lin, 200, false, 0));
    con_speed = b.edit(setting::con_speed, 80);
    con_type = b.list(setting::con_type);
    con_speed_unit = b.list(setting::con_speed_unit);
    log_scale_net = b.check(setting::log_scale_net, QT_TRANSLATE_NOOP("Pages", "Logarithmic Scale"));
    // The optimizers' captions name their state for the eye only: the Overview and the restore
    // read the state from the optimizers themselves.
    opt_tcpip = b.button("opt_tcpip", QT_TRANSLATE_NOOP("Pages", "Optimize Internet Settings"));
    opt_http = b.button("opt_http", QT_TRANSLATE_NOOP("Pages", "Optimize Browser Settings"));
    NetSpeedTest = b.button("NetSpeedTest", QT_TRANSLATE_NOOP("Pages", "Detect Internet Speed"));
    a_con_speed = new QLabel(QCoreApplication::translate("Pages", "N/A"), b.page);
    a_con_speed->setObjectName("a_con_speed");
    // Wide enough for the longer "Restore ..." captions.
    for (TImgButton* button : {opt_tcpip, opt_http})
        button->setFixedWidth(190);
    b.row({new QLabel(QCoreApplication::translate("Pages", "Connection Type:"), b.page), con_type});
    b.row({new QLabel(QCoreApplication::translate("Pages", "Connection Speed:"), b.page), con_speed,
           con_speed_unit});
    b.row({new QLabel(QCoreApplication::translate("Pages", "Actual Internet Speed:"), b.page), a_con_speed,
           NetSpeedTest});
    b.row({opt_tcpip, opt_http});
    b.row({log_scale_net});
    connect(opt_tcpip, &TImgButton::OnClick, this, [this] { runGuarded([this] { opt_tcpipClick(); }); });
    connect(opt_http, &TImgButton::OnClick, this, [this] { runGuarded([this] { opt_httpClick(); }); });
    connect(NetSpeedTest, &TImgButton::OnClick, this,
            [this] { runGuarded([this] { NetSpeedTestClick(); }); });
    // toggled fires only on a change, and the box was bound to its setting before this connection,
    // so the handler is called once by hand to give the graphs their first scale.
    connect(log_scale_net, &QCheckBox::toggled, this, &TInternetPage::log_scale_netClick);
    log_scale_netClick();
}

void TInternetPage::log_scale_netClick() {
    applyScale(log_scale_net, {net_graph, net_graph2});
}

void TInternetPage::addSecondPoints(const SecondPoints& p) {
    net_graph->Add(p.net);
}
void TInternetPage::addMinutePoints(const MinutePoints& p) {
    net_graph2->Add(p.net);
}
