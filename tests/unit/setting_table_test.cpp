#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "app/pages/page_builder.h"
#include "app/pages/page_table.h"
#include "app/settings.h"
#include "settings/setting_table.h"
#include "support/design_settings.h"
#include "support/main_form_fixture.h"
#include "text/tokens.h"

namespace {

// The bytes the program wrote before the settings file's names and order came from one table:
// a fresh window's, and one with choices changed in every kind of control.
const std::string& designFile = DesignSettingsText;
const std::string changedFile =
    "c_pri_system=0,cpu_limit=65,c_high_app=1,c_low_app=0,high_app=-1,"
    "high_app.Text=firefox-esr (Mozilla Firefox),high_app.Enabled=1,low_app=-1,low_app.Text=<nice>| *2,"
    "low_app.Enabled=0,log_scale_cpu=0,free_ram_auto=0,ram_limit=75,alert_page=1,page_limit=90,"
    "ram_qk=CTRL+ALT+M,use_ram_qk=1,log_scale_mem=0,con_speed=1|5,con_type=2,con_type.Text=LAN/Fiber,"
    "con_type.Enabled=0,con_speed_unit=1,con_speed_unit.Text=Mbps,con_speed_unit.Enabled=1,log_scale_net=1,"
    "crash_recovery=1,quick_keys=1,quick=ALT+*,restart_shell=1,block_pops=0,allow_pops=0,det_sec=0,"
    "ask_sec=0,max_r=120,max_w=0,max_rw=0,log_scale_disk=0,show_tray=0,load_at_startup=1,RadioButton1=1,"
    "draw_tray_stats=0,metrics_serve=0,metrics_port=9587,";

class SettingTable : public MainFormFixture {
protected:
    // A registered control of either window by its name.
    template <class W> W* control(const char* name) {
        for (const auto* list : {&form->designControls(), &options->designControls()})
            for (QWidget* w : *list)
                if (w->objectName() == name)
                    return qobject_cast<W*>(w);
        return nullptr;
    }
    // Choices away from the design in every kind of control, with characters the file encodes.
    void changeChoices() {
        control<QCheckBox>("c_pri_system")->setChecked(false);
        control<QLineEdit>("cpu_limit")->setText("65");
        control<QCheckBox>("c_high_app")->setChecked(true);
        control<QComboBox>("high_app")->setCurrentText("firefox-esr (Mozilla Firefox)");
        control<QComboBox>("low_app")->setCurrentText("{nice}, #2");
        control<QCheckBox>("alert_page")->setChecked(true);
        control<QLineEdit>("ram_qk")->setText("CTRL+ALT+M");
        control<QLineEdit>("con_speed")->setText("1,5");
        control<QComboBox>("con_type")->setCurrentIndex(2);
        control<QComboBox>("con_speed_unit")->setCurrentIndex(1);
        control<QComboBox>("con_type")->setEnabled(false);
        control<QCheckBox>("log_scale_net")->setChecked(true);
        control<QLineEdit>("quick")->setText("ALT+#");
        control<QCheckBox>("restart_shell")->setChecked(true);
        control<QLineEdit>("max_r")->setText("120");
        control<QCheckBox>("log_scale_disk")->setChecked(false);
        control<QCheckBox>("show_tray")->setChecked(false);
        control<QRadioButton>("RadioButton1")->setChecked(true);
    }
    std::string saved() {
        form->settings().save(run().SettingsPath);
        std::ifstream in(file("settings.dat"), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

SettingKind kindOf(QWidget* w) {
    if (qobject_cast<QRadioButton*>(w))
        return SettingKind::RadioButton;
    if (qobject_cast<QCheckBox*>(w))
        return SettingKind::CheckBox;
    if (qobject_cast<QLineEdit*>(w))
        return SettingKind::LineEdit;
    if (qobject_cast<QComboBox*>(w))
        return SettingKind::List;
    // Records the failure without stopping the test; the value returned next is there because the
    // function must return one.
    ADD_FAILURE() << w->objectName().toStdString() << " is no kind of setting";
    return SettingKind::CheckBox;
}

// The entries of a written settings text as they stand, before decoding, in their order.
std::vector<std::pair<std::string, std::string>> entries(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const std::string& item : Tokens(text).list) {
        // Splits at the first equals sign, so a value may contain more of them: "a=b=c" gives "a"
        // and "b=c". An item with no sign at all comes back whole as both name and value.
        size_t eq = item.find('=');
        out.push_back({item.substr(0, eq), item.substr(eq + 1)});
    }
    return out;
}

// Every control the two windows register as a setting has its row, of its kind, on its page,
// with its fixed items; and the table names nothing else.
TEST_F(SettingTable, TheTableNamesEveryRegisteredControlAndNothingElse) {
    std::vector<std::string> registered;
    for (auto [window, controls] : {std::pair{SettingWindow::Main, &form->designControls()},
                                    std::pair{SettingWindow::Options, &options->designControls()}}) {
        for (QWidget* w : *controls) {
            const std::string name = w->objectName().toStdString();
            registered.push_back(name);
            const SettingRow* row = nullptr;
            for (const SettingRow& r : settingTable())
                if (name == r.name)
                    row = &r;
            // Has to be an ASSERT, because row is dereferenced right after it.
            ASSERT_NE(row, nullptr) << name << " is registered but not in the table";
            EXPECT_EQ(row->window, window) << name;
            EXPECT_EQ(row->kind, kindOf(w)) << name;
            if (window == SettingWindow::Main) {
                std::string page;
                // Page i of the form is paired with row i of the page table, so both must keep the
                // same order. A control that sits on no page leaves the text empty.
                for (int i = 0; i < form->Pages->count(); ++i)
                    if (form->Pages->widget(i)->isAncestorOf(w))
                        page = pageTable()[size_t(i)].menuText;
                EXPECT_EQ(page, row->page) << name;
            } else {
                EXPECT_STREQ(row->page, "") << name;
            }
            if (auto* c = qobject_cast<QComboBox*>(w)) {
                std::vector<std::string> items;
                for (int i = 0; i < c->count(); ++i)
                    items.push_back(c->itemText(i).toStdString());
                // Order matters as well as content, because the file stores a list's choice as a
                // position.
                EXPECT_EQ(items, row->items) << name;
                EXPECT_EQ(c->isEditable(), row->editable) << name;
            } else {
                EXPECT_TRUE(row->items.empty()) << name;
                EXPECT_FALSE(row->editable) << name;
            }
        }
    }
    std::vector<std::string> named;
    for (const SettingRow& r : settingTable())
        named.push_back(r.name);
    // Sorting removes the order but keeps duplicates, so a row without a control, a control
    // without a row and a name listed twice all make the comparison fail.
    std::sort(registered.begin(), registered.end());
    std::sort(named.begin(), named.end());
    EXPECT_EQ(named, registered);
}

// A fresh window's settings are the table's design values, in the table's order; a list also
// writes its chosen item's text and whether it is switched on.
TEST_F(SettingTable, AFreshWindowWritesTheDesignValuesInTheTablesOrder) {
    std::string text = saved();
    // Makes sure that the character dropped next is the closing NUL and not part of an entry.
    ASSERT_EQ(text.back(), '\0');
    text.pop_back();
    const auto written = entries(text);
    // Position in the written entries. A plain row moves it by one and a list row by three:
    // con_type, con_type.Text, con_type.Enabled.
    size_t at = 0;
    for (const SettingRow& row : settingTable()) {
        const std::string name = row.name;
        ASSERT_LT(at, written.size()) << name;
        EXPECT_EQ(written[at].first, name);
        EXPECT_EQ(written[at++].second, row.designValue) << name;
        if (row.kind != SettingKind::List)
            continue;
        // The index has already passed the list's own entry, so at + 1 covers both the .Text and
        // the .Enabled entry read below.
        ASSERT_LT(at + 1, written.size()) << name;
        EXPECT_EQ(written[at].first, name + ".Text");
        // A design index of -1 gives an empty text here, as for a list with nothing chosen.
        EXPECT_EQ(written[at++].second, listItemText(row, std::stoi(row.designValue))) << name;
        EXPECT_EQ(written[at].first, name + ".Enabled");
        EXPECT_EQ(written[at++].second, row.designEnabled ? "1" : "0") << name;
    }
    EXPECT_EQ(at, written.size()) << "the window writes entries the table lacks";
}

TEST(SettingRows, LookupsByExactName) {
    EXPECT_STREQ(designText(setting::quick), "CTRL+SHIFT+R");
    EXPECT_EQ(settingRow("con_speed_unit").items, (std::vector<std::string>{"Kbps", "Mbps"}));
    EXPECT_EQ(settingRow("draw_tray_stats").kind, SettingKind::RadioButton);
    EXPECT_THROW(settingRow("Quick"), std::logic_error);
    EXPECT_THROW(designText(TextKey("speed")), std::logic_error);
    EXPECT_TRUE(designFlag(setting::use_ram_qk));
    EXPECT_FALSE(designFlag(setting::RadioButton1));
    const SettingRow& type = settingRow("con_type");
    EXPECT_EQ(listItemText(type, -1), "");
    EXPECT_EQ(listItemText(type, 0), "Modem");
    EXPECT_EQ(listItemText(type, 2), "LAN/Fiber");
    EXPECT_EQ(listItemText(type, 3), "");
}

// Whether a page can make a control of each kind for a key of type K.
template <class K>
concept ChecksFor = requires(PageBuilder& b, K k) {
    b.check(k, "");
};
template <class K>
concept EditsFor = requires(PageBuilder& b, K k) {
    b.edit(k);
};
template <class K>
concept ListsFor = requires(PageBuilder& b, K k) {
    b.list(k);
};

// A page makes a check box only for a flag, a box only for a text, a list only for a list.
static_assert(ChecksFor<FlagKey> && !ChecksFor<TextKey> && !ChecksFor<ListKey> && !ChecksFor<const char*>);
static_assert(EditsFor<TextKey> && !EditsFor<FlagKey> && !EditsFor<ListKey> && !EditsFor<const char*>);
static_assert(ListsFor<ListKey> && !ListsFor<FlagKey> && !ListsFor<TextKey> && !ListsFor<const char*>);

// The keys code names settings by and the table's rows are two lists: each key names a row of
// its own kind, and each row has exactly one key.
TEST(SettingRows, EveryRowHasOneKeyOfItsKind) {
    using setting::KeyKind;
    auto kindOf = [](SettingKind k) {
        return k == SettingKind::LineEdit ? KeyKind::Text
               : k == SettingKind::List   ? KeyKind::List
                                          : KeyKind::Flag;
    };
    for (const setting::AnyKey& key : setting::allKeys) {
        const auto row = std::find_if(settingTable().begin(), settingTable().end(),
                                      [&](const SettingRow& r) { return std::string(r.name) == key.name; });
        ASSERT_NE(row, settingTable().end()) << key.name << " names no row";
        EXPECT_EQ(kindOf(row->kind), key.kind) << key.name << " is a key of another kind than its row";
    }
    for (const SettingRow& row : settingTable())
        EXPECT_EQ(std::count_if(setting::allKeys.begin(), setting::allKeys.end(),
                                [&](const setting::AnyKey& k) { return std::string(k.name) == row.name; }),
                  1)
            << row.name << " has no key or more than one";
    EXPECT_EQ(setting::allKeys.size(), settingTable().size());
    // The declared keys are the listed ones: one of each kind, spelt as its row.
    EXPECT_STREQ(setting::det_sec.name, "det_sec");
    EXPECT_STREQ(setting::con_speed.name, "con_speed");
    EXPECT_STREQ(setting::con_speed_unit.name, "con_speed_unit");
}

TEST_F(SettingTable, SavedFilesKeepTheirBytes) {
    // Must come before changeChoices, while the controls still show the design.
    EXPECT_EQ(saved(), designFile + std::string(1, '\0'));
    changeChoices();
    EXPECT_EQ(saved(), changedFile + std::string(1, '\0'));
}

} // namespace
