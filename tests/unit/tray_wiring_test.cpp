#include <QRadioButton>
#include <QSystemTrayIcon>

#include "support/main_form_fixture.h"

namespace {

// The update cycle hands its smoothed loads to the tray: the hint follows the memory load, and
// with "Show Velocitrone Icon" chosen the bars give way to the product icon.
TEST_F(MainFormFixture, TheUpdateCycleShowsTheLoadsInTheTrayHint) {
    setMemoryLoad(63);
    for (int i = 0; i < 40; ++i) { // long enough for the smoothing to settle
        sim.simClock().advance(500);
        form->UpdateTimerTimer();
    }
    EXPECT_TRUE(form->TrayIcon->toolTip().contains("RAM: 63%")) << form->TrayIcon->toolTip().toStdString();
    const qint64 bars = form->TrayIcon->icon().cacheKey();

    ASSERT_NE(options->draw_tray_stats, nullptr);
    options->draw_tray_stats->setChecked(false);
    for (QRadioButton* b : options->findChildren<QRadioButton*>())
        if (b != options->draw_tray_stats)
            b->setChecked(true);
    sim.simClock().advance(500);
    form->UpdateTimerTimer();
    EXPECT_NE(form->TrayIcon->icon().cacheKey(), bars);
}

} // namespace
