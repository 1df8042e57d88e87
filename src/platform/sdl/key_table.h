// The keys of today's keyboard that the window gives as keys of the old keyboard: one row a
// key, its keypad twin (the same meaning with Num Lock off) beside it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

namespace korv {

// What the keyboard buffer receives for a key: the old key code and its character (0 for
// keys without one).
struct OldKey {
    uint8_t code;
    uint8_t character;
};

struct SdlKeyRow {
    SDL_Keycode key;     // the key
    SDL_Keycode keypad;  // the keypad key with its meaning when Num Lock is off; 0 none
    OldKey old;
};

// The old key for SYM, or none when the table has no row for it. NUMLOCK: Num Lock is on,
// so the keypad gives its digits (as text input) and no row here.
std::optional<OldKey> old_key_for(SDL_Keycode sym, bool numlock);

}  // namespace korv
