#pragma once
#include <QIcon>
#include <memory>

#include "app/pages/page.h"

class QCheckBox;
class QLabel;
class QTreeWidget;
class TImgButton;
class PopupBlocker;

// The Popup Blocker page: its choices, the log of blocked pop-ups (newest first) and the allowed
// list's buttons. The run's watcher owns the blocker and runs it; the page puts it in service
// when it is built (the allowed list is read) and out of service when it goes with the window at
// the end of the program (the list is written and the hidden pop-ups are shown again).
class TPopupPage : public TPage {
public:
    explicit TPopupPage(TMainForm& form);
    ~TPopupPage() override;
    void build(PageBuilder& b) override;

    // After the blocker's pass: the log gains the pop-ups it blocked since, newest on top.
    void showBlockedPopups();
    // "Allow Selected Popup": the blocked pop-up the selected row shows joins the allowed list.
    void ImgButton1Click();
    // "Clear Allowed List".
    void ImgButton2Click();

    PopupBlocker& blocker();

    QCheckBox* block_pops = nullptr;
    QCheckBox* allow_pops = nullptr;
    QLabel* pops_title = nullptr; // the list's header panel
    QTreeWidget* pops_log = nullptr;
    QLabel* pops_blocked = nullptr;
    TImgButton* ImgButton1 = nullptr;
    TImgButton* ImgButton2 = nullptr;

    // The header panel's widths: over the whole list, and beside the scroll bar that more than
    // RowsShown rows bring.
    static constexpr int TitleWidth = 456;
    static constexpr int NarrowTitleWidth = 440;
    static constexpr int RowsShown = 11;

private:
    QIcon rowIcon_; // the picture of each row
};
