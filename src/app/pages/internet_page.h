#pragma once
#include "app/pages/page.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class TImgButton;
class TLGraph;

// The Internet page: the bandwidth graphs, the connection and the two optimizers:
// "Optimize Internet Settings" (the TCP/IP stack) and "Optimize Browser Settings" (the browser's
// connections per server). Each button optimizes, or restores when its marker file says the
// settings are optimized, on the progress dialog.
class TInternetPage : public TPage {
public:
    using TPage::TPage;
    void build(PageBuilder& b) override;
    void addSecondPoints(const SecondPoints& p) override;
    void addMinutePoints(const MinutePoints& p) override;

    // One run, optimizing or restoring as its marker file says.
    void opt_tcpipClick();
    void opt_httpClick();
    // The buttons' captions from the marker files.
    void showOptimizerCaptions();
    // Restores every optimizer whose next run restores.
    void restoreOptimizedSettings();
    // Whether an optimizer's next run restores.
    bool offersRestore() const;
    void log_scale_netClick();
    // "Detect Internet Speed": measures the download speed from the speed-test server, shows it
    // after "Actual Internet Speed:" and fills in the connection when none was entered. Also the
    // overview's speed test link.
    void NetSpeedTestClick();

    QLineEdit* con_speed = nullptr;
    QComboBox* con_type = nullptr;
    QComboBox* con_speed_unit = nullptr;
    QCheckBox* log_scale_net = nullptr;
    TImgButton* opt_tcpip = nullptr;
    TImgButton* opt_http = nullptr;
    TImgButton* NetSpeedTest = nullptr;
    QLabel* a_con_speed = nullptr;
    TLGraph* net_graph = nullptr;
    TLGraph* net_graph2 = nullptr;

private:
    bool optTcpipBusy_ = false;
    bool optHttpBusy_ = false;
    bool speedTestBusy_ = false;
};
