#include "app/pages/popup_page.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/pages/list_header.h"
#include "app/pages/page_builder.h"
#include "app/ui_support.h"
#include "controls/img_button.h"
#include "cycle/update_cycle.h"
#include "protection/popups.h"
#include "run/run_context.h"
#include "watch/watcher.h"

namespace {

// The log's picture of a blocked pop-up: a small window crossed out.
QIcon blockedPopupIcon() {
    // With a device pixel ratio of 2, the 32 by 32 pixels are painted in coordinates from 0 to 16
    // and stay sharp on high-density screens.
    QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(2);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(Qt::white);
    // The pen is one unit wide and centred on the edge, so the left edge at 1.5 covers 1 to 2 and
    // the right edge at 13.5 covers 13 to 14. The strip below runs from 2 to 13 and fits exactly
    // between them.
    p.drawRect(QRectF(1.5, 2.5, 12, 10));
    p.fillRect(QRectF(2, 3, 11, 2.5), QColor(90, 110, 160));
    p.setPen(QPen(QColor(200, 30, 30), 1.6));
    p.drawLine(QPointF(4, 6), QPointF(11, 12));
    p.drawLine(QPointF(11, 6), QPointF(4, 12));
    // The painter must let go of the image before it is converted.
    p.end();
    return QIcon(QPixmap::fromImage(img));
}

} // namespace

TPopupPage::TPopupPage(TMainForm& form) : TPage(form) {
    run().watcher().openPopupBlocker();
}

TPopupPage::~TPopupPage() {
    if (run().watching())
        run().watcher().closePopupBlocker();
}

PopupBlocker& TPopupPage::blocker() {
    return run().watcher().openPopupBlocker();
}

void TPopupPage::build(PageBuilder& b) {
    block_pops = b.check(setting::block_pops, QT_TRANSLATE_NOOP("Pages", "Enable Popup Blocking"));
    allow_pops = b.check(setting::allow_pops, QT_TRANSLATE_NOOP("Pages", "Allow Selected Popups"));
    b.row({block_pops});
    b.row({allow_pops});

    pops_title = new TListHeader(b.page, "pops_title", TitleWidth,
                                 {{QT_TRANSLATE_NOOP("Columns", "Popup Title"), FirstCaptionX}});
    pops_log = new QTreeWidget(b.page);
    pops_log->setObjectName("pops_log");
    pops_log->setColumnCount(1);
    pops_log->setHeaderLabels(columnCaptions({QT_TRANSLATE_NOOP("Columns", "Popup Title")}));
    pops_log->setColumnWidth(0, TitleWidth);
    // An empty log shows no horizontal scroll bar; a longer title is cut at the list's edge.
    pops_log->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The panel above stands for the header.
    pops_log->setHeaderHidden(true);
    pops_log->setRootIsDecorated(false);
    pops_log->setIndentation(0);
    pops_log->setUniformRowHeights(true);
    pops_log->setSelectionMode(QAbstractItemView::SingleSelection);
    pops_log->setFixedSize(TitleWidth + 4, RowsShown * 17 + 4);
    rowIcon_ = blockedPopupIcon();
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    column->addWidget(pops_title);
    column->addWidget(pops_log);
    b.column->addLayout(column);

    auto* blockedCaption = new QLabel(QCoreApplication::translate("Pages", "Popups Blocked:"), b.page);
    pops_blocked = new QLabel("0", b.page);
    pops_blocked->setObjectName("pops_blocked");
    b.row({blockedCaption, pops_blocked});
    ImgButton1 = b.button("ImgButton1", QT_TRANSLATE_NOOP("Pages", "Allow Selected Popup"));
    ImgButton2 = b.button("ImgButton2", QT_TRANSLATE_NOOP("Pages", "Clear Allowed List"));
    b.row({ImgButton1, ImgButton2});
    connect(ImgButton1, &TImgButton::OnClick, this, [this] { runGuarded([this] { ImgButton1Click(); }); });
    connect(ImgButton2, &TImgButton::OnClick, this, [this] { runGuarded([this] { ImgButton2Click(); }); });

    // The allowed list the user chose in earlier runs.
    blocker().LoadAllowed();
}

void TPopupPage::showBlockedPopups() {
    const PopupBlocker& blocked = blocker();
    if (pops_log->topLevelItemCount() < blocked.BlockedCount()) {
        // The records not yet listed, oldest first, each on top: the newest stands first.
        for (int i = pops_log->topLevelItemCount(); i < blocked.BlockedCount(); ++i) {
            auto* row = new QTreeWidgetItem({QString::fromStdString(blocked.BlockedTitle(i))});
            row->setIcon(0, rowIcon_);
            pops_log->insertTopLevelItem(0, row);
        }
        pops_blocked->setText(QString::number(blocked.BlockedCount()));
    }
    if (pops_log->topLevelItemCount() > RowsShown)
        pops_title->setFixedWidth(NarrowTitleWidth);
}

void TPopupPage::ImgButton1Click() {
    QTreeWidgetItem* selected = pops_log->currentItem();
    if (!selected || !selected->isSelected())
        return;
    const int rows = pops_log->topLevelItemCount();
    blocker().AllowBlockedPopup(rows - pops_log->indexOfTopLevelItem(selected) - 1);
}

void TPopupPage::ImgButton2Click() {
    blocker().ClearAllowedPopups();
}
