#include <QSocketNotifier>
#include <QTimer>

#include "app/main_form.h"
#include "app/ui_support.h"
#include "platform/keyboard.h"
#include "platform/platform.h"

// At rest nobody holds a key: reading the keyboard ten times a second would be a request to the
// display each time for nothing. A keyboard that tells of key events lets the poll sleep until
// one comes; the holds are still timed by the polls, which run while any key is down.

void TMainForm::TrapTimerTick() {
    TrapTimerTimer();
    followKeyEvents();
    // A capture stops the timer and polls by itself; it starts the timer again at its end. With
    // both combinations off the poll reads no keys, so a tap it never takes would keep it awake.
    if (keyEvents_ && capturesRunning_.empty() && (!quickKeysWanted() || !platform().keyboard->keysActive()))
        TrapTimer->stop();
}

void TMainForm::keyEventsArrived() {
    Keyboard& keyboard = *platform().keyboard;
    const bool active = keyboard.keysActive();
    followKeyEvents();
    if (!active || !quickKeysWanted() || !capturesRunning_.empty() || TrapTimer->isActive())
        return;
    // The hold starts at the key event itself, then the timer's polls follow it.
    TrapTimer->start();
    TrapTimerTimer();
}

void TMainForm::followKeyEvents() {
    const int fd = platform().keyboard->eventDescriptor();
    if (keyEvents_ && keyEvents_->socket() == fd)
        return;
    // The notifier may be the one whose event is being handled now.
    if (keyEvents_) {
        keyEvents_->setEnabled(false);
        keyEvents_->deleteLater();
    }
    keyEvents_ = nullptr;
    if (fd >= 0) {
        keyEvents_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(keyEvents_, &QSocketNotifier::activated, this,
                [this] { runGuarded([this] { keyEventsArrived(); }); });
    } else if (capturesRunning_.empty() && !TrapTimer->isActive()) {
        // No more events to wait for (the display is gone): the keyboard is polled again.
        TrapTimer->start();
    }
}
