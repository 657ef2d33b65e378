#include "app/pages/overview_page.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>

#include "app/main_form.h"
#include "app/pages/anti_crash_page.h"
#include "app/pages/internet_page.h"
#include "app/pages/memory_page.h"
#include "app/pages/page_builder.h"
#include "app/pages/page_table.h"
#include "app/pages/security_page.h"
#include "app/pages/startup_page.h"
#include "app/ui_support.h"
#include "controls/aa_label.h"
#include "controls/htedit.h"
#include "controls/img_button.h"
#include "controls/smenu.h"
#include "overview/overview_choices.h"
#include "overview/system_overview.h"
#include "platform/files.h"
#include "run/run_context.h"

namespace {

// The page menu's entries the links switch to.
constexpr int MemoryEntry = 2;
// These are zero-based positions in pageTable(): Overview is 0, so Memory is 2, Anti-Crash 6 and
// Security 9. Moving a row there without changing them would open the wrong page.
constexpr int AntiCrashEntry = 6;
constexpr int SecurityEntry = 9;

} // namespace

void TOverviewPage::build(PageBuilder& b) {
    system_info = new THTEdit(b.page);
    system_info->setObjectName("system_info");
    // A screen reader names the report by its heading; Tab then steps through its links.
    system_info->setAccessibleName(QCoreApplication::translate("Overview", "System Overview"));
    system_info->setFrameShape(QFrame::NoFrame);
    system_info->useOverviewFonts();
    // Labels end with a tab so their values line up at the first stop.
    system_info->setTabStops({140, 200, 250});
    // The window's white would make the scroll bar's handle almost white on a grey track, so the
    // bar read upside down: a grey handle on a light track.
    QPalette bar = system_info->verticalScrollBar()->palette();
    bar.setColor(QPalette::Button, QColor(0xb4, 0xb4, 0xb4));
    bar.setColor(QPalette::Window, QColor(0xee, 0xee, 0xee));
    system_info->verticalScrollBar()->setPalette(bar);
    b.column->addWidget(system_info);
    // The report takes the page's height below the introduction.
    if (auto* outer = qobject_cast<QBoxLayout*>(b.page->layout()))
        outer->setStretchFactor(b.column, 1);
    system_info->OnLinkClick = [this](const QString& key) { runGuarded([&] { system_infoLinkClick(key); }); };
    // A click never leaves the report scrolled or selected.
    system_info->OnMouseUp = [this] { caretToStart(); };
}

OverviewChoices TOverviewPage::currentChoices() const {
    return overviewChoices(form.settings(), run().AppDir);
}

void TOverviewPage::ShowSystemOverview() {
    const std::vector<OverviewRun> runs =
        composeSystemOverview(readOverviewFacts(run().samplers, form.cycle().sample()), currentChoices());
    THTEdit& v = *system_info;
    v.Reset();
    for (const OverviewRun& r : runs) {
        if (r.isBreak())
            v.Break(r.breakSize);
        else
            v.Write(QString::fromStdString(r.text), r.font, QString::fromStdString(r.key));
    }
    caretToStart();
    // Composed while the window is being shown, the view gets its final size only afterwards and
    // would keep the end in view: back to the top once that is done.
    QTimer::singleShot(0, system_info, [this] { caretToStart(); });
}

void TOverviewPage::caretToStart() {
    // A new cursor on the document stands at position 0 with no selection, so setting it also
    // drops any selection. Setting a cursor can itself scroll the view, which is why the scroll
    // bars are reset after it.
    system_info->setTextCursor(QTextCursor(system_info->document()));
    system_info->horizontalScrollBar()->setValue(0);
    system_info->verticalScrollBar()->setValue(0);
}

void TOverviewPage::showPageOf(int menuIndex) {
    form.PageMenu->setItemIndex(menuIndex);
    // The page under its own title: "System Overview" above the Memory page misled.
    form.PageTitle->setCaption(pageTitle(pageTable()[size_t(menuIndex)]));
    form.Pages->setCurrentIndex(menuIndex);
}

void TOverviewPage::system_infoLinkClick(const QString& key) {
    auto& inet = form.page<TInternetPage>();
    if (key == "speed test") {
        inet.NetSpeedTestClick();
        ShowSystemOverview();
    } else if (key == "opt inet") {
        inet.opt_tcpipClick();
        ShowSystemOverview();
    } else if (key == "free ram") {
        form.FreeRAMClick();
        ShowSystemOverview();
    } else if (key == "opt http") {
        inet.opt_httpClick();
        ShowSystemOverview();
    } else if (key == "alert page") {
        form.settings().setFlag(setting::alert_page, true);
        showPageOf(MemoryEntry);
    } else if (key == "ram limit") {
        form.settings().setFlag(setting::free_ram_auto, true);
        showPageOf(MemoryEntry);
    } else if (key == "opt startup") {
        form.page<TStartupPage>().OptStartupClick();
        ShowSystemOverview();
    } else if (key == "quick keys") {
        form.settings().setFlag(setting::quick_keys, true);
        showPageOf(AntiCrashEntry);
    } else if (key == "det sec") {
        form.settings().setFlag(setting::det_sec, true);
        showPageOf(SecurityEntry);
    }
}
