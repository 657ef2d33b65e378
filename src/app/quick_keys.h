#pragma once
#include <cstdint>
#include <string>

// The keys held now (or tapped since the last look), named and joined by "+" in one fixed
// order: CTRL, SHIFT, ALT, F1..F16, ENTER, DEL, ESC, TAB, HOME, A..Z, 0..9. Empty when none.
// The same text is stored in the quick-key boxes, so a combination matches only in this order.
std::string CurrentKeyCombination();

// One quick-key combination followed over the polls. It acts once it has been seen in
// consecutive polls over at least half a second, and once per hold: CTRL+SHIFT+R is also the
// browsers' hard reload, and a quick tap meant for another program must never stop the user's
// processes, while a person holding the keys in an emergency is still served.
class QuickKeyHold {
public:
    static constexpr uint32_t holdMs = 500;

    // The poll's reading at tick now: whether the combination is held. True when the hold has
    // just reached holdMs and has not acted yet.
    bool due(bool held, uint32_t now);
    // The poll's reading while another operation runs: a hold seen now never acts, not even
    // after the operation has ended, until the keys are let go.
    void spend(bool held, uint32_t now);

private:
    bool follow(bool held, uint32_t now);
    bool holding_ = false;
    bool spent_ = false;
    uint32_t since_ = 0;
};
