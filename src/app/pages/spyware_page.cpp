#include "app/pages/spyware_page.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/long_operation.h"
#include "app/main_form.h"
#include "app/pages/list_header.h"
#include "app/pages/page_builder.h"
#include "app/ui_support.h"
#include "controls/img_button.h"
#include "protection/pdesc.h"
#include "run/run_context.h"
#include "watch/watcher.h"

namespace {

// Where the file name's and the process id's captions start in the header panel.
constexpr qreal NameCaptionX = 113.203125, PidCaptionX = 404.546875;

QTreeWidget* findingsList(QWidget* page, const char* name, const QStringList& columns,
                          const QList<int>& widths, int width, int rows) {
    auto* list = new QTreeWidget(page);
    list->setObjectName(name);
    list->setColumnCount(int(columns.size()));
    list->setHeaderLabels(columns);
    for (int i = 0; i < widths.size(); ++i)
        list->setColumnWidth(i, widths[i]);
    // The panel above stands for the header.
    list->setHeaderHidden(true);
    list->setRootIsDecorated(false);
    list->setIndentation(0);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setFixedSize(width + 4, rows * 17 + 4);
    // The columns fit the list: an empty list shows no horizontal scroll bar.
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return list;
}

} // namespace

void TSpywarePage::build(PageBuilder& b) {
    spy_list_title = new TListHeader(b.page, "spy_list_title", TitleWidth,
                                     {{QT_TRANSLATE_NOOP("Columns", "Executable"), FirstCaptionX},
                                      {QT_TRANSLATE_NOOP("Columns", "Name"), NameCaptionX},
                                      {QT_TRANSLATE_NOOP("Columns", "PID"), PidCaptionX}});
    // The process id tells two rows of one program apart.
    spy_list = findingsList(
        b.page, "spy_list",
        columnCaptions({QT_TRANSLATE_NOOP("Columns", "Executable"), QT_TRANSLATE_NOOP("Columns", "Name"),
                        QT_TRANSLATE_NOOP("Columns", "PID")}),
        {100, TitleWidth - 100 - PidWidth, PidWidth}, TitleWidth, RowsShown + 1);
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    column->addWidget(spy_list_title);
    column->addWidget(spy_list);
    b.column->addLayout(column);
    spy_name = new QLabel(b.page);
    spy_name->setObjectName("spy_name");
    spy_desc = new QLabel(b.page);
    spy_desc->setObjectName("spy_desc");
    spy_desc->setWordWrap(true);
    spy_desc->setFixedWidth(TitleWidth);
    b.row({spy_name});
    b.row({spy_desc});
    scan_spyware = b.button("scan_spyware", QT_TRANSLATE_NOOP("Pages", "Scan System"));
    remove_spyware = b.button("remove_spyware", QT_TRANSLATE_NOOP("Pages", "Remove Spywares"));
    b.row({scan_spyware, remove_spyware});
    connect(scan_spyware, &TImgButton::OnClick, this,
            [this] { runGuarded([this] { scan_spywareClick(); }); });
    connect(remove_spyware, &TImgButton::OnClick, this,
            [this] { runGuarded([this] { remove_spywareClick(); }); });
    connect(spy_list, &QTreeWidget::itemSelectionChanged, this,
            [this] { runGuarded([this] { spy_listClick(); }); });
}

void TSpywarePage::scan_spywareClick() {
    const QIcon icon = spy_list->style()->standardIcon(QStyle::SP_MessageBoxWarning);
    SpywareFindings findings;
    findings.clear = [this] { spy_list->clear(); };
    findings.add = [this, &icon](const std::string& path, int32_t id) {
        auto* row =
            new QTreeWidgetItem({QString::fromStdString(path),
                                 QString::fromStdString(GetProcessFileName(path)), QString::number(id)});
        row->setIcon(0, icon);
        spy_list->addTopLevelItem(row);
        if (spy_list->topLevelItemCount() > RowsShown)
            spy_list_title->setFixedWidth(NarrowTitleWidth);
    };
    findings.count = [this] { return size_t(spy_list->topLevelItemCount()); };
    runLongOperation(
        form, scanBusy_, {QT_TRANSLATE_NOOP("Operations", "Scanning System for Spywares and Adwares")},
        [&findings](ProgressReport& report) { return run().watcher().scanForSpyware(report, findings); });
}

void TSpywarePage::remove_spywareClick() {
    if (spy_list->topLevelItemCount() == 0 || removeBusy_)
        return;
    std::vector<std::string> paths;
    for (int r = 0; r < spy_list->topLevelItemCount(); ++r)
        paths.push_back(spy_list->topLevelItem(r)->text(0).toStdString());
    const bool ran = runLongOperation(form, removeBusy_, {QT_TRANSLATE_NOOP("Operations", "Removing Spywares")}, [&](ProgressReport& report) {
        return run().watcher().removeSpyware(report, paths);
    });
    if (ran)
        spy_list->clear();
}

void TSpywarePage::spy_listClick() {
    QTreeWidgetItem* row = spy_list->currentItem();
    // The signal also arrives when a selection is emptied, and a current row need not be a
    // selected one. In both cases the labels keep their last text.
    if (!row || !row->isSelected())
        return;
    const std::string name = selectedProgramName(row->text(0).toStdString());
    spy_name->setText(QString::fromStdString(GetProcessFileName(name)));
    spy_desc->setText(QString::fromStdString(GetProcessDescription(name)));
}
