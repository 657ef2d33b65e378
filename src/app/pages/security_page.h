#pragma once
#include "app/pages/page.h"
#include "protection/threats.h"
#include "watch/threat_view.h"

#include <functional>

class QCheckBox;
class QLabel;
class QTreeWidget;

// The Security Threats page: the threat pass's two choices, the log of removed threats (newest
// first, for this run only) and the selected entry's name and description. The run's watcher
// runs the pass; the page shows each removal and logs it.
class TSecurityPage : public TPage, public ThreatView {
public:
    using TPage::TPage;
    void build(PageBuilder& b) override;

    // The threat pass waits while another operation has the progress dialog (a quiet RAM
    // recovery whose wait let this cycle run) and stops when the program ends.
    bool threatPassMayRun() override;
    bool endingProgram() override;
    // One threat's removal as a long operation: its report shown while ask_sec is ticked, else
    // quiet.
    ResultLines removeThreat(const std::function<ResultLines(ProgressReport&)>& removal) override;
    // The log's row of a threat the pass dealt with, on top; one still there says why.
    void threatLogged(const SecurityThreat& threat, const ResultLines& results) override;
    void sec_listClick();

    QCheckBox* det_sec = nullptr;
    QCheckBox* ask_sec = nullptr;
    QLabel* sec_title = nullptr;
    QTreeWidget* sec_list = nullptr;
    QLabel* sec_name = nullptr;
    QLabel* sec_desc = nullptr;

    static constexpr int TitleWidth = 456;
    static constexpr int NarrowTitleWidth = 440;
    static constexpr int RowsShown = 10;
};
