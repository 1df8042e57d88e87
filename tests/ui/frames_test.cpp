// Message frames, questions and the name prompt as the operator meets them: what each
// answer returns, what a click does, and that the screen below comes back exactly.
#include <functional>

#include "ui_fixture.h"

namespace korv {
namespace {

using test::UiRig;
using test::UiTest;
using Script = std::function<void(ScriptedPlatform&)>;

// Everything a frame must give back: the pixels, the write mode, the pointer set-up.
struct Screen {
    test::Planes planes;
    uint16_t mode;
    bool shown;
    int x, y, min_x, max_x, min_y, max_y;
    // How many screen saves are pushed; a frame that leaves its save behind shows here even when
    // the pixels are right.
    int save_depth;
};

// The values are matched to the fields by position, and most are int, so a changed order would
// still compile and compare the wrong things.
Screen screen_of(const UiRig& r) {
    const MouseDriver& m = r.p.mouse;
    return {r.sys.planes.plane,
            r.sys.planes.write_mode,
            m.visible(),
            m.x(),
            m.y(),
            m.min_x(),
            m.max_x(),
            m.min_y(),
            m.max_y(),
            r.sys.planes.saves_pushed};
}

// What the frame itself gives back; the pointer's place and limits are the caller's
// push_setup/pop_setup business (the operator may have moved it).
void expect_frame_gone(const Screen& a, const Screen& b) {
    // EXPECT_TRUE and not EXPECT_EQ, which would print both whole screens on a failure.
    EXPECT_TRUE(a.planes == b.planes) << "the screen under the frame is restored";
    EXPECT_EQ(a.mode, b.mode);
    EXPECT_EQ(a.shown, b.shown);
    EXPECT_EQ(a.save_depth, b.save_depth);
}

void expect_same(const Screen& a, const Screen& b) {
    expect_frame_gone(a, b);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.min_x, b.min_x);
    EXPECT_EQ(a.max_x, b.max_x);
    EXPECT_EQ(a.min_y, b.min_y);
    EXPECT_EQ(a.max_y, b.max_y);
}

// A list screen below the frame: coloured, drawn in GXOR, pointer hidden, confined.
void list_screen_below(UiRig& r) {
    // A frame opened over this must draw plainly in spite of GXOR and put GXOR back, and a
    // question must show the pointer and hide it again.
    r.paint_background();
    r.sys.planes.set_mode(GXOR);
    r.sys.pointer.hide();
    r.sys.placement.limit_pointer_steps(0, 0, 0, 16);
    r.sys.placement.pointer_to_step(0, 3, 5);
}

TEST(FramesAsk, KeysAndClicksGiveTheButtonValuesOrCancel) {
    // The pointer starts on YES (180, 165); N O is 25 pixels lower.
    struct Case {
        const char* name;
        Script script;
        int want;
    };
    // Moves count from (180, 165): 25 lower is N O, (300, 169) is on the question text, and (80,
    // 65) is outside the frame, which starts at (150, 150). Where an input does nothing, a key
    // follows, and its value as the result proves that the question was still open. ESC_NOCHAR is
    // one of the ignored keys here, while ask_name() takes it as a cancel.
    const Case cases[] = {
        {"y", [](ScriptedPlatform& p) { p.chr('y'); }, 0},
        {"Y", [](ScriptedPlatform& p) { p.chr('Y'); }, 0},
        {"n", [](ScriptedPlatform& p) { p.chr('n'); }, 1},
        {"N", [](ScriptedPlatform& p) { p.chr('N'); }, 1},
        {"ESC", [](ScriptedPlatform& p) { p.esc(); }, -1},
        {"right click on YES", [](ScriptedPlatform& p) { p.click(1); }, -1},
        {"right click far away", [](ScriptedPlatform& p) { p.move(-150, 200).click(1); }, -1},
        {"left click on YES", [](ScriptedPlatform& p) { p.click(0); }, 0},
        {"left click on N O", [](ScriptedPlatform& p) { p.move(0, 25).click(0); }, 1},
        {"click on the text does nothing",
         [](ScriptedPlatform& p) { p.move(120, 4).click(0).chr('n'); }, 1},
        {"click outside does nothing",
         [](ScriptedPlatform& p) { p.move(-100, -100).click(0).chr('y'); }, 0},
        {"cursor keys and other letters do nothing",
         [](ScriptedPlatform& p) { p.up().down().special(keycode::ESC_NOCHAR).chr('q').chr('n'); },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = std::make_unique<UiRig>();
        list_screen_below(*r);
        // Two states are kept: outer from before the caller's push_setup(), and before from after
        // the pointer was placed on the button. ask() answers for the second and pop_setup() for
        // the first; between them only expect_frame_gone() fits, since the script may have moved
        // the pointer.
        Screen outer = screen_of(*r);
        r->sys.pointer.push_setup();
        r->sys.placement.pointer_on_entry(34);
        Screen before = screen_of(*r);
        c.script(r->p);
        int16_t got = r->sys.frames.ask(33, "REPLACE UNIT FILE  [Y] or [N]", 15);
        EXPECT_EQ(got, c.want);
        expect_frame_gone(screen_of(*r), before);
        r->sys.pointer.pop_setup();
        expect_same(screen_of(*r), outer);
    }
}

TEST_F(UiTest, FramesAskShowsTheQuestionAndBothButtonsWithThePointerVisible) {
    paint_background();
    sys.pointer.push_setup();
    sys.placement.pointer_on_entry(34);
    // Set inside the question and checked after it: false at the end would also mean that the
    // checks in p.call() did not run.
    bool visible = false;
    p.call([&] {
        visible = p.mouse.visible();
        // Frame 33: black, two white outlines; text at TX + 100, TY + (55 - 16) div 2.
        EXPECT_EQ(px(150, 150), GBLACK);
        EXPECT_EQ(px(151, 151), GWHITE);
        EXPECT_EQ(px(152, 175), GWHITE);
        EXPECT_EQ(px(153, 175), GBLACK);
        EXPECT_EQ(px(600, 205), GBLACK);
        expect_text("DELETE ?", 250, 169, GWHITE, GBLACK);
        // Buttons: light blue plates, captions centred.
        EXPECT_EQ(px(160, 155), GLBLUE);
        EXPECT_EQ(px(161, 156), GBLACK);
        expect_text("YES", 168, 157, GWHITE, GLBLUE);
        expect_text("N O", 168, 182, GWHITE, GLBLUE);
    });
    p.chr('n');
    EXPECT_EQ(sys.frames.ask(33, "DELETE ?", 15), 1);
    EXPECT_TRUE(visible);
    sys.pointer.pop_setup();
}

TEST(FramesWaitMessage, AClickInsideTheFrameOrAnyKeyClosesItAClickOutsideDoesNot) {
    // The pointer starts on the button (180, 175). Each script ends with a marker and a
    // key: the marker is reached only when the frame is still open after the action.
    struct Case {
        const char* name;
        Script action;
        bool closes;
    };
    // From (180, 175) the corner click lands on (600, 200), the last pixel of the frame, and 26
    // down is (180, 201), the first line below it, so the edge counts as inside. Which button is
    // pressed makes no difference.
    const Case cases[] = {
        {"left click on the button", [](ScriptedPlatform& p) { p.click(0); }, true},
        {"left click on the text", [](ScriptedPlatform& p) { p.move(220, -5).click(0); }, true},
        {"right click in the frame corner", [](ScriptedPlatform& p) { p.move(420, 25).click(1); },
         true},
        {"left click outside", [](ScriptedPlatform& p) { p.move(-80, -75).click(0); }, false},
        {"right click outside", [](ScriptedPlatform& p) { p.move(0, 26).click(1); }, false},
        {"pointer motion", [](ScriptedPlatform& p) { p.move(50, 0); }, false},
        {"a letter", [](ScriptedPlatform& p) { p.chr('x'); }, true},
        {"cursor down", [](ScriptedPlatform& p) { p.down(); }, true},
        {"ESC", [](ScriptedPlatform& p) { p.esc(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = std::make_unique<UiRig>();
        list_screen_below(*r);
        Screen outer = screen_of(*r);
        r->sys.pointer.push_setup();
        r->sys.placement.pointer_on_entry(9);
        Screen before = screen_of(*r);
        bool still_open = false;
        c.action(r->p);
        // If the action closes the frame, wait_message() returns before the marker's turn and
        // still_open stays false; otherwise the marker runs and k closes the frame, so that the
        // test comes to an end.
        r->p.call([&] { still_open = true; }).chr('k');
        r->sys.frames.wait_message(8, "UNIT NOT FOUND... ENTER ANYKEY", 10);
        EXPECT_EQ(still_open, !c.closes);
        expect_frame_gone(screen_of(*r), before);
        EXPECT_EQ(r->p.keyboard.size(), 0u) << "the key that closed it is consumed";
        r->sys.pointer.pop_setup();
        expect_same(screen_of(*r), outer);
    }
}

TEST_F(UiTest, FramesWaitMessageDrawsTheMessageInTheGivenColourBesideItsButton) {
    struct Case {
        int cl, colour;
    };
    // 10 gives light red and -1 gives white; the button's caption stays white in both cases.
    for (Case c : {Case{10, GLRED}, Case{-1, GWHITE}}) {
        SCOPED_TRACE(c.cl);
        sys.planes.clear(3);
        p.call([&] {
            EXPECT_EQ(px(150, 150), GBLACK);
            EXPECT_EQ(px(151, 151), GWHITE);
            EXPECT_EQ(px(152, 152), GBLACK) << "one outline";
            // This frame is 50 high, so the text is at 150 + (50 - 16) div 2 = 167. PUSH, 32
            // pixels wide from x 164, is centred on 180, where the pointer starts.
            expect_text("LIBRARY NOT FOUND... ENTER ANYKEY", 250, 167, c.colour, GBLACK);
            expect_text("PUSH", 164, 167, GWHITE, GLBLUE);
            EXPECT_EQ(px(601, 150), 3);
        });
        p.chr(' ');
        sys.frames.wait_message(8, "LIBRARY NOT FOUND... ENTER ANYKEY", c.cl);
    }
}

TEST(FramesAskName, InputRules) {
    struct Case {
        const char* name;
        Script script;
        bool want;  // confirmed
        std::string text;
    };
    // The field holds 19 characters and drops further ones: of a to y it keeps up to S. In the
    // full field X and Y are dropped, BS takes the last 9 away, and Q fills its place. Letters are
    // stored in upper case, and BS on an empty field does nothing. Ctrl+E goes into the text
    // although name_characters does not hold it. A cancel throws the typed text away and leaves
    // ESC.
    const Case cases[] = {
        {"a b c 1 RETURN", [](ScriptedPlatform& p) { p.text("abc1").enter(); }, true, "ABC1"},
        {"RETURN at once", [](ScriptedPlatform& p) { p.enter(); }, true, ""},
        {"25 characters", [](ScriptedPlatform& p) { p.text("abcdefghijklmnopqrstuvwxy").enter(); },
         true, "ABCDEFGHIJKLMNOPQRS"},
        {"BS on an empty field", [](ScriptedPlatform& p) { p.chr(8).chr(8).enter(); }, true, ""},
        {"A B BS", [](ScriptedPlatform& p) { p.text("ab").chr(8).enter(); }, true, "A"},
        {"BS then more", [](ScriptedPlatform& p) { p.text("ab").chr(8).chr(8).text("z9").enter(); },
         true, "Z9"},
        {"full field, BS, one more",
         [](ScriptedPlatform& p) { p.text("1234567890123456789XY").chr(8).text("Q").enter(); },
         true, "123456789012345678Q"},
        {"blank, minus, underscore refused", [](ScriptedPlatform& p) { p.text(" -_a.b/").enter(); },
         true, "AB"},
        {"Ctrl+E stored", [](ScriptedPlatform& p) { p.chr(5).chr('e').enter(); }, true,
         std::string("\x05") + "E"},
        {"ESC", [](ScriptedPlatform& p) { p.text("ab").esc(); }, false, "\x1B"},
        {"right button", [](ScriptedPlatform& p) { p.text("ab").click(1); }, false, "\x1B"},
        {"cursor keys give their key code, not accepted",
         [](ScriptedPlatform& p) { p.up().left().down().right().chr('k').enter(); }, true, "K"},
        {"the key code 1Bh cancels", [](ScriptedPlatform& p) { p.special(keycode::ESC_NOCHAR); },
         false, "\x1B"},
        {"ROLL UP/DOWN, INS, DEL type nothing (their codes are the digits 6-9)",
         [](ScriptedPlatform& p) {
             p.special(keycode::ROLL_UP).special(keycode::ROLL_DOWN).special(keycode::INS);
             p.special(keycode::DEL).chr('a').enter();
         },
         true, "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = std::make_unique<UiRig>();
        list_screen_below(*r);
        Screen before = screen_of(*r);
        c.script(r->p);
        // One string is the prompt going in and the typed text coming out, so it is set anew for
        // each case.
        std::string message = "NEW UNIT NAME";
        const bool got = r->sys.frames.ask_name(39, message);
        EXPECT_EQ(got, c.want);
        EXPECT_EQ(message, c.text);
        // No push_setup() surrounds the call, and still the full comparison holds: ask_name()
        // itself gives back the pointer's place and limits, which for ask() and wait_message() the
        // caller does.
        expect_same(screen_of(*r), before);
    }
}

TEST_F(UiTest, FramesAskNameShowsThePromptCentredAndTheTypedTextInTheField) {
    paint_background();
    Screen before = screen_of(*this);
    // "UNIT NAME" (9 characters): NX = (450 - 72) div 2 = 189, NY = (80 - 16) div 2 = 32.
    p.chr('a').chr('b').call([&] {
        EXPECT_EQ(px(150, 150), GBLACK);
        EXPECT_EQ(px(151, 151), GWHITE);
        EXPECT_EQ(px(152, 152), GWHITE);
        expect_text("UNIT NAME", 339, 164, GWHITE, GBLACK);
        expect_text(">", 339, 190, GWHITE, GBLACK);
        // x 355 is two cells of 8 pixels after the prompt sign at 150 + 189 = 339. AB ends at 371
        // and the 19 cells end at 507, the bounds of the loop below.
        expect_text("AB", 355, 190, GWHITE, GBLACK);
        // The field is 19 cells wide, cleared to the frame's background.
        for (int x = 371; x <= 355 + 152; ++x) EXPECT_EQ(px(x, 198), GBLACK) << x;
    });
    p.chr(8).call([&] {
        expect_text("A ", 355, 190, GWHITE, GBLACK);  // the removed character is cleared
    });
    p.enter();
    std::string message = "UNIT NAME";
    EXPECT_TRUE(sys.frames.ask_name(39, message));
    EXPECT_EQ(message, "A");
    expect_same(screen_of(*this), before);
}

TEST_F(UiTest, KeysTypedDuringTheWaitAfterACharacterAreAllTaken) {
    // Four keys arrive at once, while the editor waits after the first one.
    p.chr('a').call([&] {
        // These go straight into the keyboard buffer. An editor that emptied the buffer after its
        // wait would lose them, the RETURN that ends the prompt among them. The three characters
        // share key code 20h and still come out as BC7, so the character is what counts.
        p.keyboard.push(0x20, 'b');
        p.keyboard.push(0x20, 'c');
        p.keyboard.push(0x20, '7');
        p.keyboard.push(0x1C, '\r');
    });
    std::string message = "NAME";
    EXPECT_TRUE(sys.frames.ask_name(39, message));
    EXPECT_EQ(message, "ABC7");
}

TEST_F(UiTest, CtermHoldsEscDigitsAndLettersOnly) {
    for (int c = 0; c < 256; ++c) {
        // Written out as ranges and compared for the 256 byte values, so that a character wrongly
        // added to the set is found as surely as a missing one.
        bool want =
            c == 27 || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        EXPECT_EQ(sys.frames.name_characters.test(static_cast<std::size_t>(c)), want) << c;
    }
}

TEST_F(UiTest, OpenframeStaysUpUntilCloseframeAndNestedFramesRestoreInOrder) {
    list_screen_below(*this);
    // list_screen_below() hides the pointer; shown again, it can prove that open_notice() leaves
    // it visible.
    sys.pointer.show();
    Screen before = screen_of(*this);
    sys.frames.open_notice(8, "PRINT OUT");
    EXPECT_EQ(px(150, 150), GBLACK);
    EXPECT_EQ(px(151, 151), GWHITE);
    expect_text("PRINT OUT", 250, 167, GWHITE, GBLACK);
    EXPECT_TRUE(p.mouse.visible()) << "the pointer set-up is given back at once";
    EXPECT_EQ(p.mouse.max_y(), before.max_y);
    // Taken with the notice up: closing the message over it must bring back the notice, not the
    // list below.
    test::Planes with_frame = planes();

    // A printer error over the notice, answered by a key.
    sys.pointer.push_setup();
    sys.placement.pointer_on_entry(7);
    p.chr(' ');
    sys.frames.wait_message(6, "PRINTER NOT READY", 10);
    sys.pointer.pop_setup();
    EXPECT_TRUE(planes() == with_frame);

    // The saves come off in reverse order: the message's went first, and the notice's now brings
    // back the list.
    sys.frames.close_notice();
    expect_same(screen_of(*this), before);
}

}  // namespace
}  // namespace korv
