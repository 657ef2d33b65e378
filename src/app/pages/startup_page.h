#pragma once
#include <QIcon>
#include <QTreeWidget>
#include <cstdint>
#include <vector>

#include "app/pages/page.h"
#include "startup/startup_list.h"

class QLabel;
class TImgButton;

// The list of autostart entries: each row's picture tells whether its entry is switched on.
class TStartupAppsList : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;
    // Where a row's switch picture is drawn, in the list's viewport (the entry's icon follows it).
    QRect pictureRect(QTreeWidgetItem* row);
};

// The Startup page: the recent start-up times, the autostart list with its pictures that switch
// entries off and on, the selected program's name and description, and the startup optimizer.
class TStartupPage : public TPage {
public:
    using TPage::TPage;
    void build(PageBuilder& b) override;
    void selected() override { showStartupPage(); }
    // Fills both lists afresh: the log's newest start-ups, then a probe update and every
    // autostart entry but the program's own, with its processor time at the last start-up.
    void showStartupPage();

    // A mouse button pressed over the autostart list at pos (viewport coordinates): on a row's
    // picture its entry is switched off or on; the picture then shows what the system holds.
    void startup_appsMouseDown(const QPoint& pos);
    // The selected row's program: its name and description from the process database.
    void startup_appsClick();
    // The startup optimizer on the progress dialog.
    void OptStartupClick();
    // Each row's picture from its entry's state in the probe tree; rows whose entry is gone keep
    // theirs.
    void refreshPictures();

    // A row's picture: 2 switched on, 1 switched off; and its entry's id.
    static int picture(const QTreeWidgetItem* row);
    static int32_t entryId(const QTreeWidgetItem* row);

    QLabel* titl1 = nullptr; // the log's header panel
    QTreeWidget* startup_log = nullptr;
    QLabel* titl2 = nullptr; // the autostart list's header panel
    TStartupAppsList* startup_apps = nullptr;
    QLabel* app_name = nullptr;
    QLabel* app_desc = nullptr;
    TImgButton* OptStartup = nullptr;

    // The header panel and the time column: over the whole list, and beside the scroll bar that
    // more than RowsShown rows bring.
    static constexpr int TitleWidth = 456;
    static constexpr int NarrowTitleWidth = 439;
    static constexpr int TimeWidth = 154;
    static constexpr int NarrowTimeWidth = 138;
    static constexpr int RowsShown = 7;
    static constexpr int LogRows = 5;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setPicture(QTreeWidgetItem* row, int picture);
    // Switches a row's entry on or off and shows what the system then holds.
    void switchRow(QTreeWidgetItem* row);
    bool optimizing_ = false; // the optimizer's busy flag
    // The entries the list shows, in its order, each switched on or off as last seen.
    std::vector<StartupRow> rows_;
    QIcon onIcon_, offIcon_;
};
