/*
 * Builds the About form on a simulated desktop and checks which notes it shows, how tall it gets
 * and whether each note fits above the OK button. The flags of the simulated platform are set
 * before TAboutForm is constructed, because nothing refreshes the form between its construction
 * and the measuring. Notes are then found by object name and compared by geometry.
 */
#include <QLabel>
#include <gtest/gtest.h>

#include "app/windows/about_form.h"
#include "controls/img_button.h"
#include "platform/sim/sim_platform.h"

namespace {

// The About window says what this desktop keeps from the program, each note in full view above
// the OK button.
TEST(AboutNotes, WhatTheDesktopAllowsIsSaidOnce) {
    // One note fits into the usual 225 pixels; only both together make the form taller, by 48 to
    // 273.
    struct Case {
        bool keyboard, allWindows;
        std::vector<const char*> notes;
        int height;
    };
    const Case cases[] = {
        {true, true, {}, 225},
        {false, true, {"quickKeysNote"}, 225},
        {true, false, {"windowsNote"}, 225},
        {false, false, {"quickKeysNote", "windowsNote"}, 273},
    };
    for (const Case& c : cases) {
        ScopedSimPlatform plat;
        plat.sim.simKeyboard().present = c.keyboard;
        plat.sim.simWindows().allWindows = c.allWindows;
        TAboutForm about;
        EXPECT_EQ(about.height(), c.height);
        const auto labels = about.findChildren<QLabel*>();
        // Counts the labels by the ending of their names, so a note that should be absent is
        // noticed too; the loop further down looks only for the expected ones.
        int shown = 0;
        for (QLabel* l : labels)
            shown += l->objectName().endsWith("Note");
        EXPECT_EQ(shown, int(c.notes.size()));
        auto* ok = about.findChild<TImgButton*>("OK");
        ASSERT_NE(ok, nullptr);
        // Empty at first and so intersecting nothing; afterwards it holds the note before, in the
        // order of c.notes.
        QRect above;
        for (const char* name : c.notes) {
            auto* note = about.findChild<QLabel*>(name);
            ASSERT_NE(note, nullptr) << name;
            EXPECT_FALSE(note->geometry().intersects(above)) << name;
            EXPECT_LE(note->heightForWidth(note->width()), note->height()) << name << " is cut off";
            EXPECT_LT(note->geometry().bottom(), ok->geometry().top()) << name;
            above = note->geometry();
        }
        EXPECT_LT(ok->geometry().bottom(), about.height() - 12);
    }
}

// The windows note says what holds on the desktop: KDE Plasma lists its windows to the installed
// program, other Wayland desktops to none.
TEST(AboutNotes, TheWindowsNoteSaysWhyForThisDesktop) {
    for (UnseenWindows why : {UnseenWindows::NoWindowList, UnseenWindows::InstalledOnly}) {
        ScopedSimPlatform plat;
        // Without the keyboard the other note is there as well, so the text is measured in the
        // fuller layout.
        plat.sim.simKeyboard().present = false;
        plat.sim.simWindows().allWindows = false;
        plat.sim.simWindows().unseen = why;
        TAboutForm about;
        auto* note = about.findChild<QLabel*>("windowsNote");
        ASSERT_NE(note, nullptr);
        const bool plasma = why == UnseenWindows::InstalledOnly;
        EXPECT_EQ(note->text().contains("KDE Plasma"), plasma) << note->text().toStdString();
        EXPECT_EQ(note->text().contains("installed"), plasma) << note->text().toStdString();
        EXPECT_EQ(note->text().contains("sway"), !plasma) << note->text().toStdString();
        EXPECT_LE(note->heightForWidth(note->width()), note->height()) << "cut off";
        auto* ok = about.findChild<TImgButton*>("OK");
        ASSERT_NE(ok, nullptr);
        EXPECT_LT(note->geometry().bottom(), ok->geometry().top());
    }
}

} // namespace
