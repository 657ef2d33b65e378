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
// list's buttons. It owns the blocker, which reads the allowed list when the page is built and
// writes it when the page goes with the window at the end of the program.
class TPopupPage : public TPage {
public:
    explicit TPopupPage(TMainForm& form);
    ~TPopupPage() override;
    void build(PageBuilder& b) override;

    // The update cycle's step while "Enable Popup Blocking" is ticked.
    void blockPopups(bool allowSelected);
    // "Allow Selected Popup": the blocked pop-up the selected row shows joins the allowed list.
    void ImgButton1Click();
    // "Clear Allowed List".
    void ImgButton2Click();

    PopupBlocker& blocker() { return *blocker_; }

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
    std::unique_ptr<PopupBlocker> blocker_;
    QIcon rowIcon_; // the picture of each row
};
