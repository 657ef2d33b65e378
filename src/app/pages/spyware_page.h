#pragma once
#include <cstdint>

#include "app/pages/page.h"
#include "protection/spyware.h"

class QLabel;
class QTreeWidget;
class TImgButton;

// The Spywares and Adwares page: the scanner's findings and the selected finding's name and
// description. The removal fills the run's watcher's stop list (kept in spwl.dat), which the
// watcher's spyware pass works from.
class TSpywarePage : public TPage {
public:
    using TPage::TPage;
    void build(PageBuilder& b) override;

    void scan_spywareClick();
    void remove_spywareClick();
    void spy_listClick();

    TImgButton* scan_spyware = nullptr;
    TImgButton* remove_spyware = nullptr;
    QLabel* spy_list_title = nullptr;
    QTreeWidget* spy_list = nullptr;
    QLabel* spy_name = nullptr;
    QLabel* spy_desc = nullptr;

    static constexpr int TitleWidth = 456;
    static constexpr int PidWidth = 60;
    static constexpr int NarrowTitleWidth = 440;
    static constexpr int RowsShown = 10;

private:
    bool scanBusy_ = false;
    bool removeBusy_ = false;
};
