#pragma once
#include <cstdint>

#include "app/pages/page.h"
#include "protection/spyware.h"

class QLabel;
class QTreeWidget;
class TImgButton;

// The Spywares and Adwares page: the scanner's findings, the selected finding's name and
// description, and the stop list the removal fills (kept in spwl.dat).
class TSpywarePage : public TPage {
public:
    using TPage::TPage;
    void build(PageBuilder& b) override;

    void scan_spywareClick();
    void remove_spywareClick();
    void spy_listClick();
    // The update's step: stops every process whose path is on the stop list.
    void StopListedSpyware();
    // Brings the probe up to date for the stop list and the threat watcher when something is to
    // watch and the rules did not update it in this cycle (they run in a cycle when the flags the
    // previous cycle left, ruleFlagsBefore, are set); ruleFlagsNow are this cycle's.
    void refreshProbeForPasses(uint32_t ruleFlagsNow, bool watchingThreats);
    // Reads spwl.dat of the program's folder (when the main window is built).
    void loadStopList();
    std::string stopListPath() const;

    TImgButton* scan_spyware = nullptr;
    TImgButton* remove_spyware = nullptr;
    QLabel* spy_list_title = nullptr;
    QTreeWidget* spy_list = nullptr;
    QLabel* spy_name = nullptr;
    QLabel* spy_desc = nullptr;
    SpywareStopList SpywareStopList_;

    static constexpr int TitleWidth = 456;
    static constexpr int PidWidth = 60;
    static constexpr int NarrowTitleWidth = 440;
    static constexpr int RowsShown = 10;

private:
    bool scanBusy_ = false;
    uint32_t ruleFlagsBefore_ = 0;
    bool removeBusy_ = false;
};
