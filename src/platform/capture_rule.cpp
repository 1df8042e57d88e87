#include "platform/capture_rule.h"

namespace korv {

CaptureRule::Answer CaptureRule::change_to(bool captured) {
    Answer a;
    if (captured == m_captured) return a;
    if (captured && m_cannot_capture) return a;
    m_captured = captured;
    a.change = captured ? Change::capture : Change::release;
    return a;
}

CaptureRule::Answer CaptureRule::focus_gained() {
    if (m_mode == CaptureMode::focus) return change_to(true);
    return {};
}

CaptureRule::Answer CaptureRule::focus_lost() {
    return change_to(false);
}

CaptureRule::Answer CaptureRule::release_key() {
    return change_to(!m_captured);
}

CaptureRule::Answer CaptureRule::button(Button b, bool down) {
    if (b == Button::middle) {
        if (down) return change_to(false);
        return {};
    }
    const int i = b == Button::left ? 0 : 1;
    if (down && !m_captured && !m_cannot_capture && m_mode != CaptureMode::key) {
        // The click that takes the mouse is not the program's, nor is its release.
        Answer a = change_to(true);
        m_swallow_release[i] = true;
        return a;
    }
    // Each button's release goes where its press went, whatever happened in between: the
    // program never sees a release without its press.
    if (down) m_swallow_release[i] = false;
    if (!down && m_swallow_release[i]) {
        m_swallow_release[i] = false;
        return {};
    }
    Answer a;
    a.pass_on = true;
    return a;
}

void CaptureRule::capture_failed() {
    m_captured = false;
    m_cannot_capture = true;
}

}  // namespace korv
