/*
 * Checks the settings through the program's windows: a test edits controls and compares the bytes
 * that are saved, or puts a file in place, starts up and looks at the controls. Text flows from
 * the file into the form's settings and on to the bound controls, and edits take the same way back
 * until a save. The session's end saves only once the file has been read, so tests that expect it
 * to write call startUp first. Loading failures and refused exits show up in the recorded
 * messages, which the tests count and compare.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "app/settings.h"
#include "support/design_settings.h"
#include "support/main_form_fixture.h"

namespace {

const std::string& designText = DesignSettingsText;

// Gives the tests the raw bytes of the settings file and direct ways into the window's settings.
// apply and save catch nothing, so a failure there reaches the test as an exception and not as a
// recorded message.
class WindowSettings : public MainFormFixture {
protected:
    // Binary mode keeps the closing NUL and any other byte as it is. A missing file gives an empty
    // string, just like an empty one, so tests that care about the difference ask QFile::exists.
    std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The stream is a temporary that closes at the end of the statement, so the data is complete
    // before the next call reads it. NULs inside the data are written too, as the string carries
    // its own length.
    void writeFile(const std::string& path, const std::string& data) {
        std::ofstream(path, std::ios::binary) << data;
    }
    // The initialisation's own first steps: note the design, then read the file if any.
    void startUp() {
        // Calling the timer's handler directly makes the start-up happen now, without waiting in
        // an event loop. The window is hidden afterwards, so a test that checks visibility has to
        // show it first.
        form->InitTimerTimer();
        form->hide();
    }
    // Reads text into the window's settings; its controls show them.
    void apply(const std::string& text) { form->settings().read(text); }
    void save() { form->settings().save(run().SettingsPath); }
    // Counts only the messages of kind Error; other kinds may be recorded without upsetting a
    // test. Each comparison adds 0 or 1.
    int errors() const {
        int n = 0;
        for (auto& m : messages)
            n += m.first == MessageKind::Error;
        return n;
    }
};

TEST_F(WindowSettings, TheDesignStateSavesToTheKnownTextAndOneNul) {
    save();
    EXPECT_EQ(readFile(run().SettingsPath), designText + std::string(1, '\0'));
}

TEST_F(WindowSettings, MissingFileKeepsTheDesignAndTheFirstSaveWritesIt) {
    startUp();
    EXPECT_TRUE(form->page<TCpuPage>().c_pri_system->isChecked());
    // Starting without a file must not create one; the file appears only with the save on exit
    // below.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(run().SettingsPath)));
    EXPECT_EQ(Settings().text(), designText);
    EXPECT_EQ(form->settings().text(), designText);
    EXPECT_TRUE(form->exitProgram());
    EXPECT_EQ(readFile(run().SettingsPath), designText + std::string(1, '\0'));
}

// The program ends while a capture shows "Press Quick Keys...": the combination from before
// the capture is saved, and the capture does not write over it afterwards.
TEST_F(WindowSettings, AnEndDuringAQuickKeyCaptureSavesTheCombinationFromBefore) {
    startUp();
    form->page<TMemoryPage>().ram_qk->setText("CTRL+ALT+M");
    // The timer has to be set before the press, because press does not return until the capture is
    // over. The event then runs inside the capture and ends the session from there.
    QTimer::singleShot(0, form.get(), [this] { form->endSession(); });
    press(form->page<TMemoryPage>().set_ram_qk); // nothing held: the capture waits until the end
    EXPECT_TRUE(form->isClosing());
    const std::string saved = readFile(run().SettingsPath);
    EXPECT_NE(saved.find(",ram_qk=CTRL+ALT+M,"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("Press Quick Keys"), std::string::npos) << saved;
    // The capture has returned by now, so this shows that its own clean-up left the restored
    // combination in place.
    EXPECT_EQ(form->page<TMemoryPage>().ram_qk->text(), "CTRL+ALT+M");
}

TEST_F(WindowSettings, EmptyFileAppliesTheDesignDefaults) {
    // The second content needs its explicit length of 13 (the NUL plus the 12 characters of the
    // entry), or the string would stop at the NUL. Text ends at the first NUL, so this file counts
    // as empty and cpu_limit=5 is not seen.
    for (const std::string& content : {std::string(), std::string("\0cpu_limit=5,", 13)}) {
        writeFile(run().SettingsPath, content);
        // A value that differs from the design, so that 80 below proves the defaults were applied
        // and not merely left alone.
        form->page<TCpuPage>().cpu_limit->setText("12");
        LoadSettingsFile(*form);
        EXPECT_EQ(form->page<TCpuPage>().cpu_limit->text(), "80");
    }
    EXPECT_EQ(errors(), 0);
}

TEST_F(WindowSettings, ValuesRoundTripThroughTheFile) {
    form->page<TInternetPage>().con_speed->setText("1,5");
    form->page<TAntiCrashPage>().quick->setText("CTRL+SHIFT+R");
    form->page<TMemoryPage>().ram_qk->setText("{x}#y");
    form->page<TInternetPage>().con_type->setCurrentIndex(2);
    form->page<TInternetPage>().con_speed_unit->setCurrentIndex(1);
    // Ticking the box enables the high_app list, which is why the saved text below has
    // high_app.Enabled=1 without the test enabling it.
    form->page<TCpuPage>().c_high_app->setChecked(true);
    form->page<TCpuPage>().high_app->setCurrentText("firefox-esr (Mozilla Firefox)");
    options->show_icon->setChecked(true);
    save();
    std::string saved = readFile(run().SettingsPath);
    EXPECT_NE(saved.find(",con_speed=1|5,"), std::string::npos);
    EXPECT_NE(saved.find(",ram_qk=<x>*y,"), std::string::npos);
    EXPECT_NE(saved.find(",high_app=-1,high_app.Text=firefox-esr (Mozilla Firefox),high_app.Enabled=1,"),
              std::string::npos);

    // A second window, at design values, reads it all back.
    TMainForm other;
    // The second window's own timer is stopped so that its start-up runs exactly when called
    // below, after the options window is attached.
    other.InitTimer->stop();
    TOptionsForm otherOptions;
    // The options window has to be attached before the start-up for its controls to be checked
    // against the file's values.
    other.attachOptionsForm(&otherOptions);
    other.InitTimerTimer();
    other.hide();
    EXPECT_EQ(other.page<TInternetPage>().con_speed->text(), "1,5");
    EXPECT_EQ(other.page<TAntiCrashPage>().quick->text(), "CTRL+SHIFT+R");
    EXPECT_EQ(other.page<TMemoryPage>().ram_qk->text(), "{x}#y");
    EXPECT_EQ(other.page<TInternetPage>().con_type->currentIndex(), 2);
    EXPECT_EQ(other.page<TInternetPage>().con_speed_unit->currentText(), "Mbps");
    EXPECT_TRUE(other.page<TCpuPage>().high_app->isEnabled());
    EXPECT_EQ(other.page<TCpuPage>().high_app->currentText(), "firefox-esr (Mozilla Firefox)");
    EXPECT_TRUE(otherOptions.show_icon->isChecked());
    // The two radio buttons exclude each other, so choosing show_icon in the first window was
    // saved with draw_tray_stats off.
    EXPECT_FALSE(otherOptions.draw_tray_stats->isChecked());
    // Saving the second window would give the same bytes, which also covers the settings not
    // checked one by one above.
    EXPECT_EQ(other.settings().text() + std::string(1, '\0'), saved);
}

TEST_F(WindowSettings, OlderFilesDuplicatesAndLetterCase) {
    // Checked beforehand, so that the missing entry has something to clear.
    form->page<TSecurityPage>().det_sec->setChecked(true);
    // Names match whatever their letter case, the first of two equal entries wins (60, not 70),
    // and an unknown name is passed over.
    apply("C_PRI_SYSTEM=0,cpu_limit=60,cpu_limit=70,con_speed_unit=1,show_tray=1,unknown=5,");
    EXPECT_FALSE(form->page<TCpuPage>().c_pri_system->isChecked());
    EXPECT_EQ(form->page<TCpuPage>().cpu_limit->text(), "60");
    EXPECT_FALSE(form->page<TSecurityPage>().det_sec->isChecked())
        << "an entry the file lacks unchecks its box";
    EXPECT_EQ(form->page<TInternetPage>().con_type->currentText(), "Modem")
        << "a missing list entry selects the first item";
    EXPECT_EQ(form->page<TInternetPage>().con_speed_unit->currentIndex(), 1);
    // A missing text becomes empty; it does not fall back to the design's 75.
    EXPECT_EQ(form->page<TMemoryPage>().ram_limit->text(), "");
    EXPECT_TRUE(form->page<TInternetPage>().con_type->isEnabled());
    EXPECT_TRUE(options->show_tray->isChecked());
    EXPECT_FALSE(options->draw_tray_stats->isChecked()) << "a radio button can be cleared by the file";
}

// A file written before the metrics option keeps its port at 9587; one that saved it keeps its own.
TEST_F(WindowSettings, AFileFromBeforeTheMetricsOptionKeepsThePort) {
    options->metrics_port->setText("1234");
    apply("c_pri_system=0,cpu_limit=60,");
    EXPECT_EQ(options->metrics_port->text(), "1234") << "a missing newer setting keeps the shown value";
    options->metrics_port->setText("9587");
    apply("c_pri_system=0,cpu_limit=60,");
    EXPECT_EQ(options->metrics_port->text(), "9587");
    apply("metrics_port=9600,");
    EXPECT_EQ(options->metrics_port->text(), "9600");
    // An entry that is present but empty clears the port, unlike a missing one, which leaves the
    // shown value.
    apply("METRICS_PORT=,");
    EXPECT_EQ(options->metrics_port->text(), "");
}

TEST_F(WindowSettings, ValuesThatAreNotNumbers) {
    // Each value fails in its own way: yes is not a number and leaves the box off, abc gives index
    // 0, 9 is a number but no item of the list and so chooses none, and x for .Enabled leaves the
    // list enabled.
    apply("c_pri_system=yes,con_type=abc,con_speed_unit=9,con_type.Enabled=x,high_app.Enabled=0,");
    EXPECT_FALSE(form->page<TCpuPage>().c_pri_system->isChecked());
    EXPECT_EQ(form->page<TInternetPage>().con_type->currentIndex(), 0);
    EXPECT_EQ(form->page<TInternetPage>().con_speed_unit->currentIndex(), -1);
    EXPECT_TRUE(form->page<TInternetPage>().con_type->isEnabled());
}

TEST_F(WindowSettings, ADoubleQuoteSwallowsTheFollowingEntries) {
    form->page<TInternetPage>().con_speed->setText("5\"");
    save();
    EXPECT_NE(readFile(run().SettingsPath).find(",con_speed=5\","), std::string::npos);
    // Cleared so that the text found below must have come from the file.
    form->page<TInternetPage>().con_speed->setText("");
    std::string text = readFile(run().SettingsPath);
    // Drops the closing NUL, since apply passes the text straight to read and not through the file
    // loader.
    text.pop_back();
    apply(text);
    EXPECT_EQ(form->page<TMemoryPage>().ram_limit->text(), "75") << "entries before the quote are read";
    // The unclosed quote makes the commas after it part of the value, so con_speed runs on into
    // con_type=-1. The 13 characters compared reach as far as the minus sign.
    EXPECT_EQ(form->page<TInternetPage>().con_speed->text().left(13), "5\",con_type=-")
        << "the rest joins the quoted value";
    EXPECT_FALSE(form->page<TDiskPage>().log_scale_disk->isChecked()) << "entries after it count as missing";
}

TEST_F(WindowSettings, ChangeEventsOfTheAppliedControls) {
    // c_low_app=0 comes without a low_app.Enabled entry, so the list's own default decides and not
    // the state of its box.
    apply("c_high_app=1,high_app.Enabled=1,c_low_app=0,");
    EXPECT_TRUE(form->page<TCpuPage>().high_app->isEnabled());
    EXPECT_TRUE(form->page<TCpuPage>().low_app->isEnabled()) << "a missing .Enabled entry means enabled";
    form->page<TCpuPage>().c_high_app->setChecked(false);
    EXPECT_FALSE(form->page<TCpuPage>().high_app->isEnabled()) << "the box's own event switches the list";
}

TEST_F(WindowSettings, AReservedCharacterAbortsTheExitAndKeepsTheOldFile) {
    writeFile(run().SettingsPath, "cpu_limit=55,");
    startUp();
    form->show();
    // The control takes the character without complaint; it is the save during the exit that
    // refuses it.
    form->page<TMemoryPage>().ram_qk->setText("a|b");
    EXPECT_FALSE(form->exitProgram());
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->isClosing());
    ASSERT_EQ(errors(), 1);
    EXPECT_EQ(messages.back().second, "The character | is not allowed");
    EXPECT_EQ(readFile(run().SettingsPath), "cpu_limit=55,");
    form->page<TMemoryPage>().ram_qk->setText("ab");
    // A refused exit must leave the window able to try again, so the same call succeeds once the
    // value is corrected.
    EXPECT_TRUE(form->exitProgram());
    EXPECT_NE(readFile(run().SettingsPath).find(",ram_qk=ab,"), std::string::npos);
}

TEST_F(WindowSettings, AnUnreadableFileIsReportedKeptAsideAndStartUpGoesOn) {
    // The brace is never closed, so the whole text is refused, including the well-formed
    // cpu_limit=10 before it.
    const std::string bad = "cpu_limit=10,{oops,";
    writeFile(run().SettingsPath, bad);
    startUp();
    ASSERT_EQ(errors(), 1);
    EXPECT_EQ(messages.back().second, "Tokens, {...} do not match, " + bad);
    EXPECT_EQ(form->page<TCpuPage>().cpu_limit->text(), "80") << "design values stay";
    EXPECT_TRUE(form->UpdateTimer->isActive()) << "initialisation finished";
    EXPECT_EQ(readFile(run().SettingsPath + ".bad"), bad);
    // The file was moved, not copied. With the path free, the save on exit writes the design there
    // without destroying what the user had.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(run().SettingsPath)));
    EXPECT_TRUE(form->exitProgram());
    EXPECT_EQ(readFile(run().SettingsPath), designText + std::string(1, '\0'));
    EXPECT_EQ(readFile(run().SettingsPath + ".bad"), bad) << "the user's file survives the save";
}

// The end of the session and termination signals: one save, never of values that were not
// read, and the end is never refused.
TEST_F(WindowSettings, ASignalBeforeTheFileIsReadLeavesItAlone) {
    // Valid content in a form that a save would not produce, so any write at all would show up in
    // the byte comparison.
    const std::string user = std::string("{con_speed=777,show_tray=0}") + '\0';
    writeFile(run().SettingsPath, user);
    form->endSession();
    EXPECT_TRUE(form->isClosing());
    EXPECT_FALSE(form->settingsRead());
    EXPECT_EQ(readFile(run().SettingsPath), user);
    // The late start-up must not open the way for a save: the second endSession below would
    // otherwise rewrite the file.
    form->InitTimerTimer(); // a timer that was already due still runs once
    form->hide();
    form->endSession();
    EXPECT_EQ(readFile(run().SettingsPath), user) << "the program was already ending";
}

TEST_F(WindowSettings, TheSessionEndSavesOnceAndEndsEvenWhenTheSaveIsRefused) {
    writeFile(run().SettingsPath, "cpu_limit=55,");
    startUp();
    form->show();
    form->page<TCpuPage>().cpu_limit->setText("56");
    form->endSession();
    EXPECT_TRUE(form->isClosing());
    EXPECT_FALSE(form->isVisible());
    EXPECT_NE(readFile(run().SettingsPath).find(",cpu_limit=56,"), std::string::npos);
    // What quitting does to the windows, and a second signal, save nothing more.
    writeFile(run().SettingsPath, "marker");
    form->show();
    // The qualified call runs QWidget's own close, which sends the window a close event as the
    // window manager would.
    EXPECT_TRUE(form->QWidget::close());
    form->endSession();
    EXPECT_TRUE(form->exitProgram());
    EXPECT_EQ(readFile(run().SettingsPath), "marker");
    EXPECT_EQ(errors(), 0);
}

TEST_F(WindowSettings, ARefusedSaveAtTheSessionEndKeepsTheOldFileAndShowsNothing) {
    writeFile(run().SettingsPath, "cpu_limit=55,");
    startUp();
    form->page<TInternetPage>().con_speed->setText("a|b");
    // The same refusal that stops exitProgram is passed over here: the session ends anyway,
    // without a save and without a message.
    form->endSession();
    EXPECT_TRUE(form->isClosing()) << "the end is not refused";
    EXPECT_EQ(readFile(run().SettingsPath), "cpu_limit=55,");
    EXPECT_EQ(errors(), 0) << "nobody could answer a message box";
}

TEST_F(WindowSettings, TheWindowManagersCloseWithoutATrayActsAsExit) {
    startUp();
    form->show();
    form->page<TInternetPage>().con_speed->setText("a|b");
    // False means that the window turned the close event down, because the exit behind it failed
    // on the reserved character.
    EXPECT_FALSE(form->QWidget::close());
    EXPECT_FALSE(form->isClosing());
    EXPECT_TRUE(form->isVisible());
    ASSERT_EQ(errors(), 1);
    EXPECT_EQ(messages.back().second, "The character | is not allowed");
    form->page<TInternetPage>().con_speed->setText("ab");
    form->QWidget::close();
    EXPECT_TRUE(form->isClosing());
    EXPECT_NE(readFile(run().SettingsPath).find(",con_speed=ab,"), std::string::npos);
}

TEST_F(WindowSettings, AHandlerThatFailsIsShownAndTheFileStays) {
    // All three values differ from the design, so a control that shows them must have been given
    // them by the file.
    const std::string user = "c_pri_system=0,cpu_limit=61,log_scale_disk=0,";
    writeFile(run().SettingsPath, user);
#ifdef __SANITIZE_ADDRESS__
    // Qt frees nothing of a signal an exception passes through: the leak checker would report
    // Qt's few bytes. The program's own handlers never let an exception through.
    GTEST_SKIP() << "an exception through a Qt signal leaks Qt's own memory";
#endif
    // Connected before the start-up, so that the handler throws while the file's cpu_limit=61 is
    // being applied to the control.
    QObject::connect(form->page<TCpuPage>().cpu_limit, &QLineEdit::textChanged, form.get(),
                     [] { throw std::runtime_error("handler failed"); });
    startUp();
    ASSERT_EQ(errors(), 1);
    EXPECT_EQ(messages.back().second, "handler failed");
    // Only a text that can't be read is set aside as .bad; here the text was fine and the failure
    // came from showing it.
    EXPECT_EQ(readFile(run().SettingsPath), user) << "a sound file is not moved aside";
    EXPECT_FALSE(QFile::exists(QString::fromStdString(run().SettingsPath + ".bad")));
    EXPECT_EQ(form->page<TCpuPage>().cpu_limit->text(), "61");
    EXPECT_FALSE(form->page<TCpuPage>().c_pri_system->isChecked());
    EXPECT_FALSE(form->page<TDiskPage>().log_scale_disk->isChecked())
        << "later controls still get their values";
    EXPECT_TRUE(form->UpdateTimer->isActive());
}

TEST_F(WindowSettings, LargeAndMalformedFilesDoNotHang) {
    std::string big;
    // Each entry opens a quote and a brace, closes between 0 and 6 braces and ends in a NUL, until
    // the text reaches about six million bytes.
    for (int i = 0; big.size() < 6000000; ++i)
        big += "x" + std::to_string(i) + "=\"{" + std::string(i % 7, '}') + ",,=|*<>" + std::string(1, '\0');
    for (const std::string& content :
         {big, std::string(5000000, '{') + std::string(5000000, '}'), std::string(4000000, '"'),
          std::string("cpu_limit=33,\0garbage{", 23)}) {
        // Written anew in each round, since a refused file may have been moved aside by the round
        // before.
        writeFile(run().SettingsPath, content);
        LoadSettingsFile(*form);
    }
    // The last content is sound up to its NUL. Reading 33 shows that loading still works after the
    // malformed files and that the open brace behind the NUL is not counted.
    EXPECT_EQ(form->page<TCpuPage>().cpu_limit->text(), "33");
}

} // namespace
