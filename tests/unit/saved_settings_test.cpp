#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <string>

#include "settings/settings.h"

namespace {

class SavedSettingsFile : public ::testing::Test {
protected:
    std::string path() const { return dir.filePath("settings.dat").toStdString(); }
    // Writes the file, or removes it for no content.
    void write(const std::optional<std::string>& content) {
        // The result is ignored because the first call of a test finds no file to remove.
        std::remove(path().c_str());
        if (content)
            std::ofstream(path(), std::ios::binary) << *content;
    }
    QTemporaryDir dir;
};

// What the terminal modes read for the Internet page's connection and two boxes, as the window
// reads it: the design while nothing is saved, the saved entries otherwise; an index that names no
// item chooses nothing, a missing entry or one that is no number chooses the first item.
TEST_F(SavedSettingsFile, TypedLookupsOfTheSavedFile) {
    const std::string nul(1, '\0');
    const struct {
        std::optional<std::string> content;
        int type;
        std::string typeText, unitText, speed;
        bool showTray, highApp;
    } cases[] = {
        {std::nullopt, -1, "", "", "", true, false},
        {"", -1, "", "", "", true, false},
        {nul + "con_type=1,show_tray=0,", -1, "", "", "", true, false},
        {"con_speed=512,con_type=1,con_speed_unit=0," + nul + "con_type=2,", 1, "Cable/DSL", "Kbps", "512",
         false, false},
        {"con_type=0,con_speed_unit=1,show_tray=1,c_high_app=1,", 0, "Modem", "Mbps", "", true, true},
        {"con_type=2,con_speed_unit=2,con_speed=1|5,", 2, "LAN/Fiber", "", "1,5", false, false},
        {"con_type=3,con_speed_unit=-1,", -1, "", "", "", false, false},
        {"con_type=-1,con_speed_unit=-2,", -1, "", "", "", false, false},
        {"con_type=abc,show_tray=yes,", 0, "Modem", "Kbps", "", false, false},
        {"con_speed=7,", 0, "Modem", "Kbps", "7", false, false},
        {"CON_TYPE=2,Con_Speed_Unit=1,SHOW_TRAY=1,", 2, "LAN/Fiber", "Mbps", "", true, false},
        {"{con_type=1,con_type=0}", 1, "Cable/DSL", "Kbps", "", false, false},
    };
    for (const auto& c : cases) {
        write(c.content);
        Settings s = Settings::load(path());
        const std::string shown = c.content ? *c.content : "(no file)";
        EXPECT_EQ(s.listIndex(setting::con_type), c.type) << shown;
        EXPECT_EQ(s.listText(setting::con_type), c.typeText) << shown;
        EXPECT_EQ(s.listText(setting::con_speed_unit), c.unitText) << shown;
        EXPECT_EQ(s.text(setting::con_speed), c.speed) << shown;
        EXPECT_EQ(s.flag(setting::show_tray), c.showTray) << shown;
        EXPECT_EQ(s.flag(setting::c_high_app), c.highApp) << shown;
    }
}

TEST_F(SavedSettingsFile, DesignTextsWhileNothingIsSaved) {
    for (const std::optional<std::string>& content :
         {std::optional<std::string>(), std::optional<std::string>("")}) {
        write(content);
        Settings s = Settings::load(path());
        EXPECT_EQ(s.text(setting::ram_qk), "CTRL+SHIFT+M");
        EXPECT_EQ(s.text(setting::cpu_limit), "80");
        EXPECT_TRUE(s.flag(setting::draw_tray_stats));
        EXPECT_FALSE(s.flag(setting::RadioButton1));
    }
    write("cpu_limit=55,");
    EXPECT_EQ(Settings::load(path()).text(setting::cpu_limit), "55");
    EXPECT_EQ(Settings::load(path()).text(setting::ram_qk), "") << "a missing entry shows an empty box";
}

TEST_F(SavedSettingsFile, AFileThatDoesNotParseOrANameThatIsNoSettingIsAnError) {
    write("con_type={1,");
    try {
        Settings::load(path());
        ADD_FAILURE() << "unbalanced braces read";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Tokens, {...} do not match, con_type={1,");
    }
    write("con_type=1,");
    Settings s = Settings::load(path());
    EXPECT_THROW(s.listIndex(ListKey("con_typ")), std::logic_error);
    EXPECT_THROW(s.text(TextKey("Con_Speed")), std::logic_error) << "the table's names are exact";
}

} // namespace
