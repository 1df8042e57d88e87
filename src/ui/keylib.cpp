/*
 * Reads keys from the buffer of the platform that System holds, for both the screens and the
 * console path. Waiting keys are taken before a closed window is looked at, and an empty buffer
 * costs one wait of kFrameMs.
 */
#include "ui/keylib.h"

#include "shell/system.h"

namespace korv {

KEYLIB::KEYLIB(System& sys) : m_sys(sys) {}

namespace {
// A closed window acts as ESC until the exit questions are asked.
bool quit_as_escape(const System& sys) {
    return sys.platform.quit_requested() && !sys.asking_exit;
}
}  // namespace

uint16_t KEYLIB::INKEY() {
    KeyboardBuffer& kb = m_sys.platform.keyboard;
    if (kb.size() == 0) {
        if (quit_as_escape(m_sys)) return 27;
        m_sys.platform.wait_input(kFrameMs);
        if (kb.size() == 0) return quit_as_escape(m_sys) ? 27 : 0;
    }
    KeyEntry e = kb.pop();
    if (e.ch != 0) return e.ch;
    return static_cast<uint16_t>(0xFF00 | e.key);
}

void KEYLIB::KEYCLEAR() { m_sys.platform.keyboard.clear(); }

bool KEYLIB::console_key_pressed() {
    KeyboardBuffer& kb = m_sys.platform.keyboard;
    if (kb.console_key_pressed()) return true;
    if (quit_as_escape(m_sys)) return true;
    m_sys.platform.wait_input(kFrameMs);
    // Reporting a closed window as a waiting key sends the caller on to console_read_key, which
    // then answers 27 without reading the buffer.
    return kb.console_key_pressed() || quit_as_escape(m_sys);
}

uint8_t KEYLIB::console_read_key() {
    KeyboardBuffer& kb = m_sys.platform.keyboard;
    if (!kb.console_key_pressed() && quit_as_escape(m_sys)) return 27;
    return kb.console_read();
}

}  // namespace korv
