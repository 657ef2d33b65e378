#pragma once
#include <string>

// The keys held now (or tapped since the last look), named and joined by "+" in one fixed
// order: CTRL, SHIFT, ALT, F1..F16, ENTER, DEL, ESC, TAB, HOME, A..Z, 0..9. Empty when none.
// The same text is stored in the quick-key boxes, so a combination matches only in this order.
std::string CurrentKeyCombination();
