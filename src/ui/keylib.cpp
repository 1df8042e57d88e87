#include "ui/keylib.h"

#include "shell/system.h"

namespace korv {

void SETSTR(const std::string& SRC, std::string& DST, int N) {
    if (N < 1) return;
    for (std::size_t i = 0; i < SRC.size(); ++i) {
        std::size_t pos = static_cast<std::size_t>(N - 1) + i;
        if (pos >= DST.size()) break;  // the target keeps its length
        DST[pos] = SRC[i];
    }
}

int SKPSPC(const std::string& S) {
    for (std::size_t i = 0; i < S.size(); ++i) {
        if (S[i] != ' ' && S[i] != '\t') return static_cast<int>(i) + 1;
    }
    return static_cast<int>(S.size()) + 1;
}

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
    return kb.console_key_pressed() || quit_as_escape(m_sys);
}

uint8_t KEYLIB::console_read_key() {
    KeyboardBuffer& kb = m_sys.platform.keyboard;
    if (!kb.console_key_pressed() && quit_as_escape(m_sys)) return 27;
    return kb.console_read();
}

}  // namespace korv
