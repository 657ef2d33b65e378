#pragma once
#include <chrono>
#include <thread>

// Polls done() every 10 ms for up to 10 s: the window manager and other processes answer in
// their own time. False when it never came true.
template <class Pred> bool waitFor(Pred done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}
