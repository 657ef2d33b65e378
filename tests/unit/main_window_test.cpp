// The main window's face: page switch, frame buttons, top menu, links and the tray menu.
#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QSystemTrayIcon>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QWindow>

#include "app/pages/page_table.h"
#include "app/product.h"
#include "app/tray/tray_bars.h"
#include "app/tray/tray_info.h"
#include "app/tray/tray_refresh.h"
#include "app/windows/about_form.h"
#include "app/windows/window_frame.h"
#include "app/windows/window_look.h"
#include "controls/aa_label.h"
#include "support/main_form_fixture.h"

namespace {

class MainWindow : public MainFormFixture {
protected:
    // A press in the middle of menu item i, as the mouse makes it.
    void chooseItem(int i) { form->PageMenu->MyMouseDown(i * form->PageMenu->ItemHeight() + 16); }
    void writeFile(const char* name, const std::string& text) {
        QFile f(QString::fromStdString(file(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.data(), qint64(text.size()));
    }
};

TEST_F(MainWindow, IsABorderlessWindowOfTheDesignSize) {
    EXPECT_EQ(form->size(), QSize(640, 541));
    EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
    form->show();
    EXPECT_EQ(form->mask(), TWindowFrame::outlineRegion(640, 541));
    form->hide();
}

TEST_F(MainWindow, EachMenuItemShowsItsPageAndTitle) {
    const struct {
        int index;
        const char* menu;
        const char* title;
    } pages[] = {{0, "Overview", "System Overview"},
                 {1, "CPU", "CPU"},
                 {2, "Memory", "Memory"},
                 {3, "Internet", "Internet"},
                 {4, "Disk", "Disk"},
                 {5, "Startup", "Startup"},
                 {6, "Anti-Crash", "Anti-Crash"},
                 {7, "Popup", "Popup Blocker"},
                 {8, "Spyware", "Spywares and Adwares"},
                 {9, "Security", "Security Threats"}};
    form->PageMenu->setItemIndex(-1);
    form->hide();
    for (const auto& p : pages) {
        chooseItem(p.index);
        EXPECT_TRUE(form->isVisible()) << "the page switch shows a hidden window";
        EXPECT_EQ(form->PageMenu->MenuItems()[p.index], p.menu);
        EXPECT_EQ(form->PageTitle->Caption(), p.title);
        EXPECT_EQ(form->Pages->currentIndex(), p.index);
    }
    // The page's controls live on their own page.
    EXPECT_TRUE(form->Pages->widget(2)->isAncestorOf(form->page<TMemoryPage>().FreeRAM));
    EXPECT_TRUE(form->Pages->widget(6)->isAncestorOf(form->page<TAntiCrashPage>().run_crash_recovery));
    form->hide();
}

TEST_F(MainWindow, IntroductionsAreTheirWordsVerbatim) {
    auto intro = [&](int i) { return form->Pages->widget(i)->findChild<QTextEdit*>("intro"); };
    ASSERT_NE(intro(0), nullptr);
    // The overview keeps its two lines and never wraps.
    EXPECT_EQ(intro(0)->toPlainText().toStdString(),
              "The System Overview shows you the current status of your system and helps you decide how \n"
              "you can improve system performace.");
    EXPECT_EQ(intro(0)->lineWrapMode(), QTextEdit::NoWrap);
    // The others are one paragraph: the three lines of Anti-Crash joined, one blank between words.
    EXPECT_EQ(intro(6)->toPlainText().toStdString(),
              "The Anti-Crash feature helps you recover the control over your computer "
              "when an application crashes and causes the system to stop responding.");
    EXPECT_EQ(intro(9)->toPlainText(), intro(8)->toPlainText());
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(intro(i)->isReadOnly() && !intro(i)->isEnabled()) << i;
        if (i > 0) {
            EXPECT_EQ(intro(i)->lineWrapMode(), QTextEdit::WidgetWidth) << i;
            EXPECT_EQ(intro(i)->toPlainText().toStdString(), pageTable()[size_t(i)].introduction) << i;
            EXPECT_FALSE(intro(i)->toPlainText().contains('\n')) << i;
            EXPECT_FALSE(intro(i)->toPlainText().contains("  ")) << i;
        }
    }
}

// Each page's introduction as it is laid out in its box: every line inside the box, none hidden
// below it, and a wrapping one breaks a line only where the next word would not fit, so no line
// ends early (a lone word above a short line was what the old fixed breaks gave).
TEST_F(MainWindow, IntroductionsWrapEvenlyInsideTheirBoxes) {
    for (int i = 0; i < 10; ++i) {
        chooseItem(i);
        auto* box = form->Pages->widget(i)->findChild<QTextEdit*>("intro");
        ASSERT_NE(box, nullptr);
        const QTextDocument* doc = box->document();
        const int width = box->viewport()->width();
        EXPECT_EQ(width, box->width()) << i;
        EXPECT_GE(width, 400) << "the box spans the page, " << i;
        EXPECT_LE(doc->size().height(), box->viewport()->height()) << "a line is hidden below page " << i;
        QStringList lines;
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
            for (int n = 0; n < b.layout()->lineCount(); ++n) {
                QTextLine line = b.layout()->lineAt(n);
                lines << b.text().mid(line.textStart(), line.textLength());
                EXPECT_LE(line.naturalTextWidth(), width)
                    << "page " << i << " cuts '" << lines.last().toStdString() << "'";
            }
        if (!pageTable()[size_t(i)].wrap)
            continue;
        EXPECT_GE(lines.size(), 2) << i;
        const QFontMetricsF fm(doc->defaultFont());
        for (int n = 0; n + 1 < lines.size(); ++n) {
            const QString withNext = lines[n].trimmed() + ' ' + lines[n + 1].section(' ', 0, 0);
            EXPECT_GT(fm.horizontalAdvance(withNext), width)
                << "page " << i << " ends a line early: '" << lines[n].toStdString() << "' then '"
                << lines[n + 1].toStdString() << "'";
        }
    }
    form->hide();
}

TEST_F(MainWindow, StayOnTopTogglesOnTheSameWindow) {
    form->show();
    QWindow* native = form->windowHandle();
    EXPECT_EQ(form->ontop0->y(), 2);
    EXPECT_EQ(form->ontop1->y(), -16);
    press(form->ontop0);
    EXPECT_TRUE(form->staysOnTop());
    EXPECT_EQ(form->ontop0->y(), -16);
    EXPECT_EQ(form->ontop1->y(), 2);
    EXPECT_TRUE(native->flags() & Qt::WindowStaysOnTopHint);
    press(form->ontop1);
    EXPECT_FALSE(form->staysOnTop());
    EXPECT_EQ(form->ontop0->y(), 2);
    EXPECT_FALSE(native->flags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(form->windowHandle(), native) << "the window was not created anew";
    EXPECT_TRUE(form->isVisible());
    form->hide();
}

TEST_F(MainWindow, UpdateOpensTheLinksIniAddressAndHelpTheManual) {
    const struct {
        const char* ini;
        std::string opened;
    } cases[] = {
        {"UPDATE_LINK=  www.example.org/get  \n", "http://www.example.org/get"},
        {"update_link=https://example.org/x?y=1\n", "https://example.org/x?y=1"},
        {"UPDATE_LINK=\n", ToUrl(builtInLinks(productWebHost()).update)},
    };
    for (const auto& c : cases) {
        writeFile("links.ini", c.ini);
        // links.ini is read when the window is made.
        TMainForm window;
        window.InitTimer->stop();
        sim.simShell().opened.clear();
        press(window.mUpdate);
        ASSERT_EQ(sim.simShell().opened.size(), 1u) << c.ini;
        EXPECT_EQ(sim.simShell().opened[0], c.opened) << c.ini;
    }
    EXPECT_EQ(builtInLinks("host.example").update, "host.example/support/downloads/");
    sim.simShell().opened.clear();
    press(form->mHelp);
    ASSERT_EQ(sim.simShell().opened.size(), 1u);
    EXPECT_TRUE(QString::fromStdString(sim.simShell().opened[0]).endsWith("/velocitronemanual.pdf"));
}

TEST_F(MainWindow, OptionsAndAboutOpenFromTheTopMenu) {
    TAboutForm about;
    form->AboutForm = &about;
    press(form->mOptions);
    EXPECT_TRUE(options->isVisible());
    press(options->cancel);
    EXPECT_FALSE(options->isVisible());
    press(form->mAbout);
    EXPECT_TRUE(about.isVisible());
    EXPECT_EQ(about.pname->text(), "Product Name: Velocitrone version 2.04");
    sim.simShell().opened.clear();
    press(about.site);
    EXPECT_EQ(sim.simShell().opened, std::vector<std::string>{about.site->Caption().toStdString()});
    EXPECT_TRUE(about.site->Caption().startsWith("http://"));
    about.hide();
    form->AboutForm = nullptr;
}

TEST_F(MainWindow, ShowDetailsTogglesTheDetailsWindowAtTheBottomRight) {
    TTrayInfo info;
    form->TrayInfo = &info;
    form->ShowDetails->trigger();
    EXPECT_TRUE(info.isVisible());
    EXPECT_EQ(form->ShowDetails->text(), "Hide Details");
    EXPECT_EQ(info.size(), QSize(153, 83)) << "an empty window has its design size";
    QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(info.pos(), QPoint(screen.width() - 153 - 1, screen.height() - 83 - 29));
    form->ShowDetails->trigger();
    EXPECT_FALSE(info.isVisible());
    EXPECT_EQ(form->ShowDetails->text(), "Show Details");
    form->TrayInfo = nullptr;
}

// The details window grows to the figures the tray refresh writes into it, keeping its bottom
// right corner at the screen's corner; every line lies inside it.
TEST_F(MainWindow, TheDetailsWindowFitsItsLines) {
    const double MB = 1048576;
    const struct {
        const char* what;
        TrayLoads loads;
        TrayFigures figures;
    } cases[] = {
        {"small figures", {1, 2, 3, 4, 5}, {512 * MB, 256 * MB, 512 * MB, 256 * MB, 56000, 10 * MB}},
        {"a 24 GB machine", {100, 5, 100, 100, 100}, {24106 * MB, 22986 * MB, 24106 * MB, 0, 1e9, 900 * MB}},
        {"a long network line", {100, 100, 100, 100, 100}, {4194304 * MB, 0, 8388608 * MB, 0, 4e11, 9e12}},
        {"small again", {0, 0, 0, 0, 0}, {64 * MB, 32 * MB, 0, 0, 0, 0}},
    };
    TTrayInfo info;
    form->TrayInfo = &info;
    form->ShowDetails->trigger();
    ASSERT_TRUE(info.isVisible());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QPoint corner(screen.width() - 1 - 1, screen.height() - 29 - 1);
    QSystemTrayIcon tray;
    TrayBarState st;
    for (const auto& c : cases) {
        const QStringList lines = trayDetailsLines(c.loads, c.figures);
        applyTrayUpdate(st.refresh(true, c.loads, {false, false, false, false}, c.figures), &tray, &info,
                        QIcon());
        ASSERT_EQ(info.out->toPlainText(), lines.join('\n')) << c.what;
        EXPECT_EQ(info.geometry().bottomRight(), corner) << c.what;
        EXPECT_GE(info.width(), 153) << c.what;
        EXPECT_GE(info.height(), 83) << c.what;
        EXPECT_EQ(info.out->geometry(), info.rect().adjusted(1, 1, -1, -1)) << "a 1-pixel frame, " << c.what;
        const QRect view = info.out->viewport()->rect();
        ASSERT_EQ(info.out->horizontalScrollBar()->value(), 0) << c.what;
        ASSERT_EQ(info.out->verticalScrollBar()->value(), 0) << c.what;
        int n = 0;
        for (QTextBlock b = info.out->document()->begin(); b.isValid(); b = b.next(), ++n) {
            const QTextLayout* layout = b.layout();
            ASSERT_EQ(layout->lineCount(), 1) << c.what;
            const QTextLine line = layout->lineAt(0);
            // Not scrolled, the view shows the document from its origin.
            const QPointF at = info.out->document()->documentLayout()->blockBoundingRect(b).topLeft() +
                               layout->position() + line.position();
            const QRectF drawn(at, QSizeF(line.naturalTextWidth(), line.height()));
            EXPECT_TRUE(QRectF(view).contains(drawn))
                << c.what << ": '" << b.text().toStdString() << "' spans " << drawn.left() << ".."
                << drawn.right() << " x " << drawn.top() << ".." << drawn.bottom() << " in a view of "
                << view.width() << " x " << view.height();
        }
        EXPECT_EQ(n, 5) << c.what;
    }
    EXPECT_EQ(info.size(), QSize(153, 83)) << "short lines give the design size back";
    info.hide();
    form->TrayInfo = nullptr;
}

// A window goes in the middle of the screen's free area along each axis where it fits, and to
// the area's left or top edge where it does not, so its top left (frame, top menu, close button)
// is always on screen.
TEST(WindowPlacement, CentresWhereItFitsElseKeepsTheTopLeftInTheArea) {
    const QSize window(640, 541);
    const struct {
        QRect area;
        QPoint expected;
    } cases[] = {
        {{0, 0, 1280, 1024}, {320, 241}},     // room on both axes: centred
        {{0, 30, 1280, 994}, {320, 256}},     // a panel above: centred in what is left
        {{0, 0, 641, 542}, {0, 0}},           // one pixel to spare
        {{0, 0, 640, 541}, {0, 0}},           // exactly the window
        {{100, 50, 640, 541}, {100, 50}},     // exactly, away from the origin
        {{0, 0, 639, 540}, {0, 0}},           // one pixel short on both axes
        {{0, 0, 640, 512}, {0, 0}},           // a 1280 x 1024 screen at twice the density
        {{0, 0, 800, 500}, {80, 0}},          // too low only: centred across, at the top
        {{0, 0, 600, 1000}, {0, 229}},        // too narrow only: at the left, centred down
        {{-1280, 24, 600, 400}, {-1280, 24}}, // a second screen left of the first, too small
    };
    for (const auto& c : cases) {
        const QPoint at = placeInArea(c.area, window);
        EXPECT_EQ(at, c.expected) << c.area.width() << "x" << c.area.height() << ": at " << at.x() << ","
                                  << at.y();
        EXPECT_TRUE(c.area.contains(at)) << "top left off the area";
        if (c.area.width() >= window.width() && c.area.height() >= window.height()) {
            EXPECT_TRUE(c.area.contains(QRect(at, window))) << "a window that fits lies wholly inside";
        }
    }
}

TEST_F(MainWindow, FirstShowPlacesTheWindowInTheScreensFreeArea) {
    form->show();
    const QRect area = form->screen()->availableGeometry();
    EXPECT_EQ(form->pos(), placeInArea(area, form->size()));
    form->hide();
}

} // namespace
