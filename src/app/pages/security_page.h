#pragma once
#include "app/pages/page.h"
#include "protection/threats.h"

class QCheckBox;
class QLabel;
class QTreeWidget;

// The Security Threats page: the watcher's two choices, the log of removed threats (newest
// first, for this run only) and the selected entry's name and description.
class TSecurityPage : public TPage {
public:
    using TPage::TPage;
    void build(PageBuilder& b) override;

    // The update's last step while det_sec is ticked: stops each threat and logs it.
    void WatchSecurityThreats();
    void sec_listClick();

    QCheckBox* det_sec = nullptr;
    QCheckBox* ask_sec = nullptr;
    QLabel* sec_title = nullptr;
    QTreeWidget* sec_list = nullptr;
    QLabel* sec_name = nullptr;
    QLabel* sec_desc = nullptr;
    // Set for the length of one pass: a cycle nested in its waits passes at once.
    bool ThreatPassRunning = false;
    // Each threat is reported and logged once for the life of its process.
    ReportedThreats Reported;

    static constexpr int TitleWidth = 456;
    static constexpr int NarrowTitleWidth = 440;
    static constexpr int RowsShown = 10;
};
