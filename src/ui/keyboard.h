// Key reading: read_key folds every key into one 16-bit code, drop_typed_ahead drops the typed-
// ahead keys; the console path serves the name prompt. Two small string helpers.
#pragma once

#include <cstdint>
#include <string>

#include "base/text.h"
#include "platform/platform.h"

namespace korv {

// Character codes of the keys the screens act on.
constexpr uint16_t KEY_CTRL_E = 5;
constexpr uint16_t KEY_CTRL_S = 19;  // save now (the old keyboard's XOFF: nothing used it)
constexpr uint16_t KEY_BS = 8;
constexpr uint16_t KEY_RETURN = 13;
constexpr uint16_t KEY_ESC = 27;
// Key codes for keys without a character.
constexpr uint16_t KEY_ESC2 = 0xFF1B;
constexpr uint16_t KEY_ROLLUP = 0xFF36;
constexpr uint16_t KEY_ROLLDOWN = 0xFF37;
constexpr uint16_t KEY_INS = 0xFF38;
constexpr uint16_t KEY_DEL = 0xFF39;
constexpr uint16_t KEY_UP = 0xFF3A;
constexpr uint16_t KEY_LEFT = 0xFF3B;
constexpr uint16_t KEY_RIGHT = 0xFF3C;
constexpr uint16_t KEY_DOWN = 0xFF3D;
constexpr uint16_t KEY_HOME = 0xFF3E;  // HOME CLR (Home)
constexpr uint16_t KEY_HELP = 0xFF3F;  // HELP (End)
constexpr uint16_t KEY_F3 = 0xFF64;
constexpr uint16_t KEY_UNDO = 0xFF90;  // Ctrl+Z
constexpr uint16_t KEY_REDO = 0xFF91;  // Ctrl+Y, Ctrl+Shift+Z

// KEYLIB: key reading, and the console's key test, key read and delay.
class Keyboard {
  public:
    explicit Keyboard(Platform& platform) : m_platform(platform) {}

    // 0 when no key is waiting; the character code; or 0xFF00 + key code. With nothing
    // waiting it first yields: the platform presents and sleeps until input comes or a
    // deadline (Platform::wake_at) is due.
    uint16_t read_key();  // INKEY
    // Drops the keys typed ahead.
    void drop_typed_ahead();  // KEYCLEAR

    // Console path (name prompt): is a key waiting; read one (0, then the key code,
    // for a key without a character). The test waits for input when there is nothing.
    bool console_key_pressed();  // is a key waiting
    uint8_t console_read_key();  // the next key (0, then its code, for one without a character)
    // The console's delay: waits ms milliseconds, still taking input.
    void delay_ms(int ms) { m_platform.delay_ms(ms); }
    // Between the steps of a long piece of work: the screen is presented if it changed and
    // the input waiting is taken, without waiting for more (keys typed are kept), so that
    // the window shows the work's notice and keeps answering its desktop.
    void keep_window_alive() { m_platform.wait_input(0); }
    // A short notice in the window's title, for a few seconds ("undone: DELETE 74LS00").
    void notify(const std::string& text) { m_platform.notify(text); }

    // The exit questions are being asked: a closed window no longer acts as ESC, so that
    // the questions are answered as usual.
    bool asking_exit = false;

  private:
    // A closed window acts as ESC until the exit questions are asked; a lost session (the
    // display or the terminal gone) always, as nobody is there to answer.
    bool quit_as_escape() const {
        return (m_platform.quit_requested() && !asking_exit) || m_platform.session_lost();
    }

    Platform& m_platform;
};

}  // namespace korv
