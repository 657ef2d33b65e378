#include "app/pages/security_page.h"

#include <QCoreApplication>

#include <algorithm>

#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/long_operation.h"
#include "app/main_form.h"
#include "app/pages/list_header.h"
#include "app/pages/page_builder.h"
#include "app/ui_support.h"
#include "protection/pdesc.h"
#include "protection/spyware.h"
#include "protection/threats.h"

namespace {
// Where the time's caption starts in the header panel, and the name column's width below it.
constexpr qreal TimeCaptionX = 161.28125;
constexpr int NameColumnWidth = 158;
} // namespace

void TSecurityPage::build(PageBuilder& b) {
    det_sec = b.check(setting::det_sec, QT_TRANSLATE_NOOP("Pages", "Detect and Remove Security Threats"));
    ask_sec =
        b.check(setting::ask_sec, QT_TRANSLATE_NOOP("Pages", "Show Popup when Security Threat is Detected"));
    b.row({det_sec});
    b.row({ask_sec});

    sec_title = new TListHeader(b.page, "sec_title", TitleWidth,
                                {{QT_TRANSLATE_NOOP("Columns", "Name"), FirstCaptionX},
                                 {QT_TRANSLATE_NOOP("Columns", "Time"), TimeCaptionX}});
    sec_list = new QTreeWidget(b.page);
    sec_list->setObjectName("sec_list");
    sec_list->setColumnCount(3);
    sec_list->setHeaderLabels(
        columnCaptions({QT_TRANSLATE_NOOP("Columns", "Name"), QT_TRANSLATE_NOOP("Columns", "Time"),
                        QT_TRANSLATE_NOOP("Columns", "Path")}));
    // The time column starts under the panel's time caption and the columns fit the list, so an
    // empty list shows no horizontal scroll bar (wider paths are cut at the list's edge).
    const QString sampleTime = QLocale().toString(QDate(2088, 12, 28), QLocale::ShortFormat) + " " +
                               QLocale().toString(QTime(18, 58, 58), QLocale::LongFormat);
    const int timeWidth = sec_list->fontMetrics().horizontalAdvance(sampleTime) + 12;
    sec_list->setColumnWidth(0, NameColumnWidth);
    sec_list->setColumnWidth(1, timeWidth);
    sec_list->setColumnWidth(2, std::max(0, TitleWidth - NameColumnWidth - timeWidth));
    sec_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sec_list->setHeaderHidden(true);
    sec_list->setRootIsDecorated(false);
    sec_list->setIndentation(0);
    sec_list->setUniformRowHeights(true);
    sec_list->setSelectionMode(QAbstractItemView::SingleSelection);
    sec_list->setFixedSize(TitleWidth + 4, (RowsShown + 1) * 17 + 4);
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    column->addWidget(sec_title);
    column->addWidget(sec_list);
    b.column->addLayout(column);
    sec_name = new QLabel(b.page);
    sec_name->setObjectName("sec_name");
    sec_desc = new QLabel(b.page);
    sec_desc->setObjectName("sec_desc");
    sec_desc->setWordWrap(true);
    sec_desc->setFixedWidth(TitleWidth);
    b.row({sec_name});
    b.row({sec_desc});
    connect(sec_list, &QTreeWidget::itemSelectionChanged, this,
            [this] { runGuarded([this] { sec_listClick(); }); });
}

ResultLines TSecurityPage::removeThreat(const std::function<ResultLines(ProgressReport&)>& removal) {
    bool busy = false;
    LongOperation op{QT_TRANSLATE_NOOP("Operations", "Security Threat Detected")};
    op.quiet = !form.settings().flag(setting::ask_sec);
    ResultLines results;
    runLongOperation(form, busy, op, [&removal, &results](ProgressReport& report) {
        results = removal(report);
        return results;
    });
    return results;
}

bool TSecurityPage::threatPassMayRun() {
    return !form.operationRunning();
}

bool TSecurityPage::endingProgram() {
    return form.isClosing();
}

void TSecurityPage::threatLogged(const SecurityThreat& threat, const ResultLines& results) {
    const QIcon icon = sec_list->style()->standardIcon(QStyle::SP_MessageBoxCritical);
    const QString when = QLocale().toString(QDateTime::currentDateTime().date(), QLocale::ShortFormat) + " " +
                         QLocale().toString(QDateTime::currentDateTime().time(), QLocale::LongFormat);
    auto* row = new QTreeWidgetItem(
        {QString::fromStdString(GetProcessFileName(threat.path)), when, QString::fromStdString(threat.path)});
    row->setIcon(0, icon);
    // A threat that is still there says why in its row.
    if (results.size() > 1) {
        const QString why =
            QCoreApplication::translate("Pages", "%1: %2", "a threat's result, then why")
                .arg(QString::fromStdString(results[0].text), QString::fromStdString(results[1].text));
        for (int c = 0; c < 3; ++c)
            row->setToolTip(c, why);
    }
    sec_list->insertTopLevelItem(0, row);
    while (sec_list->topLevelItemCount() > ThreatLogRows)
        delete sec_list->takeTopLevelItem(sec_list->topLevelItemCount() - 1);
    if (sec_list->topLevelItemCount() > RowsShown)
        sec_title->setFixedWidth(NarrowTitleWidth);
}

void TSecurityPage::sec_listClick() {
    QTreeWidgetItem* row = sec_list->currentItem();
    // When the selection is cleared, the name and description of the last chosen row stay in
    // place.
    if (!row || !row->isSelected())
        return;
    // Column 2 is the path. The name derived from it serves both lookups, so the two labels
    // describe the same program.
    const std::string name = selectedProgramName(row->text(2).toStdString());
    sec_name->setText(QString::fromStdString(GetProcessFileName(name)));
    sec_desc->setText(QString::fromStdString(GetProcessDescription(name)));
}
