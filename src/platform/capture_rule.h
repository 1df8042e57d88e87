// When the window takes the mouse and gives it back, and which button events that leaves
// for the program. No window system in here: the SDL backend tells it what happened and
// does what it answers.
//
// The rule: in key mode (the default) the mouse stays free and clicks go to the program at
// once, where the pointer is seen; only the capture key (Ctrl+F10) takes the mouse, and
// gives it back. In click mode a click (left or right) in the window while the mouse is
// free captures it and is not passed on, neither the press nor its release. In focus mode
// the keyboard focus captures as well. Losing the focus, the capture key while captured
// and the middle button give the mouse back. The middle button never reaches the program:
// the old mouse had two.
#pragma once

namespace korv {

enum class CaptureMode {
    key,    // only Ctrl+F10 captures the mouse; clicks act at once
    click,  // a click in the window captures the mouse
    focus,  // the keyboard focus captures it as well
};

class CaptureRule {
  public:
    enum class Change { none, capture, release };
    enum class Button { left, right, middle };

    struct Answer {
        Change change = Change::none;
        bool pass_on = false;  // the button event goes to the pointer driver
    };

    explicit CaptureRule(CaptureMode mode = CaptureMode::key) : m_mode(mode) {}

    CaptureMode mode() const { return m_mode; }
    void set_mode(CaptureMode mode) { m_mode = mode; }
    bool captured() const { return m_captured; }

    Answer focus_gained();
    Answer focus_lost();
    // Ctrl+F10: gives the mouse back when captured, takes it when free.
    Answer release_key();
    Answer button(Button b, bool down);

    // The backend could not capture after all (the window system refused): the mouse is
    // free, and since clicking cannot take it, clicks are passed on from now on.
    void capture_failed();

  private:
    Answer change_to(bool captured);

    CaptureMode m_mode;
    bool m_captured = false;
    bool m_cannot_capture = false;
    bool m_swallow_release[2] = {false, false};  // left, right: the click that captured
};

}  // namespace korv
