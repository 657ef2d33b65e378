// The settings as a model: its values, its saved text, and whom it tells of a change.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/setting_binder.h"
#include "cycle/cycle_choices.h"
#include "settings/settings.h"
#include "support/design_settings.h"

namespace {

// A default-constructed Settings already holds the design, without any read. The two lists differ:
// con_type is enabled with nothing chosen (index -1, empty text), while high_app starts disabled.
TEST(SettingsModel, DesignValuesAndTheirText) {
    const Settings s;
    EXPECT_EQ(s.text(), DesignSettingsText);
    EXPECT_TRUE(s.flag(setting::c_pri_system));
    EXPECT_TRUE(s.flag(setting::draw_tray_stats));
    EXPECT_EQ(s.text(setting::metrics_port), "9587");
    EXPECT_EQ(s.listIndex(setting::con_type), -1);
    EXPECT_EQ(s.listText(setting::con_type), "");
    EXPECT_FALSE(s.list(setting::high_app).enabled);
    EXPECT_TRUE(s.list(setting::con_type).enabled);
}

// Whether a lookup compiles with a key of type K (or a bare name).
template <class K>
concept FlagLookup = requires(Settings& s, K k) {
    s.flag(k);
}
|| requires(Settings& s, K k) {
    s.setFlag(k, true);
};
// The alternatives are joined by ||, so !TextLookup<K> proves that neither reading nor writing
// compiles with K, while a plain TextLookup<K> proves only that at least one of them does. The
// same holds for the other two concepts.
template <class K>
concept TextLookup = requires(Settings& s, K k) {
    s.text(k);
}
|| requires(Settings& s, K k) {
    s.setText(k, "");
};
// Nothing here is run: the expressions are only checked for whether they compile, so the arguments
// 0 and "" just have to fit the parameter types.
template <class K>
concept ListLookup = requires(Settings& s, K k) {
    s.list(k);
}
|| requires(Settings& s, K k) {
    s.listText(k);
}
|| requires(Settings& s, K k) {
    s.setList(k, 0, "");
}
|| requires(Settings& s, K k) {
    s.setListEnabled(k, true);
};

// The first half is decided at compile time, so a lookup that becomes too permissive breaks the
// build instead of failing at run time. The second half covers keys built from a string, where the
// compiler knows the kind but not whether the name belongs to it.
TEST(SettingsModel, LookupsAreTypedByTheRowsKind) {
    // A key of the wrong kind, or a bare name, does not compile.
    static_assert(FlagLookup<FlagKey> && !FlagLookup<TextKey> && !FlagLookup<ListKey>);
    static_assert(TextLookup<TextKey> && !TextLookup<FlagKey> && !TextLookup<ListKey>);
    static_assert(ListLookup<ListKey> && !ListLookup<FlagKey> && !ListLookup<TextKey>);
    // These lines hold only while a key must be spelled out, as in FlagKey("..."). An implicit
    // constructor from a string would let bare names through and break the build here.
    static_assert(!FlagLookup<const char*> && !TextLookup<const char*> && !ListLookup<const char*>);
    static_assert(!FlagLookup<std::string> && !TextLookup<std::string> && !ListLookup<std::string>);
    static_assert(std::is_same_v<decltype(std::declval<Settings&>().flag(setting::det_sec)), bool>);
    // Texts and lists are handed out as references to const, so a caller can't change a value
    // through them and has to use the setters, which tell the listeners.
    static_assert(
        std::is_same_v<decltype(std::declval<Settings&>().text(setting::con_speed)), const std::string&>);
    static_assert(
        std::is_same_v<decltype(std::declval<Settings&>().list(setting::high_app)), const Settings::List&>);

    // A key made from data (a control's object name) is checked against its row when used.
    Settings s;
    EXPECT_THROW(s.flag(FlagKey("con_speed")), std::logic_error);
    EXPECT_THROW(s.text(TextKey("show_tray")), std::logic_error);
    EXPECT_THROW(s.list(ListKey("cpu_limit")), std::logic_error);
    // Only the letter case differs from show_tray. Keys are stricter here than saved files, where
    // an entry such as C_PRI_SYSTEM is still matched.
    EXPECT_THROW(s.setFlag(FlagKey("Show_Tray"), true), std::logic_error) << "the table's names are exact";
    EXPECT_NO_THROW(s.flag(setting::RadioButton1)) << "a radio button is a flag";
}

// A saved text read and written again keeps its bytes; values that need it are encoded.
TEST(SettingsModel, ASavedTextReadsBackToTheSameBytes) {
    Settings s;
    // A comma ends an entry in the saved text, so the one inside a value is written as |, and 1,5
    // becomes 1|5.
    s.setText(setting::con_speed, "1,5");
    // Braces and # are encoded as well: {x}#y is saved as <x>*y and must come back as typed.
    s.setText(setting::ram_qk, "{x}#y");
    // Index 2 is the third item, so the saved text is LAN/Fiber and the string passed here leaves
    // no trace.
    s.setList(setting::con_type, 2, "ignored: a fixed list's text is its item's");
    s.setList(setting::high_app, -1, "firefox-esr (Mozilla Firefox)");
    s.setListEnabled(setting::high_app, true);
    s.setFlag(setting::RadioButton1, true);
    s.setFlag(setting::draw_tray_stats, false);
    const std::string text = s.text();
    // The leading comma in the pattern ties the match to the start of an entry, so a longer name
    // that ends in con_speed can't satisfy it.
    EXPECT_NE(text.find(",con_speed=1|5,"), std::string::npos);
    EXPECT_NE(text.find(",ram_qk=<x>*y,"), std::string::npos);
    EXPECT_NE(text.find(",con_type=2,con_type.Text=LAN/Fiber,con_type.Enabled=1,"), std::string::npos);
    EXPECT_NE(text.find("high_app=-1,high_app.Text=firefox-esr (Mozilla Firefox),high_app.Enabled=1,"),
              std::string::npos);
    // This object starts from the design, so each difference set above has to arrive through the
    // text.
    Settings other;
    other.read(text);
    EXPECT_EQ(other.text(), text);
    EXPECT_EQ(other.text(setting::ram_qk), "{x}#y");
    EXPECT_EQ(other.listText(setting::high_app), "firefox-esr (Mozilla Firefox)");
    // A typed list's chosen index (from the programs it offered then) is written, but read back
    // only its text counts.
    s.setList(setting::high_app, 3, "firefox-esr (Mozilla Firefox)");
    EXPECT_NE(s.text().find("high_app=3,"), std::string::npos);
    other.read(s.text());
    // Index 3 meant something only in the list of programs offered at that moment, so the reader
    // gets -1 with the text intact.
    EXPECT_EQ(other.listIndex(setting::high_app), -1);
    EXPECT_EQ(other.listText(setting::high_app), "firefox-esr (Mozilla Firefox)");
}

TEST(SettingsModel, AFixedListsIndexOutsideItsItemsChoosesNone) {
    Settings s;
    // The list has two items, 0 and 1, so 2 is the first index past the end and -2 lies below the
    // -1 that means none. The text passed is a valid item's, yet it can't rescue a bad index.
    for (int index : {-2, 2, 9}) {
        s.setList(setting::con_speed_unit, index, "Mbps");
        EXPECT_EQ(s.listIndex(setting::con_speed_unit), -1) << index;
        EXPECT_EQ(s.listText(setting::con_speed_unit), "") << index;
    }
    // The reverse case: a good index with an empty text still yields the item's own text.
    s.setList(setting::con_speed_unit, 1, "");
    EXPECT_EQ(s.listText(setting::con_speed_unit), "Mbps");
}

TEST(SettingsModel, AReservedCharacterIsRefusedWhenWritten) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("settings.dat").toStdString();
    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // load opens the file.
    std::ofstream(path, std::ios::binary) << "cpu_limit=55,";
    Settings s = Settings::load(path);
    EXPECT_EQ(s.text(setting::cpu_limit), "55");
    // The setter accepts the character; the refusal comes from save, since | is what a comma is
    // turned into and could not be told apart when read back.
    s.setText(setting::quick, "a|b");
    try {
        s.save(path);
        ADD_FAILURE() << "a reserved character was written";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "The character | is not allowed");
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream kept;
    kept << in.rdbuf();
    // The refusal must come before the existing file is touched, otherwise a failed save would
    // cost the user the last good settings.
    EXPECT_EQ(kept.str(), "cpu_limit=55,") << "the old file stays";
    s.setText(setting::quick, "ab");
    s.save(path);
    std::ifstream again(path, std::ios::binary);
    std::ostringstream written;
    written << again.rdbuf();
    // The file is the text plus one closing NUL. The count constructor is needed because a "\0"
    // literal would convert to an empty string.
    EXPECT_EQ(written.str(), s.text() + std::string(1, '\0'));
}

// Listeners hear of each change once, in the file's order, and of nothing that stayed.
TEST(SettingsModel, ListenersHearEachChangeInTheFilesOrder) {
    Settings s;
    std::vector<std::string> heard;
    s.listen([&](const std::string& name) { heard.push_back(name); });
    // Both values equal the design's (on, and 80), so these calls change nothing.
    s.setFlag(setting::c_pri_system, true);
    s.setText(setting::cpu_limit, "80");
    EXPECT_TRUE(heard.empty()) << "unchanged values are not told";
    // The text names log_scale_disk first, but cpu_limit is heard first: the order is that of the
    // settings' own file layout, not of the text being read. c_pri_system and log_scale_disk
    // repeat their design values and stay silent.
    s.read("log_scale_disk=1,cpu_limit=70,c_pri_system=1,max_r=0,");
    // Every entry the text lacks reads empty: most of the design's values change.
    ASSERT_GE(heard.size(), 3u);
    EXPECT_EQ(heard.front(), "cpu_limit");
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "cpu_limit"), 1);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "c_pri_system"), 0);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "log_scale_disk"), 0);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "metrics_port"), 0) << "a newer setting keeps its value";
    heard.clear();
    // cpu_limit goes from 70 back to 80, so it is again the first to be told.
    s.read("");
    EXPECT_EQ(s.text(), DesignSettingsText) << "an empty text stands for the design";
    EXPECT_EQ(heard.front(), "cpu_limit");
}

// A listener that fails does not stop the later settings; the first failure is raised at the end.
TEST(SettingsModel, AFailingListenerDoesNotStopTheRead) {
    Settings s;
    int failures = 0;
    // The listener fails for two settings, which lets the test tell the first failure from a later
    // one: both calls must happen, but only the message for cpu_limit may come out of read.
    s.listen([&](const std::string& name) {
        if (name == "cpu_limit" || name == "ram_limit") {
            ++failures;
            throw std::runtime_error("listener failed on " + name);
        }
    });
    try {
        s.read("cpu_limit=61,ram_limit=62,log_scale_disk=0,");
        ADD_FAILURE() << "the failure was not raised";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "listener failed on cpu_limit");
    }
    EXPECT_EQ(failures, 2);
    EXPECT_EQ(s.text(setting::ram_limit), "62");
    EXPECT_FALSE(s.flag(setting::log_scale_disk)) << "later settings still take their values";
    // The listener is still attached and would also throw a runtime_error if cpu_limit became 1.
    // The unchanged 61 below is therefore what shows that the braces are checked before any value
    // is applied.
    EXPECT_THROW(s.read("{cpu_limit=1,"), std::runtime_error);
    EXPECT_EQ(s.text(setting::cpu_limit), "61") << "a text whose braces do not balance changes nothing";
}

TEST(SettingsModel, TheCyclesChoicesComeFromTheSettings) {
    Settings s;
    s.read("con_speed=512,con_speed_unit=1,show_tray=1,RadioButton1=1,log_scale_net=1,max_w=40,"
           "c_low_app=1,low_app.Text=nice (Nice),cpu_limit=70,ram_limit=60,block_pops=1,");
    // The two flags are not settings: they come back as ramLimitEditing (true) and
    // pageLimitEditing (false).
    const CycleChoices c = cycleChoices(s, true, false);
    EXPECT_EQ(c.connectionSpeed, "512");
    EXPECT_EQ(c.connectionUnit, 1);
    EXPECT_TRUE(c.showTray);
    EXPECT_FALSE(c.drawTrayStats);
    // Only the net scale is named in the text and it sits third; the other three are missing and
    // so read as off. The disk maxima work alike: max_w=40 fills the middle place and the missing
    // ones are empty.
    EXPECT_EQ(c.logScales, (std::array<bool, 4>{false, false, true, false}));
    EXPECT_EQ(c.diskMaxima, (std::array<std::string, 3>{"", "40", ""}));
    EXPECT_TRUE(c.lowerLowApp);
    EXPECT_FALSE(c.raiseHighApp);
    EXPECT_EQ(c.lowApp, "nice (Nice)");
    EXPECT_EQ(c.cpuLimit, "70");
    EXPECT_EQ(c.ramLimit, "60");
    EXPECT_TRUE(c.ramLimitEditing);
    EXPECT_FALSE(c.pageLimitEditing);
    EXPECT_TRUE(c.blockPopups);
    EXPECT_FALSE(c.allowPopups);
    EXPECT_EQ(connectionSpeed(c.connectionSpeed, c.connectionUnit), 512001000.0);
}

// Bound controls show their setting from the start, change it at once, and show its changes.
TEST(SettingBinding, ControlsAndSettingsFollowEachOther) {
    Settings s;
    // Destruction runs in reverse order: the window and its controls go first, then the binder,
    // then the settings, so the binder meets controls that vanish before it does.
    SettingBinder binder(s);
    QWidget window;
    auto* box = new QCheckBox(&window);
    auto* edit = new QLineEdit(&window);
    auto* list = new QComboBox(&window);
    list->addItems({"Modem", "Cable/DSL", "LAN/Fiber"});
    auto* typed = new QComboBox(&window);
    typed->setEditable(true);
    // Both radio buttons have the same parent, which makes them exclusive in Qt: checking one
    // unchecks the other.
    auto* icon = new QRadioButton(&window);
    auto* bars = new QRadioButton(&window);
    binder.bind(box, "c_pri_system");
    binder.bind(edit, "cpu_limit");
    binder.bind(list, "con_type");
    binder.bind(typed, "high_app");
    binder.bind(icon, "RadioButton1");
    binder.bind(bars, "draw_tray_stats");
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(edit->text(), "80");
    // Qt selects the first item when items are added to an empty list, so -1 shows that bind
    // replaced the control's state with the setting's.
    EXPECT_EQ(list->currentIndex(), -1);
    EXPECT_FALSE(typed->isEnabled());
    EXPECT_TRUE(bars->isChecked());

    box->setChecked(false);
    edit->setText("65");
    list->setCurrentIndex(1);
    // The enabled state is part of a list setting, so enabling the control has to reach the
    // settings just as its text does.
    typed->setEnabled(true);
    typed->setCurrentText("firefox-esr (Mozilla Firefox)");
    icon->setChecked(true); // the other radio button clears itself
    EXPECT_FALSE(s.flag(setting::c_pri_system));
    EXPECT_EQ(s.text(setting::cpu_limit), "65");
    EXPECT_EQ(s.listIndex(setting::con_type), 1);
    EXPECT_EQ(s.listText(setting::con_type), "Cable/DSL");
    EXPECT_TRUE(s.list(setting::high_app).enabled);
    EXPECT_EQ(s.listText(setting::high_app), "firefox-esr (Mozilla Firefox)");
    EXPECT_TRUE(s.flag(setting::RadioButton1));
    EXPECT_FALSE(s.flag(setting::draw_tray_stats));

    // RadioButton1 is on at this point. Qt ignores setChecked(false) on the checked button of an
    // exclusive set, so showing both as clear takes more than a plain setChecked.
    s.read("cpu_limit=30,con_type=2,high_app.Text=nice (Nice),high_app.Enabled=0,RadioButton1=0,"
           "draw_tray_stats=0,");
    EXPECT_EQ(edit->text(), "30");
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(list->currentText(), "LAN/Fiber");
    EXPECT_EQ(typed->currentText(), "nice (Nice)");
    EXPECT_FALSE(typed->isEnabled());
    EXPECT_FALSE(icon->isChecked());
    EXPECT_FALSE(bars->isChecked()) << "a saved file can clear both radio buttons";
    s.setText(setting::cpu_limit, "90");
    EXPECT_EQ(edit->text(), "90");

    // A control that is gone is no longer shown anything.
    delete edit;
    // The setting must still take its value with its control deleted; a binder that kept the old
    // pointer would write to freed memory here.
    s.setText(setting::cpu_limit, "91");
    EXPECT_EQ(s.text(setting::cpu_limit), "91");
}

} // namespace
