/*
 * Feeds raw motion, positions, button changes and keys into the mouse driver and the keyboard
 * buffer and checks what comes out. The mouse tests set limits and a position first, then feed
 * input, and read the result from the handler's recorded calls or from x() and y(). The keyboard
 * test pushes keys and takes them back through the console path.
 */
#include <gtest/gtest.h>

#include "platform/keyboard_buffer.h"
#include "platform/mouse_driver.h"

namespace korv {
namespace {

TEST(MouseDriver, MotionIsClampedToTheLimitsAndReportedOnlyWhenThePointerMoves) {
    MouseDriver m;
    std::vector<std::array<uint16_t, 4>> calls;
    // The handler gets the event bits in ax, the buttons held in bx, and the pointer's x and y in
    // cx and dx.
    m.set_handler(0x1F, [&](uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx) {
        calls.push_back({ax, bx, cx, dx});
    });
    m.set_limits_x(0, 0);
    m.set_limits_y(0, 72);
    m.set_pos(0, 17);
    // x is held at 0 by its limits, while y goes from 17 to 17 + 30 = 47.
    m.feed_motion(5, 30);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (std::array<uint16_t, 4>{1, 0, 0, 47}));
    m.feed_motion(0, 100);
    EXPECT_EQ(m.y(), 72);
    m.feed_motion(0, 10);  // already at the limit: nothing moved, nothing reported
    EXPECT_EQ(calls.size(), 2u);
    m.feed_button(0, true);
    m.feed_button(1, true);
    m.feed_button(0, false);
    ASSERT_EQ(calls.size(), 5u);
    // ax is 2 for left down, 8 for right down and 4 for left up. In bx the low byte stands for the
    // left button and the high byte for the right: 0x0001, then 0x0101 with both, then 0x0100.
    EXPECT_EQ(calls[2][0], 2);
    EXPECT_EQ(calls[2][1], 0x0001);
    EXPECT_EQ(calls[3][0], 8);
    EXPECT_EQ(calls[3][1], 0x0101);
    EXPECT_EQ(calls[4][0], 4);
    EXPECT_EQ(calls[4][1], 0x0100);
}

TEST(MouseDriver, AnAbsolutePositionIsHeldToTheLimitsAndReportedWhenItMoves) {
    MouseDriver m;
    std::vector<std::array<uint16_t, 4>> calls;
    m.set_handler(0x1F, [&](uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx) {
        calls.push_back({ax, bx, cx, dx});
    });
    m.set_limits_x(8, 600);
    m.set_limits_y(16, 300);
    m.set_pos(100, 100);
    m.feed_position(-13, 350);  // beside the picture: at the limits
    m.feed_position(8, 300);    // the same place: nothing reported
    m.feed_position(320, 200);
    m.feed_button(0, true);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], (std::array<uint16_t, 4>{1, 0, 8, 300}));
    EXPECT_EQ(calls[1], (std::array<uint16_t, 4>{1, 0, 320, 200}));
    EXPECT_EQ(calls[2], (std::array<uint16_t, 4>{2, 1, 320, 200}));  // the click where it is
}

TEST(MouseDriver, RatioTurnsMickeysIntoPixelsKeepingTheRemainder) {
    MouseDriver m;
    m.set_ratio(16, 16);  // 16 mickeys per 8 pixels
    m.set_pos(100, 100);
    // 3 mickeys are 3 * 8 / 16 = 1.5 pixels: one is moved and the half is kept. The next mickey
    // adds another half, which completes the second pixel.
    m.feed_motion(3, 0);
    EXPECT_EQ(m.x(), 101);
    m.feed_motion(1, 0);
    EXPECT_EQ(m.x(), 102);
}

TEST(KeyboardBuffer, ConsolePathGivesZeroThenTheKeyCodeForKeysWithoutACharacter) {
    KeyboardBuffer k;
    k.push(0x20, 'a');
    k.push(keycode::UP, 0);
    EXPECT_EQ(k.console_read(), 'a');
    EXPECT_TRUE(k.console_key_pressed());
    // A key without a character takes two reads, a zero and then its code, and the buffer must
    // report a key waiting between them.
    EXPECT_EQ(k.console_read(), 0);
    EXPECT_TRUE(k.console_key_pressed());
    EXPECT_EQ(k.console_read(), keycode::UP);
    EXPECT_FALSE(k.console_key_pressed());
}

}  // namespace
}  // namespace korv
