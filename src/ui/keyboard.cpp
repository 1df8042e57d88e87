/*
 * Turns the platform's key buffer into key codes, on a 16-bit path and a byte-wise console path.
 * Buffered keys come first on both; a closed window or lost session counts as ESC once none is
 * waiting.
 */
#include "ui/keyboard.h"

namespace korv {

uint16_t Keyboard::read_key() {
    KeyboardBuffer& kb = m_platform.keyboard;
    if (kb.size() == 0) {
        if (quit_as_escape()) return KEY_ESC;
        m_platform.wait_input(Platform::kUntilInput);
        // The wait can end without a key, so the buffer is tested again.
        if (kb.size() == 0) return quit_as_escape() ? KEY_ESC : 0;
    }
    KeyEntry e = kb.pop();
    if (e.ch != 0) return e.ch;
    return static_cast<uint16_t>(0xFF00 | e.key);
}

void Keyboard::drop_typed_ahead() {
    m_platform.keyboard.clear();
}

bool Keyboard::console_key_pressed() {
    KeyboardBuffer& kb = m_platform.keyboard;
    if (kb.console_key_pressed()) return true;
    if (quit_as_escape()) return true;
    m_platform.wait_input(Platform::kUntilInput);
    return kb.console_key_pressed() || quit_as_escape();
}

uint8_t Keyboard::console_read_key() {
    KeyboardBuffer& kb = m_platform.keyboard;
    if (!kb.console_key_pressed() && quit_as_escape()) return KEY_ESC;
    return kb.console_read();
}

}  // namespace korv
