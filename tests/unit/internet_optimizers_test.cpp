/*
 * Presses the Internet page's two optimizer buttons over a simulated registry and checks the
 * progress dialog, the captions, the stored values and the marker files. The markers inet_opt.dat
 * and http_opt.dat carry the state: a successful optimization leaves one, a restore removes it,
 * and the captions follow them at start. SetUp chooses a connection type and speed before a test
 * presses anything, because a run without a type changes nothing. The later fixtures cover the
 * start of the program, plain and with the restore argument.
 */
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <filesystem>

#include "app/windows/status_form.h"
#include "controls/htedit.h"
#include "monitors/os_name.h"
#include "support/main_form_fixture.h"

namespace {

const char* const TcpipPath = "SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters";

// The main window and its progress dialog on a simulated Linux machine whose TCP/IP key holds
// today's larger window and a reordering limit of 3.
class InternetOptimizers : public MainFormFixture {
protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        // The name is reset for each test, so that one found earlier in the same process does not
        // carry over.
        resetOsName();
        tcpip()->WriteInteger("GlobalMaxTcpWindowSize", 4194304);
        tcpip()->WriteInteger("TcpMaxDupAcks", 1);
        // These three choices come back in the result line as "LAN/Fiber 100 Mbps".
        form->page<TInternetPage>().con_type->setCurrentIndex(2);
        form->page<TInternetPage>().con_speed->setText("100");
        form->page<TInternetPage>().con_speed_unit->setCurrentIndex(1);
        // The timer runs beforehand so that the tests can check it is active again after a run.
        form->UpdateTimer->start();
    }
    // The key is opened anew on each call, so a check reads what the simulated tree holds at that
    // moment.
    std::unique_ptr<RegistryKey> tcpip() {
        return sim.simRegistry().tree.openKey(HKEY_LOCAL_MACHINE, TcpipPath, RegAccess::Full, true);
    }
    // Index 0 is the "Status" heading. In a full run "Results" is at 4 and the outcome at 5; a run
    // that stops after gathering information has its outcome at 3.
    std::vector<std::string> dialogLines() const {
        std::vector<std::string> lines;
        for (int i = 0; i < status->info->lineCount(); ++i)
            lines.push_back(status->info->line(i).toStdString());
        return lines;
    }
    bool exists(const char* name) const { return std::filesystem::exists(file(name)); }
};

TEST_F(InternetOptimizers, TheButtonOptimizesThenRestores) {
    ASSERT_EQ(GetOsName(), "Linux");
    // The run is over when press returns, so everything can be checked right after it.
    press(form->page<TInternetPage>().opt_tcpip);
    EXPECT_EQ(status->title->text(), "Optimizing Internet Settings");
    EXPECT_EQ(dialogLines(),
              (std::vector<std::string>{"Status", "Gathering Information", "Optimizing Settings 100%",
                                        "Updating Network Settings", "Results",
                                        "Your Internet Settings have been Optimized for: LAN/Fiber 100 Mbps",
                                        "GlobalMaxTcpWindowSize was already better (4194304): left as it is",
                                        "The new settings are in effect now."}));
    EXPECT_EQ(form->page<TInternetPage>().opt_tcpip->Caption(), "Restore Internet Settings");
    EXPECT_TRUE(exists("inet_opt.dat"));
    EXPECT_EQ(tcpip()->ReadInteger("TcpMaxDupAcks"), 2u);
    EXPECT_EQ(tcpip()->ReadInteger("GlobalMaxTcpWindowSize"), 4194304u) << "never made smaller";
    // This value did not exist before the run. Restoring must therefore delete it, while
    // TcpMaxDupAcks goes from 2 back to its earlier 1.
    EXPECT_EQ(tcpip()->ReadInteger("TcpWindowSize"), 256960u);
    EXPECT_FALSE(status->isVisible());
    EXPECT_TRUE(form->UpdateTimer->isActive());
    EXPECT_EQ(status->cancel->Caption(), "Close");

    // The marker now exists, so the same button restores.
    press(form->page<TInternetPage>().opt_tcpip);
    EXPECT_EQ(status->title->text(), "Restoring Internet Settings");
    EXPECT_EQ(dialogLines()[5], "Your Original Internet Settings have been Restored");
    EXPECT_EQ(form->page<TInternetPage>().opt_tcpip->Caption(), "Optimize Internet Settings");
    EXPECT_FALSE(exists("inet_opt.dat"));
    EXPECT_EQ(tcpip()->ReadInteger("TcpMaxDupAcks"), 1u);
    EXPECT_FALSE(tcpip()->ValueExists("TcpWindowSize"));
    EXPECT_TRUE(messages.empty());
}

TEST_F(InternetOptimizers, BrowserButtonAndNothingSelected) {
    // Index -1 means that no type is selected. The run then ends without a settings step and
    // without a marker.
    form->page<TInternetPage>().con_type->setCurrentIndex(-1);
    form->page<TInternetPage>().con_speed->setText("");
    press(form->page<TInternetPage>().opt_http);
    EXPECT_EQ(status->title->text(), "Optimizing Browser Settings");
    EXPECT_EQ(dialogLines(),
              (std::vector<std::string>{"Status", "Gathering Information", "Results",
                                        "Choose your connection type on the Internet page first."}));
    EXPECT_EQ(form->page<TInternetPage>().opt_http->Caption(), "Optimize Browser Settings");
    EXPECT_FALSE(exists("http_opt.dat"));

    form->page<TInternetPage>().con_type->setCurrentIndex(1);
    press(form->page<TInternetPage>().opt_http);
    EXPECT_EQ(dialogLines()[3], "No Firefox profile was found.") << "the simulated machine has none yet";
    EXPECT_FALSE(exists("http_opt.dat"));

    // With this key present there are browser settings to change, so the next press succeeds where
    // the last one found nothing.
    sim.simRegistry().tree.create(HKEY_CURRENT_USER,
                                  "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings");
    press(form->page<TInternetPage>().opt_http);
    // The speed box is still empty, which leaves two blanks between the type and the unit.
    EXPECT_EQ(dialogLines()[5], "Your Browser Settings have been Optimized for: Cable/DSL  Mbps");
    EXPECT_EQ(dialogLines()[6], "You must restart your Browser to use the new settings!");
    EXPECT_EQ(form->page<TInternetPage>().opt_http->Caption(), "Restore Browser Settings");
    EXPECT_TRUE(exists("http_opt.dat"));
    EXPECT_EQ(form->page<TInternetPage>().opt_tcpip->Caption(), "Optimize Internet Settings")
        << "each button has its own state";
}

TEST_F(InternetOptimizers, WithoutAdministratorRightsTheStateStays) {
    // The root becomes read-only only here, after SetUp has written its starting values below it.
    sim.simRegistry().readOnlyRoots.insert(HKEY_LOCAL_MACHINE);
    press(form->page<TInternetPage>().opt_tcpip);
    EXPECT_EQ(dialogLines()[5], "Administrator rights are needed to change these settings.");
    // Six lines mean that the message is the last one and no success text follows it.
    EXPECT_EQ(dialogLines().size(), 6u);
    EXPECT_EQ(form->page<TInternetPage>().opt_tcpip->Caption(), "Optimize Internet Settings");
    EXPECT_FALSE(exists("inet_opt.dat"));
    EXPECT_EQ(tcpip()->ReadInteger("TcpMaxDupAcks"), 1u);
}

TEST_F(InternetOptimizers, ASecondClickDuringTheRunDoesNothing) {
    int clicks = 0;
    // Runs while the first run lets pending messages run.
    QTimer::singleShot(0, form.get(), [&] {
        ++clicks;
        press(form->page<TInternetPage>().opt_tcpip);
        EXPECT_EQ(status->title->text(), "Optimizing Internet Settings");
    });
    press(form->page<TInternetPage>().opt_tcpip);
    // A count of 1 directly after press proves that the timer fired inside the first run. Without
    // this the test could pass with no second click at all.
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(exists("inet_opt.dat")) << "not restored again by the second click";
    EXPECT_EQ(form->page<TInternetPage>().opt_tcpip->Caption(), "Restore Internet Settings");
    press(form->page<TInternetPage>().opt_tcpip);
    EXPECT_FALSE(exists("inet_opt.dat")) << "the busy flag was cleared";
}

TEST_F(InternetOptimizers, AFailureClosesTheDialogAndShowsTheError) {
    // A directory of the same name keeps the file from being opened for writing. exists would also
    // be true for the directory, so the caption is checked instead until it is removed.
    std::filesystem::create_directory(file("inet_opt.dat")); // the marker cannot be written
    press(form->page<TInternetPage>().opt_tcpip);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].first, MessageKind::Error);
    EXPECT_FALSE(status->isVisible());
    EXPECT_TRUE(form->UpdateTimer->isActive());
    EXPECT_EQ(form->page<TInternetPage>().opt_tcpip->Caption(), "Optimize Internet Settings");
    std::filesystem::remove(file("inet_opt.dat"));
    press(form->page<TInternetPage>().opt_tcpip);
    EXPECT_TRUE(exists("inet_opt.dat")) << "the busy flag was cleared";
}

// Adds nothing to its base. It groups the tests that call InitTimerTimer themselves.
class OptimizerStart : public InternetOptimizers {};

TEST_F(OptimizerStart, CaptionsFollowTheMarkerFiles) {
    // An empty file is enough here, since the caption depends on the marker being there.
    QFile(QString::fromStdString(file("http_opt.dat"))).open(QIODevice::WriteOnly);
    form->InitTimerTimer();
    form->hide();
    EXPECT_EQ(form->page<TInternetPage>().opt_tcpip->Caption(), "Optimize Internet Settings");
    EXPECT_EQ(form->page<TInternetPage>().opt_http->Caption(), "Restore Browser Settings");
}

class RestoreModeStart : public OptimizerStart {
    std::string startArg() const override { return "restore"; }
};

TEST_F(RestoreModeStart, RestoresEveryOptimizedSettingWithTheButtonHidden) {
    sim.simRegistry().tree.create(HKEY_CURRENT_USER,
                                  "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings");
    // Even with the restore argument the buttons still optimize. The argument takes effect in
    // InitTimerTimer below.
    press(form->page<TInternetPage>().opt_tcpip);
    form->page<TInternetPage>().con_type->setCurrentIndex(1);
    press(form->page<TInternetPage>().opt_http);
    // Both markers must be there first, or the checks that they are gone would prove nothing.
    ASSERT_TRUE(exists("inet_opt.dat") && exists("http_opt.dat"));
    // The button is shown on purpose, so that finding it hidden later is the work of the restore
    // run.
    status->cancel->setVisible(true);
    form->InitTimerTimer();
    EXPECT_FALSE(exists("inet_opt.dat"));
    EXPECT_FALSE(exists("http_opt.dat"));
    EXPECT_EQ(tcpip()->ReadInteger("TcpMaxDupAcks"), 1u);
    EXPECT_TRUE(status->cancel->isHidden());
    // The title is that of the last run, so the browser settings were restored after the TCP/IP
    // ones.
    EXPECT_EQ(status->title->text(), "Restoring Browser Settings");
}

TEST_F(RestoreModeStart, NothingRunsWhenNothingIsOptimized) {
    form->InitTimerTimer();
    // Each run sets its own title, so the unchanged one shows that none was started.
    EXPECT_EQ(status->title->text(), "Velocitrone Status") << "the dialog was never used";
}

} // namespace
