#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <fcntl.h>
#include <map>
#include <unistd.h>

#include "app/quick_keys.h"
#include "app/windows/status_form.h"
#include "controls/htedit.h"
#include "support/main_form_fixture.h"

namespace {

struct QuickKeys : MainFormFixture {
    SimKeyboard& keys = sim.simKeyboard();
    void hold(std::initializer_list<int> codes) {
        for (int c : codes)
            keys.press(c);
    }
    // The keys stay as they are for ms of the clock, polled as the 100 ms timer polls: now,
    // then every 100 ms, the last poll exactly ms later.
    void pollFor(uint32_t ms) {
        form->TrapTimerTimer();
        for (uint32_t t = 0; t < ms;) {
            const uint32_t step = std::min(100u, ms - t);
            sim.simClock().advance(step);
            t += step;
            form->TrapTimerTimer();
        }
    }
    // A poll with nothing held ends whatever hold the previous case left.
    void letGo() {
        keys.releaseAll();
        form->TrapTimerTimer();
    }
};

// Counts the times the progress dialog comes up, whichever operation brings it.
struct ShowCounter : QObject {
    bool eventFilter(QObject*, QEvent* e) override {
        shows += e->type() == QEvent::Show;
        return false;
    }
    int shows = 0;
};

TEST_F(QuickKeys, CombinationTextFollowsTheFixedKeyOrderWhateverThePressOrder) {
    struct Case {
        std::vector<int> pressed;
        const char* text;
    };
    const Case cases[] = {
        {{'R', VK_SHIFT, VK_CONTROL}, "CTRL+SHIFT+R"},
        {{VK_SHIFT, 'R', VK_CONTROL}, "CTRL+SHIFT+R"},
        {{VK_CONTROL, VK_MENU, VK_SHIFT, 'R'}, "CTRL+SHIFT+ALT+R"},
        {{'0', 'A', VK_HOME, VK_TAB, VK_ESCAPE, VK_DELETE, VK_RETURN, VK_F16, VK_F1 + 11},
         "F12+F16+ENTER+DEL+ESC+TAB+HOME+A+0"},
        {{0x20 /* space: not in any combination */, 'Z', '9'}, "Z+9"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        keys.releaseAll();
        for (int code : c.pressed)
            keys.press(code);
        EXPECT_EQ(CurrentKeyCombination(), c.text);
    }
    // A tap between two looks counts once.
    keys.releaseAll();
    keys.tap(VK_CONTROL);
    keys.tap('M');
    EXPECT_EQ(CurrentKeyCombination(), "CTRL+M");
    EXPECT_EQ(CurrentKeyCombination(), "");
    // No keyboard to read: nothing is ever held.
    keys.present = false;
    hold({VK_CONTROL, 'R'});
    EXPECT_EQ(CurrentKeyCombination(), "");
}

TEST_F(QuickKeys, ThePollStartsEachOperationOnlyOnAnExactMatchOfFourOrMoreCharacters) {
    struct Case {
        const char* quick;
        bool quickOn;
        const char* ramKeys;
        bool ramOn;
        std::vector<int> held;
        bool crash, ram;
    };
    const Case cases[] = {
        {"CTRL+SHIFT+R", true, "CTRL+SHIFT+M", true, {VK_CONTROL, VK_SHIFT, 'R'}, true, false},
        {"CTRL+SHIFT+R", true, "CTRL+SHIFT+M", true, {VK_CONTROL, VK_MENU, VK_SHIFT, 'R'}, false, false},
        {"SHIFT+CTRL+R", true, "CTRL+SHIFT+M", true, {VK_CONTROL, VK_SHIFT, 'R'}, false, false},
        {"CTRL+SHIFT+R", false, "CTRL+SHIFT+M", true, {VK_CONTROL, VK_SHIFT, 'R'}, false, false},
        {"CTRL+SHIFT+R", false, "CTRL+SHIFT+M", true, {VK_CONTROL, VK_SHIFT, 'M'}, false, true},
        {"CTRL+SHIFT+R", true, "CTRL+SHIFT+M", false, {VK_CONTROL, VK_SHIFT, 'M'}, false, false},
        {"A+B", true, "F1+A", true, {'A', 'B'}, false, false},  // three characters never match
        {"A+B", true, "F1+A", true, {VK_F1, 'A'}, false, true}, // four do
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.quick) + " / " + c.ramKeys);
        form->page<TAntiCrashPage>().quick->setText(c.quick);
        form->page<TAntiCrashPage>().quick_keys->setChecked(c.quickOn);
        form->page<TMemoryPage>().ram_qk->setText(c.ramKeys);
        form->page<TMemoryPage>().use_ram_qk->setChecked(c.ramOn);
        status->title->clear();
        letGo();
        sim.simHeap().allocations.clear();
        for (int k : c.held)
            keys.press(k);
        pollFor(QuickKeyHold::holdMs);
        EXPECT_EQ(status->title->text() == "Automatic Crash Recovery", c.crash);
        EXPECT_EQ(!sim.simHeap().allocations.empty(), c.ram);
    }
}

// A keyboard whose keys follow a script over the simulated time: state k holds from 100 * k ms
// after the start, so each 100 ms round of a capture sees the next state.
struct ScriptedKeyboard : Keyboard {
    ScriptedKeyboard(SimClock& c, std::vector<std::set<int>> s)
        : clock(c), script(std::move(s)), start(c.GetTickCount()) {}
    bool isKeyHeld(int code) override {
        size_t k = std::min<size_t>((clock.GetTickCount() - start) / 100, script.size() - 1);
        return script[k].count(code) != 0;
    }
    bool available() override { return true; }
    SimClock& clock;
    std::vector<std::set<int>> script;
    uint32_t start;
};

TEST_F(QuickKeys, CaptureWaitsForTwoKeysAndKeepsTheLongestCombination) {
    struct Case {
        const char* what;
        std::vector<std::set<int>> script;
        const char* stored;
    };
    const Case cases[] = {
        {"ctrl, shift, m in turn",
         {{},
          {VK_CONTROL},
          {VK_CONTROL},
          {VK_CONTROL, VK_SHIFT},
          {VK_CONTROL, VK_SHIFT, 'M'},
          {VK_SHIFT, 'M'},
          {}},
         "CTRL+SHIFT+M"},
        {"shift added to ctrl+m",
         {{VK_CONTROL, 'M'}, {VK_CONTROL, 'M'}, {VK_CONTROL, VK_SHIFT, 'M'}, {'M'}, {}},
         "CTRL+SHIFT+M"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Keyboard* real = sim.keyboard.release();
        sim.keyboard.reset(new ScriptedKeyboard(sim.simClock(), c.script));
        form->UpdateTimer->start();
        std::vector<QString> seen;
        bool timersStopped = true, again = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            seen.push_back(form->page<TMemoryPage>().ram_qk->text());
            timersStopped = timersStopped && !form->UpdateTimer->isActive() && !form->TrapTimer->isActive();
            if (!again) {
                again = true;
                press(form->page<TMemoryPage>()
                          .set_ram_qk); // a second capture while this one runs does nothing
            }
        });
        watch.start(0);
        press(form->page<TMemoryPage>().set_ram_qk);
        watch.stop();
        EXPECT_EQ(form->page<TMemoryPage>().ram_qk->text(), c.stored);
        EXPECT_TRUE(timersStopped);
        EXPECT_TRUE(form->UpdateTimer->isActive() && form->TrapTimer->isActive());
        if (std::string(c.what) == "ctrl, shift, m in turn") {
            EXPECT_EQ(seen.front(), "Press Quick Keys...");
        }
        sim.keyboard.reset(real);
    }
}

} // namespace

namespace {

// A combination acts once it has been held for half a second, once per hold: the crash
// combination is also the browsers' hard reload, which a user taps.
TEST_F(QuickKeys, ACombinationActsOnlyWhenHeldForHalfASecondAndOncePerHold) {
    form->page<TAntiCrashPage>().crash_recovery->setChecked(
        false); // the dialog alone shows that crash recovery ran
    ShowCounter dialog;
    status->installEventFilter(&dialog);
    struct Step {
        bool held;
        uint32_t ms;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        int runs;
    };
    const Case cases[] = {
        {"a tap seen by one poll", {{true, 0}}, 0},
        {"held 499 ms", {{true, 499}}, 0},
        {"held 500 ms", {{true, 500}}, 1},
        {"held 3 s", {{true, 3000}}, 1},
        {"300 ms, let go, 300 ms", {{true, 300}, {false, 100}, {true, 300}}, 0},
        {"held 600 ms, let go, held 600 ms", {{true, 600}, {false, 200}, {true, 600}}, 2},
    };
    for (bool ram : {false, true}) {
        const std::initializer_list<int> combination = {VK_CONTROL, VK_SHIFT, ram ? 'M' : 'R'};
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(ram ? "RAM: " : "crash: ") + c.what);
            letGo();
            dialog.shows = 0;
            sim.simHeap().allocations.clear();
            for (const Step& step : c.steps) {
                if (step.held)
                    hold(combination);
                else
                    keys.releaseAll();
                pollFor(step.ms);
            }
            EXPECT_EQ(dialog.shows, c.runs);
            EXPECT_EQ(sim.simHeap().allocations.size(), ram ? 101u * c.runs : 0u);
            if (c.runs)
                EXPECT_EQ(status->title->text(), ram ? "Automatic RAM Recovery" : "Automatic Crash Recovery");
        }
    }
    // The tick count wraps after 49.7 days; a hold across the wrap is timed all the same.
    letGo();
    dialog.shows = 0;
    sim.simClock().setTick(0xFFFFFF00u);
    hold({VK_CONTROL, VK_SHIFT, 'R'});
    pollFor(499);
    EXPECT_EQ(dialog.shows, 0);
    pollFor(1);
    EXPECT_EQ(dialog.shows, 1);
}

// One long operation at a time: a quick key held while another operation has the progress
// dialog starts nothing, then or after, and the running operation ends as it would have.
TEST_F(QuickKeys, AQuickKeyHeldDuringAnotherOperationDoesNothing) {
    form->page<TAntiCrashPage>().crash_recovery->setChecked(false);
    ShowCounter dialog;
    status->installEventFilter(&dialog);
    struct Case {
        const char* what;
        TImgButton* running;
        int heldLetter;
        const char* title;
        const char* lastLine;
    };
    const Case cases[] = {
        {"crash keys during RAM recovery", form->page<TMemoryPage>().FreeRAM, 'R', "Automatic RAM Recovery",
         "RAM Recovered: 0 MB"},
        {"RAM keys during crash recovery", form->page<TAntiCrashPage>().run_crash_recovery, 'M',
         "Automatic Crash Recovery", "Crash Recovery Completed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        letGo();
        dialog.shows = 0;
        sim.simHeap().allocations.clear();
        form->UpdateTimer->start();
        // Every time the operation lets messages run, the keys are held and the poll comes.
        uint32_t firstPoll = 0, lastPoll = 0;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            hold({VK_CONTROL, VK_SHIFT, c.heldLetter});
            lastPoll = sim.simClock().GetTickCount();
            firstPoll = firstPoll ? firstPoll : lastPoll;
            form->TrapTimerTimer();
        });
        poll.start(0);
        press(c.running);
        poll.stop();
        EXPECT_GE(lastPoll - firstPoll, 2000u) << "the keys were held long enough to act";
        EXPECT_EQ(dialog.shows, 1);
        EXPECT_EQ(status->title->text(), c.title);
        EXPECT_EQ(status->info->line(status->info->lineCount() - 1), c.lastLine);
        EXPECT_FALSE(status->isVisible());
        EXPECT_TRUE(form->UpdateTimer->isActive());
        EXPECT_FALSE(form->operationRunning());
        const size_t ramRuns = c.heldLetter == 'R' ? 1 : 0; // the RAM recovery that was running
        EXPECT_EQ(sim.simHeap().allocations.size(), 101u * ramRuns);
        // Still held after the operation: that hold is spent.
        pollFor(1000);
        EXPECT_EQ(dialog.shows, 1);
        // Let go and held again: the quick key works.
        letGo();
        hold({VK_CONTROL, VK_SHIFT, c.heldLetter});
        pollFor(QuickKeyHold::holdMs);
        EXPECT_EQ(dialog.shows, 2);
    }
}

// The same keys set for both combinations: one hold runs crash recovery and, once it has ended,
// RAM recovery, each once, one after the other.
TEST_F(QuickKeys, BothCombinationsDueInOnePollRunCrashRecoveryThenRamRecovery) {
    form->page<TAntiCrashPage>().crash_recovery->setChecked(false);
    form->page<TAntiCrashPage>().quick->setText("CTRL+SHIFT+R");
    form->page<TMemoryPage>().ram_qk->setText("CTRL+SHIFT+R");
    struct TitleRecorder : QObject {
        explicit TitleRecorder(TStatusForm* s) : status(s) {}
        bool eventFilter(QObject*, QEvent* e) override {
            // The title is complete by the time the dialog goes.
            if (e->type() == QEvent::Hide)
                titles.push_back(status->title->text().toStdString());
            return false;
        }
        TStatusForm* status;
        std::vector<std::string> titles;
    } recorder(status.get());
    status->installEventFilter(&recorder);
    letGo();
    sim.simHeap().allocations.clear();
    // The polls that come while the operations let messages run see the keys still held.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] { form->TrapTimerTimer(); });
    poll.start(0);
    hold({VK_CONTROL, VK_SHIFT, 'R'});
    pollFor(QuickKeyHold::holdMs);
    poll.stop();
    EXPECT_EQ(recorder.titles,
              (std::vector<std::string>{"Automatic Crash Recovery", "Automatic RAM Recovery"}));
    EXPECT_EQ(sim.simHeap().allocations.size(), 101u);
    EXPECT_FALSE(form->operationRunning());
    EXPECT_FALSE(status->isVisible());
    // Still held: that hold is spent for both.
    pollFor(1000);
    EXPECT_EQ(recorder.titles.size(), 2u);
    EXPECT_EQ(sim.simHeap().allocations.size(), 101u);
}

// A keyboard that tells of its key events through a pipe, as the X keyboard does through its
// connection: the test presses keys and writes a byte, as a key event would arrive.
struct EventKeyboard : Keyboard {
    EventKeyboard() {
        if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0)
            throw std::runtime_error("no pipe");
    }
    ~EventKeyboard() override {
        ::close(fds[0]);
        ::close(fds[1]);
    }
    bool isKeyHeld(int code) override { return keys.isKeyHeld(code); }
    bool available() override { return true; }
    int eventDescriptor() override { return gone ? -1 : fds[0]; }
    bool keysActive() override {
        char b[64];
        while (::read(fds[0], b, sizeof b) > 0)
            ++drained;
        return !keys.held.empty() || !keys.pressedSince.empty();
    }
    void event() { ASSERT_EQ(::write(fds[1], "k", 1), 1); }
    SimKeyboard keys;
    int fds[2] = {-1, -1};
    int drained = 0;
    bool gone = false;
};

// Lets the events come until cond holds, for at most 5 s.
template <class F> bool eventsUntil(F cond) {
    QElapsedTimer t;
    t.start();
    while (!cond() && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return cond();
}

// At rest the quick keys do not poll: a key event wakes them, the hold is timed from it by the
// polls that follow while a key is down, and they rest again once every key is up.
TEST_F(QuickKeys, KeyEventsWakeThePollWhichRestsWhileNoKeyIsDown) {
    form->page<TAntiCrashPage>().crash_recovery->setChecked(false);
    ShowCounter dialog;
    status->installEventFilter(&dialog);
    Keyboard* sim = this->sim.keyboard.release();
    auto* kb = new EventKeyboard;
    this->sim.keyboard.reset(kb);
    form->TrapTimer->start();
    form->TrapTimerTick();
    EXPECT_FALSE(form->TrapTimer->isActive()) << "no key down: no polling";

    // Held: the event starts the hold and the polls; 500 ms of polls later crash recovery runs.
    for (int k : {int(VK_CONTROL), int(VK_SHIFT), int('R')})
        kb->keys.press(k);
    kb->event();
    ASSERT_TRUE(eventsUntil([&] { return form->TrapTimer->isActive(); }));
    EXPECT_GT(kb->drained, 0) << "the event was taken, so the descriptor is quiet again";
    for (int t = 100; t < 500; t += 100) {
        this->sim.simClock().advance(100);
        form->TrapTimerTick();
        EXPECT_TRUE(form->TrapTimer->isActive());
    }
    EXPECT_EQ(dialog.shows, 0) << "held 400 ms";
    this->sim.simClock().advance(100);
    form->TrapTimerTick();
    EXPECT_EQ(dialog.shows, 1) << "held 500 ms";

    // Let go: the poll that sees it is the last.
    kb->keys.releaseAll();
    kb->event();
    eventsUntil([&] { return kb->drained > 1; });
    form->TrapTimerTick();
    EXPECT_FALSE(form->TrapTimer->isActive());

    // A tap between two polls: the event's poll takes it, then rest.
    kb->keys.tap('M');
    kb->event();
    ASSERT_TRUE(eventsUntil([&] { return form->TrapTimer->isActive(); }));
    EXPECT_TRUE(kb->keys.pressedSince.empty()) << "the tap was read at the event";
    form->TrapTimerTick();
    EXPECT_FALSE(form->TrapTimer->isActive());

    // With both combinations off a key event starts no polling.
    form->page<TAntiCrashPage>().quick_keys->setChecked(false);
    form->page<TMemoryPage>().use_ram_qk->setChecked(false);
    kb->keys.press(VK_CONTROL);
    const int before = kb->drained;
    kb->event();
    eventsUntil([&] { return kb->drained > before; });
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->TrapTimer->isActive());
    form->page<TAntiCrashPage>().quick_keys->setChecked(true);

    // The events gone (the display lost): the keyboard is polled again.
    kb->gone = true;
    kb->keys.releaseAll();
    form->TrapTimerTick();
    EXPECT_TRUE(form->TrapTimer->isActive());
    form->TrapTimerTick();
    EXPECT_TRUE(form->TrapTimer->isActive()) << "without events the poll never rests";
    this->sim.keyboard.reset(sim);
}

// Without a keyboard no key could end a capture: it does not start, and the cycle keeps running.
TEST_F(QuickKeys, NoCaptureWithoutAKeyboard) {
    keys.present = false;
    form->UpdateTimer->start();
    form->TrapTimer->start();
    press(form->page<TAntiCrashPage>().set_qkeys);
    EXPECT_EQ(form->page<TAntiCrashPage>().quick->text(), "CTRL+SHIFT+R");
    EXPECT_TRUE(form->UpdateTimer->isActive() && form->TrapTimer->isActive());
}

// A keyboard that tells only bound combinations (the portal) cannot capture a new one.
TEST_F(QuickKeys, NoCaptureWhereOnlyBoundCombinationsAreTold) {
    keys.everyKey = false;
    for (int key : {int(VK_CONTROL), int(VK_MENU), int('K')})
        keys.tap(key); // a capture would take these and end
    form->UpdateTimer->start();
    form->TrapTimer->start();
    press(form->page<TAntiCrashPage>().set_qkeys);
    EXPECT_EQ(form->page<TAntiCrashPage>().quick->text(), "CTRL+SHIFT+R");
    EXPECT_TRUE(form->UpdateTimer->isActive() && form->TrapTimer->isActive());
}

// With both combinations off the poll leaves the keyboard alone: a tap stays unread.
TEST_F(QuickKeys, WithBothCombinationsOffThePollReadsNoKeys) {
    form->page<TAntiCrashPage>().quick_keys->setChecked(false);
    form->page<TMemoryPage>().use_ram_qk->setChecked(false);
    keys.tap(VK_CONTROL);
    form->TrapTimerTimer();
    EXPECT_TRUE(keys.isKeyHeld(VK_CONTROL));
    EXPECT_FALSE(keys.isKeyHeld(VK_CONTROL)) << "the first reading consumes the tap";
}

// The combinations in use reach the keyboard (the portal binds them on Wayland), and follow the
// user's changes.
TEST_F(QuickKeys, ThePollNamesTheCombinationsInUseToTheKeyboard) {
    auto& crash = form->page<TAntiCrashPage>();
    auto& memory = form->page<TMemoryPage>();
    crash.quick_keys->setChecked(true);
    crash.quick->setText("CTRL+SHIFT+R");
    memory.use_ram_qk->setChecked(true);
    memory.ram_qk->setText("CTRL+ALT+F");
    form->TrapTimerTimer();
    EXPECT_EQ(keys.listenedFor,
              (std::vector<KeyCombination>{{"crash-recovery", "CTRL+SHIFT+R", "Crash Recovery"},
                                           {"free-ram", "CTRL+ALT+F", "Free RAM"}}));
    crash.quick->setText("CTRL+ALT+R");
    memory.use_ram_qk->setChecked(false);
    form->TrapTimerTimer();
    EXPECT_EQ(keys.listenedFor,
              (std::vector<KeyCombination>{{"crash-recovery", "CTRL+ALT+R", "Crash Recovery"}}));
    crash.quick_keys->setChecked(false);
    form->TrapTimerTimer();
    EXPECT_TRUE(keys.listenedFor.empty());
}

} // namespace

namespace {

// Where the desktop lets no program read other programs' keys, both pages that set quick keys
// say so; elsewhere they do not.
struct QuickKeysWithoutGlobalKeys : QuickKeys {
    void SetUp() override {
        sim.simKeyboard().present = false;
        QuickKeys::SetUp();
    }
};

TEST_F(QuickKeysWithoutGlobalKeys, BothPagesSayTheDesktopDoesNotAllowGlobalKeys) {
    for (QWidget* page : {static_cast<QWidget*>(form->page<TAntiCrashPage>().quick->parentWidget()),
                          static_cast<QWidget*>(form->page<TMemoryPage>().ram_qk->parentWidget())}) {
        auto* note = page->findChild<QLabel*>("no_global_keys");
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->text(), "This desktop does not allow global keys: the quick keys do nothing here.");
    }
}

TEST_F(QuickKeys, NoGlobalKeysNoteWhereKeysCanBeRead) {
    EXPECT_EQ(form->page<TAntiCrashPage>().quick->parentWidget()->findChild<QLabel*>("no_global_keys"), nullptr);
    EXPECT_EQ(form->page<TMemoryPage>().ram_qk->parentWidget()->findChild<QLabel*>("no_global_keys"), nullptr);
}

// The Anti-Crash page, where the keys are set, says they must be held.
TEST_F(QuickKeys, TheAntiCrashPageSaysTheKeysMustBeHeld) {
    auto* hint =
        form->page<TAntiCrashPage>().run_crash_recovery->parentWidget()->findChild<QLabel*>("quick_hold");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->text(), "Hold the quick keys down for half a second; a short tap does nothing.");
    EXPECT_TRUE(hint->parentWidget()->isAncestorOf(form->page<TAntiCrashPage>().quick));
}

} // namespace
