// The machine side of the wheel, of Home, End and F3, and of the window's title: what the
// pointer driver passes to the handler for a turn of the wheel, the key codes read_key gives,
// and the title a backend composes from the program's detail.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/mouse_driver.h"
#include "platform/platform.h"
#include "platform/scripted/scripted_platform.h"
#include "ui/keyboard.h"

namespace korv {
namespace {

using Call = std::array<uint16_t, 4>;  // ax, bx, cx, dx as the handler got them

TEST(MouseDriverWheel, ATurnIsOneCallWithTheNotchesInTheHighByteOfAx) {
    struct Case {
        int notches;
        bool reported;
        uint16_t ax;
    };
    // The low byte 0x20 is the wheel's condition bit and the high byte the notches as a signed
    // byte: -1 gives 0xFF, -4 gives 0xFC. Larger turns stop at 127 either way, so 200 gives 0x7F
    // and -200 gives 0x81, which is -127. A turn of 0 makes no call, and its ax is not looked at.
    const Case cases[] = {
        {1, true, 0x0120},   {3, true, 0x0320},    {-1, true, 0xFF20}, {-4, true, 0xFC20},
        {200, true, 0x7F20}, {-200, true, 0x8120}, {0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notches);
        MouseDriver m;
        std::vector<Call> calls;
        m.set_handler(0x3F, [&](uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx) {
            calls.push_back({ax, bx, cx, dx});
        });
        m.set_pos(100, 50);
        m.feed_button(0, true);  // the button word goes with the turn
        // The press has called the handler too, as the mask 0x3F lets it through; without
        // clearing, the count below would include it.
        calls.clear();
        m.feed_wheel(c.notches);
        ASSERT_EQ(calls.size(), c.reported ? 1u : 0u);
        if (c.reported) {
            EXPECT_EQ(calls[0], (Call{c.ax, 0x0001, 100, 50}));
        }
        EXPECT_EQ(m.x(), 100);
        EXPECT_EQ(m.y(), 50);
    }
}

TEST(MouseDriverWheel, AHandlerForTheFiveOldConditionsOnlyIsNotCalled) {
    MouseDriver m;
    int calls = 0;
    // 0x1F holds bits 0 to 4 and so lacks 0x20, the bit a turn of the wheel is reported under.
    m.set_handler(0x1F, [&](uint16_t, uint16_t, uint16_t, uint16_t) { ++calls; });
    m.feed_wheel(2);
    EXPECT_EQ(calls, 0);
    m.feed_button(0, true);  // the old conditions still come
    EXPECT_EQ(calls, 1);
}

TEST(MouseDriverWheel, TheOtherEventsCarryNothingInTheHighByte) {
    MouseDriver m;
    std::vector<Call> calls;
    m.set_handler(0x3F, [&](uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx) {
        calls.push_back({ax, bx, cx, dx});
    });
    // The turn comes first, so that notches left over from it would show in the high byte of the
    // two calls after it.
    m.feed_wheel(-2);
    m.feed_motion(0, 5);
    m.feed_button(1, true);
    ASSERT_EQ(calls.size(), 3u);
    // The whole word is compared, so the high byte must be 0: 0x0001 is the motion, 0x0008 the
    // press of button 1.
    EXPECT_EQ(calls[1][0], 0x0001);
    EXPECT_EQ(calls[2][0], 0x0008);
}

TEST(ScriptedPlatformWheel, ATurnIsAPollOfItsOwn) {
    ScriptedPlatform p;
    std::vector<Call> calls;
    p.mouse.set_handler(0x3F, [&](uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx) {
        calls.push_back({ax, bx, cx, dx});
    });
    // These only queue up; each wait_input below hands the next one to the driver.
    p.wheel(1).move(0, 4).wheel(-1);
    p.wait_input(16);
    ASSERT_EQ(calls.size(), 1u) << "the motion waits for the next poll";
    EXPECT_EQ(calls[0][0], 0x0120);
    p.wait_input(16);
    p.wait_input(16);
    ASSERT_EQ(calls.size(), 3u);
    // Index 1 is the motion between the turns, so the second turn is the third call.
    EXPECT_EQ(calls[2][0], 0xFF20);
    EXPECT_TRUE(p.script_done());
}

TEST(KeyCodes, HomeEndAndF3ReachInkeyAsKeysWithoutACharacter) {
    struct Case {
        uint8_t key;
        uint16_t code;
    };
    const Case cases[] = {
        {keycode::HOME, KEY_HOME}, {keycode::HELP, KEY_HELP}, {keycode::F3, KEY_F3}};
    for (const Case& c : cases) {
        ScriptedPlatform p;
        Keyboard keys(p);
        p.special(c.key);
        EXPECT_EQ(keys.read_key(), c.code);
    }
    // The loop compares against the same constants and would pass if their values changed; the
    // literals hold them fixed.
    EXPECT_EQ(KEY_HOME, 0xFF3E);
    EXPECT_EQ(KEY_HELP, 0xFF3F);
    EXPECT_EQ(KEY_F3, 0xFF64);
}

TEST(WindowTitle, NameThenFolderThenModifiedThenTheBackendsState) {
    struct Case {
        TitleDetail detail;
        const char* state;
        const char* title;
    };
    // Empty parts are left out together with their separator, so "modified" can follow the
    // program's name directly.
    const Case cases[] = {
        {{"", false}, "", "KORVANEX LIBRARY EDITOR"},
        {{"", false},
         "click to capture the mouse",
         "KORVANEX LIBRARY EDITOR - click to capture the mouse"},
        {{"parts", false}, "", "KORVANEX LIBRARY EDITOR - parts"},
        {{"parts", true}, "", "KORVANEX LIBRARY EDITOR - parts - modified"},
        {{"parts", true},
         "mouse captured, Ctrl+F10 releases",
         "KORVANEX LIBRARY EDITOR - parts - modified - mouse captured, Ctrl+F10 releases"},
        {{"parts", false},
         "click to capture the mouse",
         "KORVANEX LIBRARY EDITOR - parts - click to capture the mouse"},
        {{"", true}, "", "KORVANEX LIBRARY EDITOR - modified"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(compose_title("KORVANEX LIBRARY EDITOR", c.detail, c.state), c.title);
    }
}

TEST(WindowTitle, ThePlatformKeepsTheDetailAndTheScriptedOneRecordsEachCall) {
    ScriptedPlatform p;
    Platform& base = p;
    EXPECT_EQ(base.title_detail(), (TitleDetail{"", false}));
    // Set through the base class: it keeps just the latest detail, while the scripted platform's
    // list gains an entry per call, even when the name stays the same.
    base.set_title_detail("parts", false);
    base.set_title_detail("parts", true);
    EXPECT_EQ(base.title_detail(), (TitleDetail{"parts", true}));
    EXPECT_EQ(p.title_details, (std::vector<TitleDetail>{{"parts", false}, {"parts", true}}));
}

}  // namespace
}  // namespace korv
