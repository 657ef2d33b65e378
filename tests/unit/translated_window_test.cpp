// The window in the user's language: with LANGUAGE set, the translations delivered by the build
// replace the English texts of the pages, menus and windows.
#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QStyleOptionFrame>
#include <QTextEdit>
#include <QTimer>
#include <QTranslator>
#include <QTreeWidget>

#include "app/graph_links.h"
#include "app/long_operation.h"
#include "app/pages/internet_page.h"
#include "app/pages/list_header.h"
#include "app/pages/memory_page.h"
#include "app/pages/overview_page.h"
#include "app/pages/page_table.h"
#include "app/pages/security_page.h"
#include "app/pages/spyware_page.h"
#include "app/pages/startup_page.h"
#include "app/translations.h"
#include "app/tray/tray_bars.h"
#include "app/tray/tray_info.h"
#include "app/windows/about_form.h"
#include "app/windows/status_form.h"
#include "benchmarks/internet_speed.h"
#include "controls/aa_label.h"
#include "controls/accessible_controls.h"
#include "controls/htedit.h"
#include "controls/lgraph.h"
#include "monitors/os_name.h"
#include "run/run_context.h"
#include "support/main_form_fixture.h"
#include "support/scoped_env.h"

namespace {

std::string builtTranslation(const std::string& language) {
    const QString path =
        QStringLiteral(VT_TRANSLATIONS_DIR "/velocitrone_%1.qm").arg(QString::fromStdString(language));
    return QFile::exists(path) ? path.toStdString() : "";
}

void removeTranslations() {
    // A translator removes itself from the application when it goes.
    qDeleteAll(qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly));
}

// What the .qm file itself holds for a text: the test compares with it, not with words of its
// own.
QString entry(const QTranslator& qm, const char* context, const char* text) {
    const QString t = qm.translate(context, text);
    return t.isEmpty() ? QString::fromUtf8(text) : t;
}

// The same for a text with a count, in the form the file gives the language for n.
QString entry(const QTranslator& qm, const char* context, const char* text, int n) {
    QString t = qm.translate(context, text, nullptr, n);
    return (t.isEmpty() ? QString::fromUtf8(text) : t).replace("%n", QString::number(n));
}

// The lines the progress window shows, from its "Status" heading on.
std::vector<QString> statusLines(const TStatusForm& status) {
    std::vector<QString> lines;
    for (int i = 0; i < status.info->lineCount(); ++i)
        lines.push_back(status.info->line(i));
    return lines;
}

class TranslatedWindow : public MainFormFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        removeTranslations();
        // Whatever locale the tests run in (a CI's LC_ALL=C would ask for English).
        ScopedEnv all("LC_ALL", nullptr), lcMessages("LC_MESSAGES", nullptr), lang("LANG", "C.UTF-8");
        ScopedEnv language("LANGUAGE", GetParam());
        ASSERT_EQ(installTranslations(*qApp, builtTranslation), GetParam());
        ASSERT_TRUE(qm.load(QString::fromStdString(builtTranslation(GetParam()))));
        MainFormFixture::SetUp();
    }
    void TearDown() override {
        MainFormFixture::TearDown();
        removeTranslations();
    }
    QTranslator qm;
};

TEST_P(TranslatedWindow, ShowsEveryPageAndWindowInTheLanguage) {
    const auto& pages = pageTable();
    for (int i = 0; i < int(pages.size()); ++i) {
        const PageInfo& p = pages[size_t(i)];
        const QString title = entry(qm, "Pages", p.title);
        const QString intro = entry(qm, "Pages", p.introduction);
        EXPECT_NE(intro, QString::fromUtf8(p.introduction)) << "page " << i << " is left in English";
        form->PageMenu->MyMouseDown(i * form->PageMenu->ItemHeight() + 16);
        EXPECT_EQ(form->PageTitle->Caption(), title) << i;
        EXPECT_EQ(form->PageMenu->MenuItems()[i], entry(qm, "PageMenu", p.menuText)) << i;
        auto* box = form->Pages->widget(i)->findChild<QTextEdit*>("intro");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->toPlainText(), intro) << i;
        // The translation fits its box as the English text does: no line hidden below it.
        EXPECT_LE(box->document()->size().height(), box->viewport()->height()) << i;
        // Every caption on the page is shown whole and inside the page.
        QWidget* page = form->Pages->widget(i);
        for (QWidget* w : page->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(page) || !(qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)))
                continue;
            const QRect r(w->mapTo(page, QPoint(0, 0)), w->size());
            EXPECT_LE(r.right(), page->width()) << "page " << i << ": " << w->objectName().toStdString();
            EXPECT_GE(w->width(), w->sizeHint().width())
                << "page " << i << " cuts "
                << (qobject_cast<QLabel*>(w) ? qobject_cast<QLabel*>(w)->text()
                                             : qobject_cast<QAbstractButton*>(w)->text())
                       .toStdString();
        }
        if (!p.wrap) {
            EXPECT_LE(box->document()->idealWidth(), box->viewport()->width())
                << "page " << i << " overflows";
        }
    }
    // The lists' header panels and the lists' own headers (which screen readers read out): every
    // caption is the file's entry, and each fits the room up to the next one.
    const struct {
        const char* panel;
        const char* list;
        std::vector<const char*> captions; // the panel's; the list may have more columns
        std::vector<const char*> columns;
    } headers[] = {
        {"titl1", "startup_log", {"Startup", "Startup Time"}, {"Startup", "Startup Time"}},
        {"titl2", "startup_apps", {"Application", "Startup Time"}, {"Application", "Startup Time"}},
        {"pops_title", "pops_log", {"Popup Title"}, {"Popup Title"}},
        {"spy_list_title", "spy_list", {"Executable", "Name", "PID"}, {"Executable", "Name", "PID"}},
        {"sec_title", "sec_list", {"Name", "Time"}, {"Name", "Time", "Path"}},
    };
    int translatedCaptions = 0;
    for (const auto& h : headers) {
        SCOPED_TRACE(h.panel);
        auto* panel = form->findChild<TListHeader*>(h.panel);
        auto* list = form->findChild<QTreeWidget*>(h.list);
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(panel->captionCount(), int(h.captions.size()));
        for (int c = 0; c < panel->captionCount(); ++c) {
            const char* source = h.captions[size_t(c)];
            EXPECT_FALSE(qm.translate("Columns", source).isEmpty()) << source << " has no translation";
            EXPECT_EQ(panel->caption(c), entry(qm, "Columns", source));
            translatedCaptions += panel->caption(c) != QString::fromUtf8(source) ? 1 : 0;
        }
        // Each caption fits its room, also in the panel narrowed beside the list's scroll bar.
        const int width = panel->width();
        for (int narrowing : {0, 17}) {
            panel->setFixedWidth(width - narrowing);
            for (int c = 0; c < panel->captionCount(); ++c)
                EXPECT_LE(QFontMetricsF(panel->font()).horizontalAdvance(panel->caption(c)),
                          panel->captionRoom(c).width())
                    << panel->caption(c).toStdString() << " is cut at width " << panel->width();
        }
        panel->setFixedWidth(width);
        ASSERT_EQ(list->columnCount(), int(h.columns.size()));
        for (int c = 0; c < list->columnCount(); ++c)
            EXPECT_EQ(list->headerItem()->text(c), entry(qm, "Columns", h.columns[size_t(c)]));
    }
    // A list is named by the heading above its panel, not by the panel's row of captions.
    EXPECT_EQ(form->findChild<QTreeWidget*>("startup_log")->accessibleName(),
              entry(qm, "Pages", "Recent Startup Times"));
    EXPECT_EQ(form->findChild<QTreeWidget*>("startup_apps")->accessibleName(),
              entry(qm, "Pages", "Autostarted Applications"));
    // Names and ids may read alike in a language; most captions do not.
    EXPECT_GE(translatedCaptions, 6);
    // A quick-key capture asks for the keys in the language, inside the field.
    {
        QLineEdit* field = form->page<TMemoryPage>().ram_qk;
        QString asked;
        QTimer keys;
        QObject::connect(&keys, &QTimer::timeout, [&] {
            if (asked.isEmpty()) {
                asked = field->text();
                for (int k : {int(VK_CONTROL), int(VK_SHIFT), int('M')})
                    sim.simKeyboard().press(k);
            } else {
                sim.simKeyboard().releaseAll();
            }
        });
        keys.start(0);
        press(form->page<TMemoryPage>().set_ram_qk);
        keys.stop();
        EXPECT_EQ(asked, entry(qm, "Pages", "Press Quick Keys..."));
        EXPECT_NE(asked, "Press Quick Keys...");
        QStyleOptionFrame frame;
        frame.initFrom(field);
        frame.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, field);
        const int room =
            field->style()->subElementRect(QStyle::SE_LineEditContents, &frame, field).width() - 4;
        EXPECT_LE(field->fontMetrics().horizontalAdvance(asked), room) << asked.toStdString() << " is cut";
        EXPECT_EQ(field->text(), "CTRL+SHIFT+M");
        // The desktop lists the combinations in use by their descriptions.
        form->page<TAntiCrashPage>().quick_keys->setChecked(true);
        form->page<TMemoryPage>().use_ram_qk->setChecked(true);
        form->TrapTimerTimer();
        std::vector<std::string> described;
        for (const KeyCombination& k : sim.simKeyboard().listenedFor)
            described.push_back(k.description);
        EXPECT_EQ(described, (std::vector<std::string>{entry(qm, "QuickKeys", "Crash Recovery").toStdString(),
                                                       entry(qm, "QuickKeys", "Free RAM").toStdString()}));
        EXPECT_NE(described.at(0), "Crash Recovery");
    }
    EXPECT_NE(entry(qm, "Pages", "System Overview"), "System Overview");
    // The Overview's report: its labels and link texts translated, its links still leading where
    // they did.
    auto& overview = form->page<TOverviewPage>();
    overview.ShowSystemOverview();
    const QString report = overview.system_info->toPlainText();
    for (const char* text : {"System Overview", "Operating System:", "Click Here to Detect Connection"})
        EXPECT_TRUE(report.contains(entry(qm, "Overview", text))) << text << " in " << report.toStdString();
    EXPECT_FALSE(report.contains("Operating System:"));
    // The simulated processor tells no name: the stand-in is translated, and amounts take the
    // language's unit.
    EXPECT_TRUE(report.contains(entry(qm, "Overview", "Unknown processor"))) << report.toStdString();
    EXPECT_FALSE(report.contains("Unknown processor"));
    const QString unit = entry(qm, "Overview", "%1 MB").arg("");
    EXPECT_TRUE(report.contains(unit)) << unit.toStdString();
    if (unit != " MB") {
        EXPECT_FALSE(report.contains(" MB")) << report.toStdString();
    }
    bool speedTest = false;
    for (const THTEdit::Link& l : overview.system_info->links())
        speedTest = speedTest || (l.key == "speed test" &&
                                  l.text == entry(qm, "Overview", "Click Here to Detect Connection"));
    EXPECT_TRUE(speedTest) << "the connection link lost its key or its text";
    EXPECT_EQ(form->mOptions->Caption(), entry(qm, "TMainForm", "Options"));
    // The top menu's buttons grow with their captions: each keeps room for its icon beside the
    // text in either of its fonts, and none overlaps the next.
    int right = 0;
    for (TLinkBtn* b : {form->mExit, form->mOptions, form->mUpdate, form->mHelp, form->mAbout}) {
        for (const QFont& f : {b->Font().font, b->FontPoint().font})
            EXPECT_GE(b->width() - QFontMetrics(f).horizontalAdvance(b->Caption()), 28)
                << b->Caption().toStdString() << " is cut";
        EXPECT_GE(b->x(), right) << b->Caption().toStdString();
        right = b->x() + b->width();
    }
    EXPECT_EQ(options->load_at_startup->text(), entry(qm, "TOptionsForm", "Load Velocitrone at startup"));
    EXPECT_NE(options->load_at_startup->text(), "Load Velocitrone at startup");
    // The tray's hint and details window.
    const QString page = entry(qm, "Tray", "Page: %1% (%2/%3)");
    EXPECT_TRUE(trayDetailsLines({}, {}).at(2).startsWith(page.left(page.indexOf("%1")) + "0"))
        << trayDetailsLines({}, {}).at(2).toStdString();
    EXPECT_NE(trayDetailsLines({}, {}).at(2), "Page: 0% (0 MB/0 MB)");
    EXPECT_TRUE(trayHint({}).startsWith(
        entry(qm, "Tray", "Velocitrone\nCPU: %1%\nRAM: %2%\nPage: %3%\nNet: %4%\nDisk: %5%")
            .section('\n', 0, 2)
            .arg("0", "0")));
    // A long operation in the language: RAM recovery's title, headings and result.
    sim.simMemory().status.totalPhys = 16ull << 30;
    sim.simMemory().status.availPhys = 8ull << 30;
    press(form->page<TMemoryPage>().FreeRAM);
    EXPECT_EQ(status->title->text(), entry(qm, "Operations", "Automatic RAM Recovery"));
    EXPECT_NE(status->title->text(), "Automatic RAM Recovery");
    std::vector<QString> lines = statusLines(*status);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(), entry(qm, "Operations", "Status"));
    EXPECT_NE(std::find(lines.begin(), lines.end(), entry(qm, "Operations", "Results")), lines.end());
    EXPECT_EQ(lines.back(), entry(qm, "Operations", "RAM Recovered: %1 MB").arg(0));
    EXPECT_EQ(status->cancel->Caption(), entry(qm, "TStatusForm", "Close"));
    // The spyware scan: its steps as they last read, and its count in the language's plural form.
    press(form->page<TSpywarePage>().scan_spyware);
    EXPECT_EQ(status->title->text(), entry(qm, "Operations", "Scanning System for Spywares and Adwares"));
    lines = statusLines(*status);
    const std::vector<QString> scan = {entry(qm, "Operations", "Gathering Information"),
                                       entry(qm, "Operations", "Identifying Spywares %1%").arg(100),
                                       entry(qm, "Operations", "Results"),
                                       entry(qm, "Operations", "%n Spywares Found", 0)};
    for (const QString& l : scan)
        EXPECT_NE(std::find(lines.begin(), lines.end(), l), lines.end()) << l.toStdString();
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "0 Spywares Found"), lines.end());
    EXPECT_EQ(lines.back(), scan.back());
    // One and two take different forms; none takes French's singular and German's plural.
    auto shape = [this](int n) {
        return entry(qm, "Operations", "%n Spywares Found", n).replace(QString::number(n), "#");
    };
    EXPECT_NE(shape(1), shape(2));
    EXPECT_EQ(shape(0), std::string(GetParam()) == "fr" ? shape(1) : shape(2));
    // Every long operation's title fits the progress window's title line.
    const char* titles[] = {"Automatic RAM Recovery",
                            "Automatic Crash Recovery",
                            "Testing Disk Performance",
                            "Detecting Internet Speed",
                            "Scanning System for Spywares and Adwares",
                            "Optimizing Startup Settings",
                            "Removing Spywares",
                            "Security Threat Detected",
                            "Optimizing Internet Settings",
                            "Restoring Internet Settings",
                            "Optimizing Browser Settings",
                            "Restoring Browser Settings"};
    for (const char* t : titles) {
        const QString shown = entry(qm, "Operations", t);
        EXPECT_NE(shown, QString::fromUtf8(t));
        EXPECT_LE(status->title->fontMetrics().horizontalAdvance(shown),
                  status->title->contentsRect().width())
            << shown.toStdString() << " is cut";
    }
    // An operation that fails without a reason of its own says so in the language.
    bool busy = false;
    messages.clear();
    runLongOperation(*form, busy, {"Removing Spywares"}, [](ProgressReport&) -> ResultLines { throw 1; });
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().second, entry(qm, "Operations", "The operation failed.").toStdString());
    EXPECT_NE(messages.back().second, "The operation failed.");
    // The page file warning of the update cycle, in the language with the figure in its place.
    messages.clear();
    form->page<TMemoryPage>().alert_page->setChecked(true);
    form->page<TMemoryPage>().page_limit->setText("50");
    setPageLoad(51);
    form->UpdateTimerTimer();
    sim.simClock().advance(60001);
    form->UpdateTimerTimer();
    const std::string warning =
        entry(qm, "Messages", "Warning: Page File Usage is %1%").arg(51).toStdString();
    EXPECT_NE(std::find(messages.begin(), messages.end(), std::make_pair(MessageKind::Modal, warning)),
              messages.end())
        << warning;
    EXPECT_EQ(warning.find("Warning"), std::string::npos);
    TAboutForm about;
    about.show();
    EXPECT_EQ(about.pname->text(), entry(qm, "TAboutForm", "Product Name: %1 version %2")
                                       .arg(QStringLiteral("Velocitrone"), QStringLiteral("2.04")));
    about.hide();
}

// What a screen reader says besides the captions: a startup entry's switch and the title of the
// tray's details window.
TEST_P(TranslatedWindow, NamesTheStartupSwitchesAndTheTrayWindowInTheLanguage) {
    sim.simRegistry()
        .tree
        .openKey(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Run", RegAccess::Full,
                 true)
        ->WriteString("agent", "/opt/agent");
    auto& startup = form->page<TStartupPage>();
    startup.showStartupPage();
    ASSERT_EQ(startup.startup_apps->topLevelItemCount(), 1);
    const QString on =
        startup.startup_apps->topLevelItem(0)->data(0, Qt::AccessibleDescriptionRole).toString();
    EXPECT_EQ(on, entry(qm, "Pages", "Switched on"));
    EXPECT_NE(on, "Switched on");
    EXPECT_NE(entry(qm, "Pages", "Switched off"), "Switched off");
    TTrayInfo info;
    EXPECT_EQ(info.windowTitle(), entry(qm, "Tray", "Velocitrone"));
    EXPECT_FALSE(qm.translate("Tray", "Velocitrone").isEmpty()) << "the title has no entry";
}

// A list named by what it holds and a graph's figures, as a screen reader says them.
TEST_P(TranslatedWindow, NamesTheListsAndGraphsInTheLanguage) {
    installAccessibleControls();
    auto* threats = form->findChild<QTreeWidget*>("sec_list");
    ASSERT_NE(threats, nullptr);
    EXPECT_EQ(threats->accessibleName(), entry(qm, "Accessibility", "Security Threats Detected"));
    EXPECT_NE(threats->accessibleName(), "Security Threats Detected");
    const QString name = entry(qm, "Accessibility", "CPU Usage");
    EXPECT_NE(name, "CPU Usage");
    EXPECT_EQ(form->findChild<TLGraph*>("cpu_graph")->accessibleName(), name);
    // Made after the program's interfaces are installed, as the window's graphs are (Qt keeps
    // the first interface it made for a control).
    std::unique_ptr<TLGraph> cpu(newMainGraph("cpu_graph", 100, Qt::red, TScale::Linear, 60, true, 80));
    cpu->Add(23.f);
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(cpu.get());
    ASSERT_NE(i, nullptr);
    const QString described = i->text(QAccessible::Description);
    EXPECT_EQ(described, entry(qm, "Accessibility", "%1 %2 %, limit %3 %").arg(name, "23", "80"));
    EXPECT_FALSE(described.contains(", limit ")) << described.toStdString();
    cpu->setShowLimit(false);
    EXPECT_EQ(i->text(QAccessible::Description), entry(qm, "Accessibility", "%1 %2 %").arg(name, "23"));
}

// A threat that stays says why in its row: the two result lines joined as the language joins
// them (French sets a space before the colon).
TEST_P(TranslatedWindow, JoinsAThreatsResultAndReasonInTheLanguage) {
    auto& security = form->page<TSecurityPage>();
    SecurityThreat threat;
    threat.path = "/opt/demo/agent";
    security.threatLogged(threat, {{"Removed?", 3}, {"Because.", 2}});
    ASSERT_GE(security.sec_list->topLevelItemCount(), 1);
    const QString joined = qm.translate("Pages", "%1: %2", "a threat's result, then why");
    ASSERT_FALSE(joined.isEmpty()) << "no entry";
    EXPECT_EQ(security.sec_list->topLevelItem(0)->toolTip(0), joined.arg("Removed?", "Because."));
    EXPECT_EQ(joined == "%1 : %2", std::string(GetParam()) == "fr") << joined.toStdString();
}

// Settings that cannot be written when the session ends are told on the terminal in the
// language, with the system's reason after it.
TEST_P(TranslatedWindow, TellsUnsavedSettingsInTheLanguage) {
    form->InitTimerTimer(); // the settings are read, so the end writes them
    QDir().mkpath(QString::fromStdString(run().SettingsPath + "/taken"));
    testing::internal::CaptureStderr();
    form->endSession();
    const std::string printed = testing::internal::GetCapturedStderr();
    const QString said = entry(qm, "Messages", "settings not saved: %1");
    EXPECT_NE(said, "settings not saved: %1");
    EXPECT_EQ(printed.rfind("velocitrone: " + said.left(said.indexOf("%1")).toStdString(), 0), 0u) << printed;
    QDir(QString::fromStdString(run().SettingsPath)).removeRecursively();
}

// The Internet page in the language: the optimizer buttons in both their states, each caption
// between the button's rounded ends in either of its fonts, and the connection types.
TEST_P(TranslatedWindow, ShowsTheInternetPageInTheLanguage) {
    auto& inet = form->page<TInternetPage>();
    EXPECT_EQ(inet.opt_tcpip->Caption(), entry(qm, "Pages", "Optimize Internet Settings"));
    EXPECT_EQ(inet.opt_http->Caption(), entry(qm, "Pages", "Optimize Browser Settings"));
    for (const char* caption : {"Optimize Internet Settings", "Restore Internet Settings",
                                "Optimize Browser Settings", "Restore Browser Settings"}) {
        const QString shown = entry(qm, "Pages", caption);
        EXPECT_NE(shown, QString::fromUtf8(caption)) << caption << " is left in English";
        for (const QFont& f : {inet.opt_tcpip->Font().font, inet.opt_tcpip->FontPoint().font})
            EXPECT_LE(QFontMetrics(f).horizontalAdvance(shown), inet.opt_tcpip->width() - 16)
                << shown.toStdString() << " is cut";
    }
    // The connection types are shown in the language; the settings keep the English item.
    EXPECT_EQ(inet.con_type->itemText(1), entry(qm, "Lists", "Cable/DSL"));
    EXPECT_NE(inet.con_type->itemText(1), "Cable/DSL");
    inet.con_type->setCurrentIndex(1);
    EXPECT_EQ(form->settings().listText(setting::con_type), "Cable/DSL");
    EXPECT_NE(form->settings().text().find("con_type=1"), std::string::npos) << form->settings().text();
    // The optimizer's result names the connection as the page shows it; its files stay as they
    // were.
    resetOsName();
    inet.con_speed->setText("512");
    inet.con_speed_unit->setCurrentIndex(0);
    press(inet.opt_tcpip);
    const QString connection = entry(qm, "Lists", "Cable/DSL") + " 512 " + entry(qm, "Lists", "Kbps");
    const QString result = entry(qm, "Operations", "Your Internet Settings have been Optimized for: %1");
    EXPECT_NE(result, "Your Internet Settings have been Optimized for: %1");
    const std::vector<QString> lines = statusLines(*status);
    EXPECT_NE(std::find(lines.begin(), lines.end(), result.arg(connection)), lines.end())
        << result.arg(connection).toStdString();
    for (const QString& l : lines)
        EXPECT_FALSE(l.contains("Cable/DSL")) << l.toStdString();
    QFile marker(QString::fromStdString(file("inet_opt.dat")));
    ASSERT_TRUE(marker.open(QIODevice::ReadOnly));
    EXPECT_EQ(marker.readAll(), QByteArray());
    EXPECT_EQ(form->settings().listText(setting::con_speed_unit), "Kbps");
    // A measured speed and the tray's network rate take the language's units.
    const QString mbps = entry(qm, "Lists", "Mbps"), kbps = entry(qm, "Lists", "Kbps");
    EXPECT_NE(kbps, "Kbps");
    EXPECT_TRUE(QString::fromStdString(speedFigures(2e6, "", "").shown).endsWith(" " + mbps));
    EXPECT_TRUE(QString::fromStdString(speedFigures(5e5, "", "").shown).endsWith(" " + kbps));
    EXPECT_TRUE(trayDetailsLines({}, {}).at(3).contains("0 " + kbps))
        << trayDetailsLines({}, {}).at(3).toStdString();
}

// The About window's notes of what the desktop keeps from the program, whole in the language.
TEST_P(TranslatedWindow, SaysWhatTheDesktopKeepsInTheLanguage) {
    sim.simKeyboard().present = false;
    sim.simWindows().allWindows = false;
    for (UnseenWindows why : {UnseenWindows::NoWindowList, UnseenWindows::InstalledOnly}) {
        sim.simWindows().unseen = why;
        TAboutForm about;
        for (const char* name : {"quickKeysNote", "windowsNote"}) {
            auto* note = about.findChild<QLabel*>(name);
            ASSERT_NE(note, nullptr) << name;
            EXPECT_LE(note->heightForWidth(note->width()), note->height()) << note->text().toStdString();
        }
        const char* english =
            why == UnseenWindows::InstalledOnly
                ? "KDE Plasma lists its windows only to the installed Velocitrone: this copy "
                  "sees only X programs' windows."
                : "Window features need X11 or a Wayland desktop that lists its windows, such "
                  "as sway.";
        EXPECT_EQ(about.findChild<QLabel*>("windowsNote")->text(), entry(qm, "TAboutForm", english));
        EXPECT_NE(entry(qm, "TAboutForm", english), QString::fromUtf8(english)) << "translated";
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, TranslatedWindow, ::testing::Values("de", "fr"));

TEST(Translations, AnUnknownLanguageOrAnUnreadableFileLeavesEnglish) {
    removeTranslations();
    {
        ScopedEnv language("LANGUAGE", "xx");
        ScopedEnv all("LC_ALL", "C");
        EXPECT_EQ(installTranslations(*qApp, builtTranslation), "");
    }
    {
        // Named but not a translation file: nothing is installed.
        ScopedEnv language("LANGUAGE", "de");
        EXPECT_EQ(installTranslations(
                      *qApp, [](const std::string&) { return std::string(VT_DATA_DIR "/links.ini"); }),
                  "");
    }
    EXPECT_TRUE(qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly).isEmpty());
    EXPECT_EQ(QCoreApplication::translate("Pages", "System Overview"), "System Overview");
}

} // namespace
