// The main window's face: page switch, frame buttons, top menu, links and the tray menu.
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QStackedWidget>
#include <QTextEdit>
#include <QWindow>

#include "app/about_form.h"
#include "app/pages/page_table.h"
#include "app/product.h"
#include "app/tray_info.h"
#include "app/window_frame.h"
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
    EXPECT_TRUE(form->Pages->widget(2)->isAncestorOf(form->FreeRAM));
    EXPECT_TRUE(form->Pages->widget(6)->isAncestorOf(form->run_crash_recovery));
    form->hide();
}

TEST_F(MainWindow, IntroductionsAreTheirLinesVerbatim) {
    auto intro = [&](int i) { return form->Pages->widget(i)->findChild<QTextEdit*>("intro"); };
    ASSERT_NE(intro(0), nullptr);
    EXPECT_EQ(intro(0)->toPlainText(),
              "The System Overview shows you the current status of your system and helps you decide how \n"
              "you can improve system performace.");
    EXPECT_EQ(intro(0)->lineWrapMode(), QTextEdit::NoWrap);
    EXPECT_EQ(intro(6)->toPlainText().count('\n'), 2) << "Anti-Crash has three lines";
    EXPECT_EQ(intro(9)->toPlainText(), intro(8)->toPlainText());
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(intro(i)->isReadOnly() && !intro(i)->isEnabled()) << i;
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
    QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(info.pos(), QPoint(screen.width() - 153 - 1, screen.height() - 83 - 29));
    form->ShowDetails->trigger();
    EXPECT_FALSE(info.isVisible());
    EXPECT_EQ(form->ShowDetails->text(), "Show Details");
    form->TrayInfo = nullptr;
}

} // namespace
