#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QTreeWidget>

#include "protection/popups.h"
#include "support/main_form_fixture.h"

namespace {

WindowInfo popupWindow(uint64_t handle, const std::string& title) {
    WindowInfo w;
    w.handle = handle;
    w.title = title;
    w.wmClass = "chromium";
    w.wmInstance = "chromium";
    w.role = "pop-up"; // opened by the browser as a pop-up
    w.visible = true;
    w.window = {0, 0, 400, 300};
    w.client = {0, 60, 400, 300};
    return w;
}

class PopupPageTest : public MainFormFixture {
protected:
    TPopupPage& popups() { return form->page<TPopupPage>(); }
    // Two update cycles a rest apart: a pop-up that comes before the first is hidden by it and
    // closed by the second.
    void twoCycles() {
        // The simulated clock is moved by hand and the handler called directly, so the rest
        // between hiding and closing costs no real time.
        sim.simClock().advance(500);
        form->UpdateTimerTimer();
        sim.simClock().advance(PopupBlocker::RestMs);
        form->UpdateTimerTimer();
    }
    std::vector<std::string> rows() {
        std::vector<std::string> out;
        for (int i = 0; i < popups().pops_log->topLevelItemCount(); ++i)
            out.push_back(popups().pops_log->topLevelItem(i)->text(0).toStdString());
        return out;
    }
    std::string apops() const { return file("apops.dat"); }
};

TEST_F(PopupPageTest, TheCycleBlocksWhileTickedAndLogsNewestFirst) {
    auto& desk = sim.simWindows();
    desk.windows = {popupWindow(1, "Win a Free Prize")};
    twoCycles();
    EXPECT_TRUE(desk.shows.empty()) << "blocking is off by default";
    EXPECT_EQ(popups().pops_blocked->text(), "0");

    // The window left open by the unticked cycles is still on the desk, so ticking the box must
    // also take a pop-up that was there before.
    popups().block_pops->setChecked(true);
    twoCycles();
    EXPECT_TRUE(desk.windows.empty());
    EXPECT_EQ(rows(), (std::vector<std::string>{"Win a Free Prize"}));
    EXPECT_EQ(popups().pops_blocked->text(), "1");
    EXPECT_FALSE(popups().pops_log->topLevelItem(0)->icon(0).isNull());

    // Handle 3 comes later in the list than 2 and so ends above it in the log; the count goes on
    // from 1 to 3.
    desk.windows = {popupWindow(2, "Casino"), popupWindow(3, "Click Me")};
    twoCycles();
    EXPECT_EQ(rows(), (std::vector<std::string>{"Click Me", "Casino", "Win a Free Prize"}));
    EXPECT_EQ(popups().pops_blocked->text(), "3");
}

TEST_F(PopupPageTest, TheHeaderNarrowsBesideTheScrollBarPastElevenRows) {
    popups().block_pops->setChecked(true);
    auto& desk = sim.simWindows();
    // Eleven rows are the most that leave the header at full width.
    for (uint64_t h = 1; h <= 11; ++h)
        desk.windows.push_back(popupWindow(h, "Free " + std::to_string(h)));
    twoCycles();
    ASSERT_EQ(popups().pops_log->topLevelItemCount(), 11);
    EXPECT_EQ(popups().pops_title->width(), TPopupPage::TitleWidth);
    // Only the twelfth window is on the desk now; the eleven earlier rows stay in the log and make
    // up the twelve.
    desk.windows = {popupWindow(12, "Free 12")};
    twoCycles();
    ASSERT_EQ(popups().pops_log->topLevelItemCount(), 12);
    EXPECT_EQ(popups().pops_title->width(), TPopupPage::NarrowTitleWidth);
}

TEST_F(PopupPageTest, AllowAndClearKeepTheListInItsFile) {
    popups().block_pops->setChecked(true);
    popups().allow_pops->setChecked(true);
    auto& desk = sim.simWindows();
    desk.windows = {popupWindow(1, "Old Free"), popupWindow(2, "New Free")};
    twoCycles();
    ASSERT_EQ(rows(), (std::vector<std::string>{"New Free", "Old Free"}));

    press(popups().ImgButton1);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(apops()))) << "no row selected: nothing allowed";
    // The bottom row shows the oldest record.
    popups().pops_log->setCurrentItem(popups().pops_log->topLevelItem(1));
    press(popups().ImgButton1);
    ASSERT_EQ(popups().blocker().allowed().size(), 1u);
    EXPECT_EQ(popups().blocker().allowed()[0].title, "Old Free");
    EXPECT_EQ(rows().size(), 2u) << "the row stays in the log";
    ASSERT_TRUE(QFile::exists(QString::fromStdString(apops()))) << "written at once";

    // The handle is new and only the title repeats, so the allowance cannot depend on the handle
    // of the record it was made from.
    desk.windows = {popupWindow(3, "Old Free")};
    twoCycles();
    ASSERT_EQ(desk.windows.size(), 1u);
    EXPECT_TRUE(desk.windows[0].visible) << "allowed";

    // A new run reads the list at its start.
    form.reset();
    // The old form is destroyed before this one is built; a plain assignment would build the new
    // one while the old still lived.
    form = std::make_unique<TMainForm>();
    form->InitTimer->stop();
    form->TrapTimer->stop();
    ASSERT_EQ(popups().blocker().allowed().size(), 1u);
    EXPECT_EQ(popups().blocker().allowed()[0].title, "Old Free");

    press(popups().ImgButton2);
    EXPECT_TRUE(popups().blocker().allowed().empty());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(apops()))) << "an empty list has no file";
}

} // namespace
