/*
 * Runs long operations against the real status dialog, with a simulated clock, heap and process
 * table, and checks what is left behind however a run ends. runLongOperation takes the form, a
 * busy flag owned by the caller and a body that reports its steps and returns the result lines; it
 * comes back after the closing wait, so the expectations after it see the finished state. The
 * later tests start RAM recovery through the form and count the simulated heap's allocations to
 * tell how many passes ran.
 */
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <stdexcept>

#include "app/long_operation.h"
#include "app/windows/status_form.h"
#include "controls/htedit.h"
#include "support/main_form_fixture.h"

namespace {

struct LongOperationTest : MainFormFixture {
    void SetUp() override {
        MainFormFixture::SetUp();
        dialog = status.get();
        // The cycle has to be running beforehand, or the tests could not tell a timer that was
        // stopped and restarted from one that never ran.
        form->UpdateTimer->start();
    }
    std::vector<QString> lines() {
        std::vector<QString> out;
        for (int i = 0; i < dialog->info->lineCount(); ++i)
            out.push_back(dialog->info->line(i));
        return out;
    }
    // charFormat() describes the character before the cursor, so the cursor first steps over the
    // line's first character. The line must exist and must not be empty.
    bool lineIsBold(int i) {
        QTextCursor c(dialog->info->document()->findBlockByNumber(i));
        c.movePosition(QTextCursor::NextCharacter);
        return c.charFormat().font().bold();
    }
    TStatusForm* dialog = nullptr;
    // The guard handed to runLongOperation by reference. Runs that share it exclude each other; a
    // run with another flag may start inside this one.
    bool busy = false;
};

TEST_F(LongOperationTest, RunsTheStepsOnAShownDialogThenWaitsThreeSecondsAndRestoresTheCycle) {
    dialog->cancel_requested = true; // left over from an earlier dialog
    bool sawRunning = false;
    uint32_t bodyEnd = 0;
    bool ran = runLongOperation(*form, busy, {"Doing Things"}, [&](ProgressReport& r) {
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(form->UpdateTimer->isActive());
        EXPECT_TRUE(busy);
        EXPECT_FALSE(r.cancelled());
        EXPECT_EQ(dialog->title->text(), "Doing Things");
        EXPECT_EQ(dialog->cancel->Caption(), "Cancel");
        r.status();
        r.beginStep("First Step ");
        // progress() replaces the text of the step just begun instead of adding a line, which is
        // why the list below holds "First Step 50%" once and no plain "First Step".
        r.progress("First Step 50%");
        EXPECT_TRUE(lineIsBold(1));
        r.stepDone();
        r.beginStep("Second Step");
        sawRunning = true;
        r.stepDone();
        // Taken as the last act of the body, so that the difference measured afterwards is the
        // closing wait alone.
        bodyEnd = sim.simClock().GetTickCount();
        return ResultLines{{"All done", 3}, {"Restart now!", 2}};
    });
    EXPECT_TRUE(ran && sawRunning);
    EXPECT_EQ(lines(), (std::vector<QString>{"Status", "First Step 50%", "Second Step", "Results", "All done",
                                             "Restart now!"}));
    EXPECT_FALSE(lineIsBold(1));
    EXPECT_FALSE(lineIsBold(2));
    EXPECT_TRUE(lineIsBold(5));
    EXPECT_EQ(dialog->cancel->Caption(), "Close");
    // 300 rounds of 10 ms, not 301.
    EXPECT_EQ(sim.simClock().GetTickCount() - bodyEnd, 3000u);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(form->UpdateTimer->isActive());
    EXPECT_FALSE(busy);
}

// Exit, a signal or the session's end while an operation runs: the steps see a cancel, the
// dialog goes at once and the closing wait is skipped.
TEST_F(LongOperationTest, TheProgramsEndCancelsTheRunAndSkipsTheClosingWait) {
    uint32_t bodyEnd = 0;
    // Starts as true so that the test fails if the body never gets as far as reading the dialog's
    // state.
    bool dialogShownAfterEnd = true;
    runLongOperation(*form, busy, {"T"}, [&](ProgressReport& r) {
        r.status();
        EXPECT_FALSE(r.cancelled());
        // Queued, not called directly: the end of the session arrives while letMessagesRun()
        // handles events, in the middle of a step, as it would in real use.
        QTimer::singleShot(0, form.get(), [this] { form->endSession(); });
        r.letMessagesRun();
        EXPECT_TRUE(r.cancelled());
        dialogShownAfterEnd = dialog->isVisible();
        bodyEnd = sim.simClock().GetTickCount();
        return ResultLines{{"Cancelled", 3}};
    });
    EXPECT_FALSE(dialogShownAfterEnd);
    EXPECT_EQ(sim.simClock().GetTickCount() - bodyEnd, 0u);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(busy);
}

TEST_F(LongOperationTest, CloseEndsTheWaitAtOnceAndCancelIsSeenByTheSteps) {
    uint32_t bodyEnd = 0;
    runLongOperation(*form, busy, {"T"}, [&](ProgressReport& r) {
        r.status();
        // One press during the steps serves twice: the body sees the cancel, and the closing wait
        // ends before its first 10 ms round, so the clock still stands at bodyEnd.
        press(dialog->cancel);
        EXPECT_TRUE(r.cancelled());
        bodyEnd = sim.simClock().GetTickCount();
        return ResultLines{{"Cancelled", 3}};
    });
    EXPECT_EQ(sim.simClock().GetTickCount(), bodyEnd);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(form->UpdateTimer->isActive());
}

TEST_F(LongOperationTest, TheSameOperationStartedWhileItRunsDoesNothing) {
    int inner = 0;
    runLongOperation(*form, busy, {"Outer"}, [&](ProgressReport& r) {
        r.status();
        // Passes the same busy flag as the outer run. The refusal has to come before the dialog is
        // touched, or the title would change to "Inner" under the running operation.
        bool again = runLongOperation(*form, busy, {"Inner"}, [&](ProgressReport&) {
            ++inner;
            return ResultLines{};
        });
        EXPECT_FALSE(again);
        EXPECT_EQ(dialog->title->text(), "Outer");
        return ResultLines{};
    });
    EXPECT_EQ(inner, 0);
    EXPECT_FALSE(busy);
}

TEST_F(LongOperationTest, AFailureHalfWayHidesTheDialogRestartsTheCycleClearsBusyAndIsShown) {
    // The return type is spelled out because the body only throws; it would otherwise be deduced
    // as void. The exception must not leave runLongOperation, which turns its text into a message.
    runLongOperation(*form, busy, {"T"}, [&](ProgressReport& r) -> ResultLines {
        r.status();
        r.beginStep("Step");
        throw std::runtime_error("Registry Error, access denied");
    });
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(form->UpdateTimer->isActive());
    EXPECT_FALSE(busy);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].second, "Registry Error, access denied");
    // Nothing stays blocked: the operation runs again.
    EXPECT_TRUE(runLongOperation(*form, busy, {"T"}, [](ProgressReport&) { return ResultLines{}; }));
}

TEST_F(LongOperationTest, TheButtonIsSixtyFiveByTwentyThreeAtTheBottomRight) {
    EXPECT_EQ(dialog->cancel->geometry(), QRect(289, 214, 65, 23));
    // QRect::right() is left + width - 1, so adding 1 gives the true edge: 289 + 65 = 354.
    EXPECT_EQ(dialog->cancel->geometry().right() + 1, dialog->info->geometry().right() + 1)
        << "in line with the report's right edge";
    // Both captions fit the narrower face.
    for (const char* caption : {"Cancel", "Close"})
        EXPECT_LE(QFontMetrics(dialog->cancel->Font().font).horizontalAdvance(caption), 65 - 16) << caption;
}

// The second field of the options makes the run quiet. The title is still set and the old cancel
// still cleared, although the dialog never appears; without the clearing, a past press of Cancel
// would stop a run nobody sees.
TEST_F(LongOperationTest, AQuietRunLeavesTheDialogHiddenAndTheCycleRunningAndIgnoresAnOldCancel) {
    dialog->cancel_requested = true;
    runLongOperation(*form, busy, {"Quiet", true}, [&](ProgressReport& r) {
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_TRUE(form->UpdateTimer->isActive());
        EXPECT_FALSE(r.cancelled());
        r.status();
        return ResultLines{};
    });
    EXPECT_EQ(dialog->title->text(), "Quiet");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(busy);
}

// The one sign the quick keys go by: true from the start of any run to its end, however it ends,
// also while a second operation runs inside the first and after that one has finished.
TEST_F(LongOperationTest, TheFormSaysAnOperationRunsFromItsStartToItsEnd) {
    struct Case {
        const char* what;
        bool quiet;
        bool fails;
    };
    const Case cases[] = {{"shown", false, false}, {"quiet", true, false}, {"failing", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        EXPECT_FALSE(form->operationRunning());
        bool during = false, duringInner = false, afterInner = false;
        // A flag of its own lets the inner operation really start; with busy it would be refused
        // and duringInner would stay false.
        bool otherBusy = false;
        runLongOperation(*form, busy, {"T", c.quiet}, [&](ProgressReport& r) -> ResultLines {
            r.status();
            during = form->operationRunning();
            runLongOperation(*form, otherBusy, {"Other", true}, [&](ProgressReport&) {
                duringInner = form->operationRunning();
                return ResultLines{};
            });
            // The end of the inner run must not clear the sign for the outer one, which a plain
            // flag reset by every run would do.
            afterInner = form->operationRunning();
            if (c.fails)
                throw std::runtime_error("failed");
            return ResultLines{};
        });
        EXPECT_TRUE(during && duringInner && afterInner);
        EXPECT_FALSE(form->operationRunning());
        EXPECT_EQ(messages.size(), c.fails ? 1u : 0u);
    }
}

// RAM recovery as the window starts it.
struct FreeRamClick : LongOperationTest {
    void SetUp() override {
        LongOperationTest::SetUp();
        // The suffix makes the shift 64 bits wide, as 16 << 30 does not fit an int. Half of the 16
        // GB is free, a load of 50 %.
        sim.simMemory().status.totalPhys = 16ull << 30;
        sim.simMemory().status.availPhys = 8ull << 30;
    }
    SimHeap& heap = sim.simHeap();
};

TEST_F(FreeRamClick, TheButtonsChooseNormalOrDeepAndTheDialogShowsTheResult) {
    press(form->page<TMemoryPage>().FreeRAM);
    EXPECT_EQ(heap.allocations.size(), 101u);
    EXPECT_EQ(dialog->title->text(), "Automatic RAM Recovery");
    EXPECT_EQ(lines().back(), "RAM Recovered: 0 MB");
    EXPECT_EQ(lines().front(), "Status");

    heap.allocations.clear();
    press(form->page<TMemoryPage>().DeepFreeRam);
    // Three passes of 101 allocations each, matching the "Pass 3/3" in the heading. The list was
    // cleared first because it keeps growing from run to run.
    EXPECT_EQ(heap.allocations.size(), 303u);
    EXPECT_EQ(lines().front(), "Status (Pass 3/3)");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(form->UpdateTimer->isActive());
}

TEST_F(FreeRamClick, ASecondStartDuringARunDoesNothing) {
    // The callback fires from inside the running recovery and tries both ways in. Normal and deep
    // recovery must therefore share one guard: had either start gone through, there would be more
    // than 101 allocations.
    heap.onTouch = [this](size_t n) {
        if (n == 3) {
            form->FreeRAMClick();
            press(form->page<TMemoryPage>().DeepFreeRam);
        }
    };
    form->FreeRAMClick();
    EXPECT_EQ(heap.allocations.size(), 101u);
}

TEST_F(FreeRamClick, RunsAtNormalPriorityAndReturnsToHighOnlyWhereItMayRaiseAgain) {
    SimProcesses& procs = sim.simProcesses();
    procs.table[procs.ownPid].priorityClass = HIGH_PRIORITY_CLASS;
    for (bool mayRaise : {true, false}) {
        SCOPED_TRACE(mayRaise);
        procs.mayRaise = mayRaise;
        procs.priorityLog.clear();
        heap.touches.clear();
        // 0 is neither of the two expected classes, so a recovery that never touched memory fails
        // the test too.
        uint32_t during = 0;
        heap.onTouch = [&](size_t n) {
            if (n == 1)
                during = procs.GetPriorityClass(procs.ownPid);
        };
        form->FreeRAMClick();
        // Where the process may not raise its priority again, it must not lower it in the first
        // place, as it could never get back to high. The second round starts at high because the
        // first one ended there.
        EXPECT_EQ(during, mayRaise ? NORMAL_PRIORITY_CLASS : HIGH_PRIORITY_CLASS);
        EXPECT_EQ(procs.GetPriorityClass(procs.ownPid), HIGH_PRIORITY_CLASS);
    }
}

TEST_F(FreeRamClick, TheUpdateCycleRuleRecoversQuietlyEvenAfterACancelledDialog) {
    dialog->cancel_requested = true;
    form->page<TMemoryPage>().free_ram_auto->setChecked(true);
    form->page<TMemoryPage>().ram_limit->setText("40");
    setMemoryLoad(50);
    sim.simMemory().status.totalPhys = 16ull << 30; // keep a load of 50 % on a machine with room
    sim.simMemory().status.availPhys = 8ull << 30;
    bool hiddenAndRunning = true;
    heap.onTouch = [&](size_t) {
        // Gathers the state over all touches, so a dialog that showed up or a timer that stopped
        // for just one of them is still noticed.
        hiddenAndRunning = hiddenAndRunning && !dialog->isVisible() && form->UpdateTimer->isActive();
    };
    form->UpdateTimerTimer();
    // Puts the two updates just over a minute apart, with the load of 50 % above the limit of 40
    // at both. Together they must make exactly one recovery: 101 allocations, not 202.
    sim.simClock().advance(60001);
    form->UpdateTimerTimer();
    EXPECT_EQ(heap.allocations.size(), 101u);
    EXPECT_TRUE(hiddenAndRunning);
    EXPECT_FALSE(form->cycle().state.autoRecoveryActive);
}

} // namespace
