#include "app/quick_keys.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTimer>
#include <algorithm>
#include <utility>
#include <vector>

#include "app/main_form.h"
#include "app/pages/anti_crash_page.h"
#include "app/pages/memory_page.h"
#include "app/ui_support.h"
#include "platform/keyboard.h"
#include "platform/platform.h"

namespace {

const std::vector<std::pair<int, std::string>>& keyTable() {
    static const std::vector<std::pair<int, std::string>> table = [] {
        std::vector<std::pair<int, std::string>> t = {
            {VK_CONTROL, "CTRL"}, {VK_SHIFT, "SHIFT"}, {VK_MENU, "ALT"}};
        for (int f = 1; f <= 16; ++f)
            t.push_back({VK_F1 + f - 1, "F" + std::to_string(f)});
        t.insert(t.end(), {{VK_RETURN, "ENTER"},
                           {VK_DELETE, "DEL"},
                           {VK_ESCAPE, "ESC"},
                           {VK_TAB, "TAB"},
                           {VK_HOME, "HOME"}});
        for (char c = 'A'; c <= 'Z'; ++c)
            t.push_back({c, std::string(1, c)});
        for (char c = '0'; c <= '9'; ++c)
            t.push_back({c, std::string(1, c)});
        return t;
    }();
    return table;
}

bool hasPlus(const std::string& s) {
    return s.find('+') != std::string::npos;
}

} // namespace

std::string CurrentKeyCombination() {
    static const std::vector<int> codes = [] {
        std::vector<int> c;
        for (const auto& entry : keyTable())
            c.push_back(entry.first);
        return c;
    }();
    const std::vector<int> held = platform().keyboard->keysHeld(codes);
    std::string text;
    for (const auto& [code, name] : keyTable())
        if (std::find(held.begin(), held.end(), code) != held.end())
            text += name + "+";
    if (!text.empty())
        text.pop_back();
    return text;
}

bool QuickKeyHold::follow(bool held, uint32_t now) {
    if (!held) {
        holding_ = spent_ = false;
        return false;
    }
    if (!holding_) {
        holding_ = true;
        since_ = now;
    }
    return true;
}

bool QuickKeyHold::due(bool held, uint32_t now) {
    // The tick count wraps; the difference of two ticks does not.
    if (!follow(held, now) || spent_ || uint32_t(now - since_) < holdMs)
        return false;
    spent_ = true;
    return true;
}

void QuickKeyHold::spend(bool held, uint32_t now) {
    if (follow(held, now))
        spent_ = true;
}

bool TMainForm::crashKeysOn() const {
    return settings_.flag(setting::quick_keys) &&
           QString::fromStdString(settings_.text(setting::quick)).size() >= 4;
}

bool TMainForm::ramKeysOn() const {
    return settings_.flag(setting::use_ram_qk) &&
           QString::fromStdString(settings_.text(setting::ram_qk)).size() >= 4;
}

bool TMainForm::quickKeysWanted() const {
    return crashKeysOn() || ramKeysOn();
}

void TMainForm::TrapTimerTimer() {
    const uint32_t now = platform().clock->GetTickCount();
    TAntiCrashPage& crash = page<TAntiCrashPage>();
    const QString crashKeys = QString::fromStdString(settings_.text(setting::quick));
    const QString ramKeys = QString::fromStdString(settings_.text(setting::ram_qk));
    const bool crashOn = crashKeysOn(), ramOn = ramKeysOn();
    // A desktop that hands out whole combinations rather than keys (the portal on Wayland) binds
    // the ones in use; the keyboard itself asks again only when they change. The desktop lists
    // them to the user by their descriptions, in the user's language.
    std::vector<KeyCombination> inUse;
    if (crashOn)
        inUse.push_back({"crash-recovery", crashKeys.toStdString(),
                         QCoreApplication::translate("QuickKeys", "Crash Recovery").toStdString()});
    if (ramOn)
        inUse.push_back({"free-ram", ramKeys.toStdString(),
                         QCoreApplication::translate("QuickKeys", "Free RAM").toStdString()});
    platform().keyboard->listenFor(inUse);
    // With both combinations off there is nothing to compare, so the keyboard is not read.
    if (!crashOn && !ramOn) {
        crashKeysHold_.due(false, now);
        ramKeysHold_.due(false, now);
        return;
    }
    // One reading serves both checks, so a press arriving between two readings cannot make the
    // combinations disagree about what was held.
    const QString keys = QString::fromStdString(CurrentKeyCombination());
    const bool crashHeld = crashOn && keys == crashKeys, ramHeld = ramOn && keys == ramKeys;
    // One long operation at a time: a second one would take over the progress dialog under the
    // running one, hide it at its end and restart the update cycle while the first still works.
    if (operationRunning()) {
        crashKeysHold_.spend(crashHeld, now);
        ramKeysHold_.spend(ramHeld, now);
        return;
    }
    const bool crashDue = crashKeysHold_.due(crashHeld, now);
    const bool ramDue = ramKeysHold_.due(ramHeld, now);
    if (crashDue)
        crash.run_crash_recoveryClick();
    // Both due in one poll (the same keys set for both): RAM recovery follows once crash recovery
    // has ended, never under it, and not once the program is closing.
    if (ramDue && !closing_ && !operationRunning())
        FreeRAMClick();
}

void TMainForm::captureQuickKeys(QLineEdit* edit, bool& busy) {
    // Without a keyboard to read no key could ever end the capture, and the cycle would stay
    // stopped; the portal tells only the combinations already bound, so there the user types one.
    if (busy || !platform().keyboard->available() || !platform().keyboard->readsEveryKey())
        return;
    busy = true;
    capturesRunning_.push_back({edit, edit->text()});
    UpdateTimer->stop();
    TrapTimer->stop();
    Clock& clock = *platform().clock;
    // No time limit, as long as the user takes; only the end of the program cuts it short.
    while (!closing_ && !hasPlus(CurrentKeyCombination())) {
        edit->setText(QCoreApplication::translate("Pages", "Press Quick Keys..."));
        letPendingMessagesRun();
        clock.Sleep(100);
    }
    if (!closing_) {
        edit->setText(QString::fromStdString(CurrentKeyCombination()));
        // The longest combination seen before fewer than two keys remain held wins.
        for (std::string now; !closing_ && hasPlus(now = CurrentKeyCombination());) {
            if (QString::fromStdString(now).size() > edit->text().size())
                edit->setText(QString::fromStdString(now));
            letPendingMessagesRun();
            clock.Sleep(100);
        }
    }
    std::erase_if(capturesRunning_, [edit](const auto& c) { return c.first == edit; });
    TrapTimer->start();
    UpdateTimer->start();
    busy = false;
}

void TMainForm::abandonQuickKeyCaptures() {
    for (const auto& [edit, before] : capturesRunning_)
        edit->setText(before);
}

void TMainForm::set_qkeysClick() {
    captureQuickKeys(page<TAntiCrashPage>().quick, quickCaptureBusy_);
}

void TMainForm::set_ram_qkClick() {
    captureQuickKeys(page<TMemoryPage>().ram_qk, ramCaptureBusy_);
}
