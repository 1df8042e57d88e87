#include "platform/scripted/scripted_platform.h"

#include <cctype>
#include <cstring>

namespace korv {

ScriptedPlatform::ScriptedPlatform() : m_printer(&memory_printer) {}

ScriptedPlatform& ScriptedPlatform::key(uint8_t key_code, uint8_t ch) {
    ScriptEvent e;
    e.kind = ScriptEvent::Kind::Key;
    e.key = key_code;
    e.ch = ch;
    m_events.push_back(std::move(e));
    return *this;
}

ScriptedPlatform& ScriptedPlatform::chr(char c) {
    // The key code matters to nobody for keys with a character; keep a stable value.
    uint8_t ch = static_cast<uint8_t>(c);
    uint8_t key_code = ch == 27 ? 0x00 : ch == '\r' ? 0x1C : ch == 8 ? 0x0E : 0x20;
    return key(key_code, ch);
}

ScriptedPlatform& ScriptedPlatform::text(const std::string& s) {
    for (char c : s) chr(c);
    return *this;
}

ScriptedPlatform& ScriptedPlatform::special(uint8_t key_code) {
    return key(key_code, 0);
}

ScriptedPlatform& ScriptedPlatform::move(int dx, int dy) {
    ScriptEvent e;
    e.kind = ScriptEvent::Kind::Motion;
    e.dx = dx;
    e.dy = dy;
    m_events.push_back(std::move(e));
    return *this;
}

ScriptedPlatform& ScriptedPlatform::press(int button) {
    ScriptEvent e;
    e.kind = ScriptEvent::Kind::Button;
    e.button = button;
    e.down = true;
    m_events.push_back(std::move(e));
    return *this;
}

ScriptedPlatform& ScriptedPlatform::release(int button) {
    ScriptEvent e;
    e.kind = ScriptEvent::Kind::Button;
    e.button = button;
    e.down = false;
    m_events.push_back(std::move(e));
    return *this;
}

ScriptedPlatform& ScriptedPlatform::wheel(int notches) {
    ScriptEvent e;
    e.kind = ScriptEvent::Kind::Wheel;
    e.notches = notches;
    m_events.push_back(std::move(e));
    return *this;
}

ScriptedPlatform& ScriptedPlatform::close_window() {
    ScriptEvent e;
    e.kind = ScriptEvent::Kind::Close;
    m_events.push_back(std::move(e));
    return *this;
}

ScriptedPlatform& ScriptedPlatform::idle(int polls) {
    for (int i = 0; i < polls; ++i) {
        ScriptEvent e;
        e.kind = ScriptEvent::Kind::Idle;
        m_events.push_back(std::move(e));
    }
    return *this;
}

ScriptedPlatform& ScriptedPlatform::call(std::function<void()> fn) {
    ScriptEvent e;
    e.kind = ScriptEvent::Kind::Call;
    e.call = std::move(fn);
    m_events.push_back(std::move(e));
    return *this;
}

void ScriptedPlatform::present_if_changed() {
    if (m_frame.version == nullptr) return;
    uint64_t fv = *m_frame.version;
    uint64_t mv = mouse.version();
    if (fv == m_last_frame_version && mv == m_last_mouse_version) return;
    m_last_frame_version = fv;
    m_last_mouse_version = mv;
    for (int p = 0; p < 4; ++p) {
        presented[p].assign(m_frame.planes[p], m_frame.planes[p] + 32768);
    }
    ++presentations;
}

bool ScriptedPlatform::feed_some() {
    // One poll's worth of input: keys and motions up to and including the first button
    // event; an Idle entry stands for a poll in which nothing arrived.
    bool fed = false;
    while (!m_events.empty()) {
        ScriptEvent e = std::move(m_events.front());
        m_events.pop_front();
        switch (e.kind) {
            case ScriptEvent::Kind::Key:
                keyboard.push(e.key, e.ch);
                fed = true;
                return fed;  // one key per poll, as a typist would
            case ScriptEvent::Kind::Motion:
                mouse.feed_motion(e.dx, e.dy);
                return true;
            case ScriptEvent::Kind::Button:
                mouse.feed_button(e.button, e.down);
                return true;
            case ScriptEvent::Kind::Wheel:
                mouse.feed_wheel(e.notches);
                return true;
            case ScriptEvent::Kind::Close:
                set_quit_requested(true);
                return true;
            case ScriptEvent::Kind::Idle:
                return true;
            case ScriptEvent::Kind::Call:
                if (e.call) e.call();
                break;
        }
    }
    return fed;
}

void ScriptedPlatform::wait_input(int timeout_ms) {
    present_if_changed();
    // A wait until input takes one frame of the script's clock, as every poll does.
    constexpr int kPollMs = 16;
    const int wait_ms = timeout_ms == kUntilInput ? kPollMs : timeout_ms;
    m_clock_ms += static_cast<uint64_t>(wait_ms > 0 ? wait_ms : 0);
    if (!keyboard.empty()) return;
    if (feed_some()) {
        m_idle_after_end = 0;
        return;
    }
    // Script over: a close request would leave nothing to answer the exit questions,
    // so the run is ended by an exception that the test catches.
    if (++m_idle_after_end > m_idle_limit) throw ScriptExhausted();
}

void ScriptedPlatform::delay_ms(int ms) {
    m_clock_ms += static_cast<uint64_t>(ms > 0 ? ms : 0);
}

}  // namespace korv
