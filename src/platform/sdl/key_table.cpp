#include "platform/sdl/key_table.h"

#include <array>

#include "platform/keyboard_buffer.h"

namespace korv {

namespace {

// Key codes of the old keyboard for the keys with a character. Nobody reads the key code
// of such a key (the character decides), but the pair should look like the old one.
constexpr uint8_t kKeyEsc = 0x00;
constexpr uint8_t kKeyBs = 0x0E;
constexpr uint8_t kKeyTab = 0x0F;
constexpr uint8_t kKeyReturn = 0x1C;

constexpr auto kKeys = std::to_array<SdlKeyRow>({
    {SDLK_UP, SDLK_KP_8, {keycode::UP, 0}},
    {SDLK_LEFT, SDLK_KP_4, {keycode::LEFT, 0}},
    {SDLK_RIGHT, SDLK_KP_6, {keycode::RIGHT, 0}},
    {SDLK_DOWN, SDLK_KP_2, {keycode::DOWN, 0}},
    {SDLK_PAGEDOWN, SDLK_KP_3, {keycode::ROLL_UP, 0}},
    {SDLK_PAGEUP, SDLK_KP_9, {keycode::ROLL_DOWN, 0}},
    {SDLK_HOME, SDLK_KP_7, {keycode::HOME, 0}},
    {SDLK_END, SDLK_KP_1, {keycode::HELP, 0}},  // the key in End's place on the old keyboard
    {SDLK_INSERT, SDLK_KP_0, {keycode::INS, 0}},
    {SDLK_DELETE, SDLK_KP_PERIOD, {keycode::DEL, 0}},
    {SDLK_F3, 0, {keycode::F3, 0}},
    {SDLK_F12, 0, {keycode::ESC_NOCHAR, 0}},
    {SDLK_ESCAPE, 0, {kKeyEsc, 27}},
    {SDLK_RETURN, 0, {kKeyReturn, 13}},
    {SDLK_KP_ENTER, 0, {kKeyReturn, 13}},  // whatever Num Lock says
    {SDLK_BACKSPACE, 0, {kKeyBs, 8}},
    {SDLK_TAB, 0, {kKeyTab, 9}},
});

}  // namespace

std::optional<OldKey> old_key_for(SDL_Keycode sym, bool numlock) {
    for (const SdlKeyRow& row : kKeys) {
        if (row.key == sym || (!numlock && row.keypad != 0 && row.keypad == sym)) return row.old;
    }
    return std::nullopt;
}

}  // namespace korv
