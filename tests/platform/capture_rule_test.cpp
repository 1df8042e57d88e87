// When the window takes the mouse: by default only Ctrl+F10 does and every click is the
// program's; in click mode a click does and is swallowed, focus alone does not (unless the
// focus mode is chosen); Ctrl+F10, the middle button and losing the focus give it back.
#include "platform/capture_rule.h"

#include <gtest/gtest.h>

#include <vector>

namespace korv {
namespace {

using Change = CaptureRule::Change;
using Button = CaptureRule::Button;
using Answer = CaptureRule::Answer;

// What happens at the window, and what the backend tells the rule.
struct Event {
    const char* name;
    Answer (*tell)(CaptureRule&);
};
const Event focus_in{"focus in", [](CaptureRule& r) { return r.focus_gained(); }};
const Event focus_out{"focus out", [](CaptureRule& r) { return r.focus_lost(); }};
const Event release_key{"Ctrl+F10", [](CaptureRule& r) { return r.release_key(); }};
const Event left_down{"left down", [](CaptureRule& r) { return r.button(Button::left, true); }};
const Event left_up{"left up", [](CaptureRule& r) { return r.button(Button::left, false); }};
const Event right_down{"right down", [](CaptureRule& r) { return r.button(Button::right, true); }};
const Event right_up{"right up", [](CaptureRule& r) { return r.button(Button::right, false); }};
const Event middle_down{"middle down",
                        [](CaptureRule& r) { return r.button(Button::middle, true); }};
const Event middle_up{"middle up", [](CaptureRule& r) { return r.button(Button::middle, false); }};
const Event refused{"capture refused", [](CaptureRule& r) {
                        r.capture_failed();
                        return Answer{};
                    }};

struct Step {
    Event event;
    Change want_change;
    bool want_pass_on;  // the program sees the button event
    bool want_captured;
};

void play(CaptureMode mode, const std::vector<Step>& steps) {
    CaptureRule rule(mode);
    int i = 0;
    for (const Step& s : steps) {
        const Answer a = s.event.tell(rule);
        SCOPED_TRACE(testing::Message() << "step " << i++ << ": " << s.event.name);
        EXPECT_EQ(a.change, s.want_change);
        EXPECT_EQ(a.pass_on, s.want_pass_on);
        EXPECT_EQ(rule.captured(), s.want_captured);
    }
}

TEST(CaptureRule, ClickModeFocusDoesNotCaptureTheFirstClickDoesAndIsSwallowed) {
    play(CaptureMode::click,
         {
             {focus_in, Change::none, false, false},     // Alt+Tab back: the mouse stays free
             {left_down, Change::capture, false, true},  // the click takes it ...
             {left_up, Change::none, false, true},       // ... and its release is not passed on
             {left_down, Change::none, true, true},      // now clicks are the program's
             {left_up, Change::none, true, true},
             {right_down, Change::none, true, true},
             {right_up, Change::none, true, true},
             {middle_down, Change::release, false, false},  // the middle button frees it
             {middle_up, Change::none, false, false},
             {right_down, Change::capture, false, true},  // a right click captures as well
             {right_up, Change::none, false, true},
             {release_key, Change::release, false, false},
             {release_key, Change::capture, false, true},  // free: the key takes it
             {release_key, Change::release, false, false},
             {left_down, Change::capture, false, true},
             {focus_out, Change::release, false, false},  // Alt+Tab away frees it ...
             {left_up, Change::none, false, false},  // ... the release of that click is not passed
             {focus_in, Change::none, false, false},
             {middle_down, Change::none, false, false},  // middle on a free window: nothing
             {middle_up, Change::none, false, false},
         });
}

TEST(CaptureRule, KeyModeClicksActAtOnceAndOnlyTheKeyCaptures) {
    play(CaptureMode::key,
         {
             {focus_in, Change::none, false, false},
             {left_down, Change::none, true, false},  // the first click is the program's
             {left_up, Change::none, true, false},
             {right_down, Change::none, true, false},
             {right_up, Change::none, true, false},
             {release_key, Change::capture, false, true},  // Ctrl+F10: the relative feel
             {left_down, Change::none, true, true},
             {left_up, Change::none, true, true},
             {release_key, Change::release, false, false},
             {release_key, Change::capture, false, true},
             {middle_down, Change::release, false, false},
             {middle_up, Change::none, false, false},
             {release_key, Change::capture, false, true},
             {focus_out, Change::release, false, false},
             {focus_in, Change::none, false, false},  // focus never takes it in this mode
             {left_down, Change::none, true, false},
             {left_up, Change::none, true, false},
         });
}

TEST(CaptureRule, FocusModeCapturesOnFocusAndStillOnAClick) {
    play(CaptureMode::focus,
         {
             {focus_in, Change::capture, false, true},
             {left_down, Change::none, true, true},  // captured already: the program's
             {left_up, Change::none, true, true},
             {release_key, Change::release, false, false},
             {left_down, Change::capture, false, true},  // a click takes it back
             {left_up, Change::none, false, true},
             {focus_out, Change::release, false, false},
             {focus_in, Change::capture, false, true},
             // A capturing click whose release went to another window: the next click is
             // the program's, press and release.
             {release_key, Change::release, false, false},
             {left_down, Change::capture, false, true},
             {focus_out, Change::release, false, false},
             {focus_in, Change::capture, false, true},
             {left_down, Change::none, true, true},
             {left_up, Change::none, true, true},
         });
}

TEST(CaptureRule, WhenTheWindowSystemRefusesCaptureClicksReachTheProgram) {
    play(CaptureMode::click,
         {
             {left_down, Change::capture, false, true},
             {refused, Change::none, false, false},
             {left_up, Change::none, false, false},   // the release of that click
             {left_down, Change::none, true, false},  // later clicks are passed on
             {left_up, Change::none, true, false},
             {focus_in, Change::none, false, false},
         });
}

}  // namespace
}  // namespace korv
