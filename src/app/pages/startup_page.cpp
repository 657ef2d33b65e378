#include "app/pages/startup_page.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "app/long_operation.h"
#include "app/main_form.h"
#include "app/pages/list_header.h"
#include "app/pages/page_builder.h"
#include "app/ui_support.h"
#include "controls/img_button.h"
#include "platform/app_dir.h"
#include "probe/pcmd.h"
#include "probe/psys_probe.h"
#include "protection/pdesc.h"
#include "run/run_context.h"
#include "startup/startup_list.h"
#include "startup/startup_log.h"
#include "watch/watcher.h"

namespace {

constexpr int IdRole = Qt::UserRole;
constexpr int PictureRole = Qt::UserRole + 1;
constexpr int ProgramRole = Qt::UserRole + 2;
constexpr int OwnIconRole = Qt::UserRole + 3;
constexpr int FirstColumnWidth = 300;
// A row's picture: the switch, a gap, then the entry's own icon.
constexpr int Side = 16, Gap = 4, PictureWidth = Side + Gap + Side;

QImage imageOf(const IconImage& icon) {
    if (icon.width <= 0 || icon.height <= 0 || icon.pixels.size() != size_t(icon.width) * size_t(icon.height))
        return {};
    QImage img(icon.width, icon.height, QImage::Format_ARGB32);
    for (int y = 0; y < icon.height; ++y)
        std::copy_n(icon.pixels.begin() + ptrdiff_t(y) * icon.width, icon.width,
                    reinterpret_cast<uint32_t*>(img.scanLine(y)));
    return img;
}

// The switch picture with the entry's icon beside it; room is left clear for an entry without
// one, so every caption starts at the same place.
QIcon rowPicture(const QIcon& switchPicture, const QImage& own) {
    QImage img(2 * PictureWidth, 2 * Side, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(2);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    switchPicture.paint(&p, QRect(0, 0, Side, Side));
    if (!own.isNull())
        p.drawImage(QRectF(Side + Gap, 0, Side, Side), own);
    p.end();
    return QIcon(QPixmap::fromImage(img));
}

// The pictures of the autostart list: a green tick for an entry that is switched on, a grey
// cross for one that is switched off.
QIcon switchIcon(bool on) {
    // 32 pixels at a ratio of 2 make a 16 by 16 picture, so the coordinates below run from 0 to
    // 16.
    QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(2);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor face = on ? QColor(60, 160, 70) : QColor(200, 200, 200);
    p.setPen(QPen(face.darker(130), 1));
    p.setBrush(face);
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
    p.setPen(QPen(on ? Qt::white : QColor(110, 110, 110), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (on) {
        QPainterPath tick;
        tick.moveTo(4.5, 8.5);
        tick.lineTo(7, 11);
        tick.lineTo(11.5, 5);
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    } else {
        p.drawLine(QPointF(5, 5), QPointF(11, 11));
        p.drawLine(QPointF(11, 5), QPointF(5, 11));
    }
    // The painter has to let go of the image before it is turned into a pixmap.
    p.end();
    return QIcon(QPixmap::fromImage(img));
}

void styleList(QTreeWidget* list, const char* name, const QStringList& columns, int rows, int width) {
    list->setObjectName(name);
    list->setColumnCount(int(columns.size()));
    list->setHeaderLabels(columns);
    // The panel above stands for the header.
    list->setHeaderHidden(true);
    list->setRootIsDecorated(false);
    list->setIndentation(0);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // For 7 rows and a width of 456 this gives 460 by 123 pixels.
    list->setFixedSize(width + 4, rows * 17 + 4);
}

} // namespace

QRect TStartupAppsList::pictureRect(QTreeWidgetItem* row) {
    const QModelIndex index = indexFromItem(row, 0);
    if (!index.isValid())
        return {};
    QStyleOptionViewItem opt;
    initViewItemOption(&opt);
    opt.rect = visualRect(index);
    opt.features |= QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasDisplay;
    opt.icon = row->icon(0);
    opt.text = row->text(0);
    // The switch is the left square of the picture; the entry's icon beside it switches nothing.
    QRect r = style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &opt, this);
    r.setWidth(std::min(r.width(), r.height()));
    return r;
}

void TStartupPage::build(PageBuilder& b) {
    onIcon_ = switchIcon(true);
    offIcon_ = switchIcon(false);

    auto* logCaption = new QLabel(QCoreApplication::translate("Pages", "Recent Startup Times"), b.page);
    logCaption->setObjectName("log_caption");
    titl1 = new TListHeader(b.page, "titl1", TitleWidth,
                            {{QT_TRANSLATE_NOOP("Columns", "Startup"), FirstCaptionX},
                             {QT_TRANSLATE_NOOP("Columns", "Startup Time"), FirstColumnWidth + 6}});
    startup_log = new QTreeWidget(b.page);
    styleList(startup_log, "startup_log", columnCaptions({"Startup", "Startup Time"}), LogRows, TitleWidth);
    startup_log->setColumnWidth(0, FirstColumnWidth);
    startup_log->setColumnWidth(1, TimeWidth);
    auto* logColumn = new QVBoxLayout;
    logColumn->setSpacing(0);
    logColumn->addWidget(logCaption);
    logColumn->addWidget(titl1);
    logColumn->addWidget(startup_log);
    b.column->addLayout(logColumn);

    auto* appsCaption = new QLabel(QCoreApplication::translate("Pages", "Autostarted Applications"), b.page);
    appsCaption->setObjectName("apps_caption");
    titl2 = new TListHeader(b.page, "titl2", TitleWidth,
                            {{QT_TRANSLATE_NOOP("Columns", "Application"), FirstCaptionX},
                             {QT_TRANSLATE_NOOP("Columns", "Startup Time"), FirstColumnWidth + 6}});
    startup_apps = new TStartupAppsList(b.page);
    styleList(startup_apps, "startup_apps", columnCaptions({"Application", "Startup Time"}), RowsShown,
              TitleWidth);
    startup_apps->setColumnWidth(0, FirstColumnWidth);
    startup_apps->setColumnWidth(1, TimeWidth);
    startup_apps->setIconSize(QSize(PictureWidth, Side));
    startup_apps->viewport()->installEventFilter(this);
    // Space switches the chosen row's entry, as a press on its picture does.
    startup_apps->installEventFilter(this);
    auto* appsColumn = new QVBoxLayout;
    appsColumn->setSpacing(0);
    appsColumn->addWidget(appsCaption);
    appsColumn->addWidget(titl2);
    appsColumn->addWidget(startup_apps);
    b.column->addLayout(appsColumn);

    app_name = new QLabel(b.page);
    app_name->setObjectName("app_name");
    app_desc = new QLabel(b.page);
    app_desc->setObjectName("app_desc");
    app_desc->setWordWrap(true);
    app_desc->setFixedWidth(TitleWidth);
    b.row({app_name});
    b.row({app_desc});
    OptStartup = b.button("OptStartup", QT_TRANSLATE_NOOP("Pages", "Optimize Startup Settings"));
    b.row({OptStartup});
    connect(OptStartup, &TImgButton::OnClick, this, [this] { runGuarded([this] { OptStartupClick(); }); });
    // A key that moves the selection shows the new row's program too.
    connect(startup_apps, &QTreeWidget::itemSelectionChanged, this,
            [this] { runGuarded([this] { startup_appsClick(); }); });
}

bool TStartupPage::eventFilter(QObject* watched, QEvent* event) {
    if (startup_apps && watched == startup_apps->viewport() && event->type() == QEvent::MouseButtonPress) {
        const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
        runGuarded([this, pos] { startup_appsMouseDown(pos); });
    }
    if (startup_apps && watched == startup_apps && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            if (!key->isAutoRepeat())
                if (QTreeWidgetItem* row = startup_apps->currentItem())
                    runGuarded([this, row] { switchRow(row); });
            return true;
        }
    }
    return TPage::eventFilter(watched, event);
}

// The number is stored beside the icon because an icon cannot be asked which state it stands for.
// A row without one reads as 0.
int TStartupPage::picture(const QTreeWidgetItem* row) {
    return row->data(0, PictureRole).toInt();
}

int32_t TStartupPage::entryId(const QTreeWidgetItem* row) {
    return row->data(0, IdRole).toInt();
}

void TStartupPage::setPicture(QTreeWidgetItem* row, int pic) {
    row->setData(0, PictureRole, pic);
    row->setIcon(0, rowPicture(pic == 2 ? onIcon_ : offIcon_, row->data(0, OwnIconRole).value<QImage>()));
    // The picture's meaning, for a screen reader.
    row->setData(0, Qt::AccessibleDescriptionRole,
                 pic == 2 ? QCoreApplication::translate("Pages", "Switched on")
                          : QCoreApplication::translate("Pages", "Switched off"));
}

void TStartupPage::showStartupPage() {
    startup_log->clear();
    for (const StartupLogRow& r : recentStartups(readStartupFileLines(run().AppDir + "startup_log.txt")))
        startup_log->addTopLevelItem(
            new QTreeWidgetItem({QString::fromStdString(r.moment), QString::fromStdString(r.time)}));

    PSysProbe& probe = run().watcher().probe();
    probe.update();

    startup_apps->setColumnWidth(1, TimeWidth);
    titl2->setFixedWidth(TitleWidth);
    startup_apps->clear();
    const std::vector<std::string> apps = readStartupFileLines(run().AppDir + "startup_apps.txt");
    rows_ = startupRows(*probe.getRoot(), apps, executablePath());
    for (const StartupRow& r : rows_) {
        QStringList texts{QString::fromStdString(r.command)};
        // The first time shows under "Startup Time"; further matches are kept beyond the columns.
        for (const std::string& t : r.times)
            texts << QString::fromStdString(t);
        auto* row = new QTreeWidgetItem(texts);
        row->setData(0, IdRole, r.id);
        row->setData(0, ProgramRole, QString::fromStdString(r.program));
        row->setData(0, OwnIconRole, imageOf(r.icon));
        // The entry as the desktop names it, with the whole command line.
        row->setToolTip(0, r.title.empty() ? QString::fromStdString(r.command)
                                           : QString::fromStdString(r.title + "\n" + r.command));
        setPicture(row, r.enabled ? 2 : 1);
        startup_apps->addTopLevelItem(row);
        if (startup_apps->topLevelItemCount() > RowsShown) {
            startup_apps->setColumnWidth(1, NarrowTimeWidth);
            titl2->setFixedWidth(NarrowTitleWidth);
        }
    }
}

void TStartupPage::refreshPictures() {
    if (!run().watching() || !run().watcher().probe().getRoot())
        return;
    const PComputer& root = *run().watcher().probe().getRoot();
    for (StartupRow& r : rows_) {
        const int state = autostartEntryState(root, r.id);
        if (state >= 0)
            r.enabled = state == 1;
    }
    for (int i = 0; i < startup_apps->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = startup_apps->topLevelItem(i);
        const int state = autostartEntryState(root, entryId(row));
        if (state >= 0)
            setPicture(row, state == 1 ? 2 : 1);
    }
}

void TStartupPage::startup_appsMouseDown(const QPoint& pos) {
    QTreeWidgetItem* row = startup_apps->itemAt(pos);
    if (row && startup_apps->pictureRect(row).contains(pos))
        switchRow(row);
}

void TStartupPage::switchRow(QTreeWidgetItem* row) {
    // While the optimizer runs the list is its own: a switch now could be undone unseen.
    if (optimizing_)
        return;
    const int32_t id = entryId(row);
    // The entry's state as last seen, not the picture, tells which way to switch it.
    const auto entry =
        std::find_if(rows_.begin(), rows_.end(), [id](const StartupRow& r) { return r.id == id; });
    if (entry == rows_.end())
        return;
    try {
        PAction(run().watcher().probe().getRoot(), entry->enabled ? "disable" : "enable", id, "");
    } catch (const std::exception&) {
        // An entry that vanished or could not be switched: the picture shows what the system
        // holds after the update below.
    }
    run().watcher().probe().update();
    refreshPictures();
}

void TStartupPage::startup_appsClick() {
    QTreeWidgetItem* row = startup_apps->currentItem();
    if (!row || !row->isSelected())
        return;
    // The program is taken from the row's data, as the visible text is the whole command.
    const std::string name = row->data(0, ProgramRole).toString().toStdString();
    app_name->setText(QString::fromStdString(GetProcessFileName(name)));
    app_desc->setText(QString::fromStdString(GetProcessDescription(name)));
}

void TStartupPage::OptStartupClick() {
    StartupListAccess list;
    list.rows = [this] { return rows_; };
    list.refresh = [this] { refreshPictures(); };
    runLongOperation(
        form, optimizing_, {QT_TRANSLATE_NOOP("Operations", "Optimizing Startup Settings")},
        [&list](ProgressReport& report) { return optimizeStartup(report, list, run().watcher().probe()); });
}
