#include <QCheckBox>
#include <gtest/gtest.h>

#include "platform/app_dir.h"
#include "platform/sim/sim_platform.h"
#include "startup/startup_loader.h"
#include "support/main_form_fixture.h"

namespace {

class OwnShortcut : public MainFormFixture {
protected:
    std::string entryFile() { return SimStartupShortcuts::ownFolder("tester") + "/Velocitrone.desktop"; }
    SimStartupShortcuts& shortcuts() { return sim.simStartupShortcuts(); }
};

TEST_F(OwnShortcut, TheOptionWritesAndRemovesTheProgramsOwnEntry) {
    ASSERT_TRUE(options->load_at_startup->isChecked()) << "checked by design";
    form->InitTimerTimer();
    std::optional<ShortcutTarget> t = shortcuts().held(entryFile());
    ASSERT_TRUE(t) << "written at the start";
    EXPECT_EQ(t->path, executablePath());
    EXPECT_EQ(t->arguments, "traybar");

    options->load_at_startup->setChecked(false);
    EXPECT_FALSE(shortcuts().exists(entryFile())) << "removed on the click";
    options->load_at_startup->setChecked(true);
    EXPECT_TRUE(shortcuts().exists(entryFile())) << "written again on the next click";
    form->hide();
}

class RestoreRemovesOwnShortcut : public OwnShortcut {
    std::string startArg() const override { return "restore"; }
};

TEST_F(RestoreRemovesOwnShortcut, ARestoreStartLeavesNoEntry) {
    shortcuts().put(SimStartupShortcuts::ownFolder("tester"), "Velocitrone.desktop",
                    ShortcutTarget{"/x", "traybar", "Velocitrone"});
    form->InitTimerTimer();
    EXPECT_FALSE(options->load_at_startup->isChecked());
    EXPECT_FALSE(shortcuts().exists(entryFile()));
}

} // namespace
