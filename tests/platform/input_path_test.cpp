// Keys and pointer motion from the platform to what the screens read: read_key's codes, the
// flush, the console path, the close request, and the event record the handler fills.
#include <gtest/gtest.h>

#include "platform/scripted/scripted_platform.h"
#include "shell/system.h"

namespace korv {
namespace {

struct Rig {
    ScriptedPlatform p;
    System sys{p};
    Rig() {
        sys.pointer.open();
        sys.pointer.install_handler();
    }
    // read_key until it gives a key (each empty call is one poll of the platform).
    uint16_t next_key() {
        for (int i = 0; i < 100; ++i) {
            uint16_t k = sys.keys.read_key();
            if (k != 0) return k;
        }
        return 0;
    }
};

TEST(InputPath, InkeyFoldsEveryKeyIntoOneCode) {
    struct Case {
        const char* name;
        uint8_t key, ch;
        uint16_t want;
    };
    const Case cases[] = {
        {"cursor up", keycode::UP, 0, 0xFF3A},
        {"cursor left", keycode::LEFT, 0, 0xFF3B},
        {"cursor right", keycode::RIGHT, 0, 0xFF3C},
        {"cursor down", keycode::DOWN, 0, 0xFF3D},
        {"ROLL UP", keycode::ROLL_UP, 0, 0xFF36},
        {"ROLL DOWN", keycode::ROLL_DOWN, 0, 0xFF37},
        {"INS", keycode::INS, 0, 0xFF38},
        {"DEL", keycode::DEL, 0, 0xFF39},
        {"1Bh without a character", 0x1B, 0, 0xFF1B},
        {"RETURN", 0x1C, 13, 13},
        {"ESC", 0x00, 27, 27},
        {"BS", 0x0E, 8, 8},
        {"lower-case t", 0x20, 't', 0x74},
        {"upper-case T", 0x20, 'T', 0x54},
        {"digit", 0x20, '7', '7'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        r.p.key(c.key, c.ch);
        EXPECT_EQ(r.next_key(), c.want);
        EXPECT_EQ(r.sys.keys.read_key(), 0) << "nothing more is waiting";
    }
}

TEST(InputPath, KeyclearDropsTheKeysTypedAhead) {
    Rig r;
    r.p.keyboard.push(0x20, 'a');
    r.p.keyboard.push(0x20, 'b');
    r.p.keyboard.push(0x20, 'c');
    EXPECT_EQ(r.sys.keys.read_key(), 'a');
    r.sys.keys.drop_typed_ahead();
    EXPECT_EQ(r.sys.keys.read_key(), 0);
}

TEST(InputPath, ConsolePathGivesCharactersAndZeroThenTheKeyCode) {
    Rig r;
    r.p.keyboard.push(0x20, 'x');
    r.p.keyboard.push(keycode::DOWN, 0);
    ASSERT_TRUE(r.sys.keys.console_key_pressed());
    EXPECT_EQ(r.sys.keys.console_read_key(), 'x');
    EXPECT_EQ(r.sys.keys.console_read_key(), 0);
    EXPECT_EQ(r.sys.keys.console_read_key(), keycode::DOWN);
    EXPECT_FALSE(r.sys.keys.console_key_pressed());
}

TEST(InputPath, AClosedWindowReadsAsEscUntilTheExitQuestions) {
    Rig r;
    r.p.close_window();
    EXPECT_EQ(r.next_key(), 27);
    EXPECT_TRUE(r.sys.keys.console_key_pressed());
    EXPECT_EQ(r.sys.keys.console_read_key(), 27);
    r.sys.keys.asking_exit = true;  // the questions are answered as usual
    r.p.chr('y');
    EXPECT_EQ(r.next_key(), 'y');
}

TEST(InputPath, RelativeMotionAndButtonsReachTheEventRecord) {
    Rig r;
    r.sys.pointer.set_speed(8);
    r.sys.pointer.limit_x(0, 639);
    r.sys.pointer.limit_y(0, 399);
    r.sys.pointer.move_to(100, 100);
    Pointer& m = r.sys.pointer;

    r.p.move(7, -3);
    r.sys.keys.read_key();
    EXPECT_EQ(m.event_bits, MOUSESIGMOVE);
    EXPECT_EQ(m.event_x, 107);
    EXPECT_EQ(m.event_y, 97);
    m.clear_event();

    // Two driver calls before the screen looks: only the newest is seen.
    r.p.press(0);
    r.sys.keys.read_key();
    r.p.move(1, 1);
    r.sys.keys.read_key();
    EXPECT_EQ(m.event_bits, MOUSESIGMOVE) << "a press followed by a move is seen as a move";
    EXPECT_TRUE(m.event_left_down) << "the button word still says the left button is down";
    m.clear_event();

    r.p.press(1);
    r.sys.keys.read_key();
    EXPECT_EQ(m.event_bits, MOUSESIGRBUTTONPUSH);
    EXPECT_TRUE(m.event_right_down);
    r.p.release(0);
    r.sys.keys.read_key();
    EXPECT_EQ(m.event_bits, MOUSESIGLBUTTONRELEASE);
    EXPECT_FALSE(m.event_left_down);
    EXPECT_TRUE(m.event_right_down);

    // The limits hold the pointer; motion against a limit reports nothing new.
    m.clear_event();
    r.sys.pointer.limit_x(0, 0);
    r.p.move(50, 0);
    r.sys.keys.read_key();
    EXPECT_EQ(m.event_bits, 0);
    EXPECT_EQ(r.p.mouse.x(), 0);
}

}  // namespace
}  // namespace korv
