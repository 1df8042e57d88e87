// Emulation of the keyboard BIOS buffer: (key code, character code) pairs in the order
// typed. read_key and drop_typed_ahead use it; the console path of the name prompt reads the same
// keys as plain character codes (0 followed by the key code for keys without one).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

namespace korv {

// Key codes of the old keyboard for keys without a character.
namespace keycode {
constexpr uint8_t ESC_NOCHAR = 0x1B;  // the key that gives 0xFF1B (see README: F12)
constexpr uint8_t ROLL_UP = 0x36;     // Page Down
constexpr uint8_t ROLL_DOWN = 0x37;   // Page Up
constexpr uint8_t INS = 0x38;
constexpr uint8_t DEL = 0x39;
constexpr uint8_t UP = 0x3A;
constexpr uint8_t LEFT = 0x3B;
constexpr uint8_t RIGHT = 0x3C;
constexpr uint8_t DOWN = 0x3D;
constexpr uint8_t HOME = 0x3E;  // HOME CLR: Home
constexpr uint8_t HELP = 0x3F;  // HELP: End, the key in its place on today's keyboards
constexpr uint8_t F3 = 0x64;
// Undo and redo: codes the old keyboard never gave, for keys it did not have (Ctrl+Z;
// Ctrl+Y and Ctrl+Shift+Z).
constexpr uint8_t UNDO = 0x90;
constexpr uint8_t REDO = 0x91;
}  // namespace keycode

struct KeyEntry {
    uint8_t key = 0;  // key code
    uint8_t ch = 0;   // character code, 0 for none
};

class KeyboardBuffer {
  public:
    static constexpr std::size_t kCapacity = 64;

    // A typed key. When the buffer is full the key is dropped, as the BIOS did.
    void push(uint8_t key, uint8_t ch);
    bool empty() const { return m_keys.empty() && !m_console_pending; }
    std::size_t size() const { return m_keys.size(); }
    // Removes and returns the oldest key; {0, 0} when there is none.
    KeyEntry pop();
    void clear();

    // Console path: a character code, or 0 followed on the next call by the key code.
    bool console_key_pressed() const { return m_console_pending || !m_keys.empty(); }
    uint8_t console_read();

  private:
    std::deque<KeyEntry> m_keys;
    bool m_console_pending = false;
    uint8_t m_console_second = 0;
};

}  // namespace korv
