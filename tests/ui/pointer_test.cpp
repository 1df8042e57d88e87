// Pointer placement: limits and positions in rows, the pointer on an icon entry, the grid
// conversions of the pin editor, the cursor read-out, and the save stack around pop-ups.
#include <vector>

#include "base/check.h"
#include "ui/poll.h"
#include "ui_fixture.h"

namespace korv {
namespace {

using test::UiTest;

// Drives pointer placement, the save stack, event polling and the title read-out on a started
// System, and compares the results with the scripted mouse, keyboard and planes. Placement calls
// turn grid points, text rows or icon entries into pixels, and the outcome is read both from the
// driver in p.mouse and from the copies kept in sys.pointer. The stack cases give each set-up
// different limits, place and visibility, so a pop that restores the wrong one shows. Polling
// cases queue events and keys first and then run the loop over them.
TEST_F(UiTest, GridConversionsAtScaleOne) {
    struct Case {
        const char* form;
        int x, y, gx, gy;
    };
    // Grid points lie 9 pixels apart from (327, 51): point (34, 38) is 327 + 306 = 633 and 51 +
    // 342 = 393. GETBOARDAXIS2 divides the distance from that origin, while GETBOARDAXIS starts
    // cell 0 at (323, 48), so pixels slightly left of or above a point still belong to it.
    const Case cases[] = {
        {"GETBOARDAXIS2", 327, 51, 0, 0},   {"GETBOARDAXIS2", 335, 59, 0, 0},
        {"GETBOARDAXIS2", 336, 60, 1, 1},   {"GETBOARDAXIS2", 633, 393, 34, 38},
        {"GETBOARDAXIS2", 326, 50, 0, 0},  // (-1) div 9 truncates to 0
        {"GETBOARDAXIS2", 318, 42, -1, -1}, {"GETBOARDAXIS", 323, 48, 0, 0},
        {"GETBOARDAXIS", 331, 56, 0, 0},    {"GETBOARDAXIS", 332, 57, 1, 1},
        {"GETBOARDAXIS", 327, 51, 0, 0},    {"GETGRAPHAXIS", 0, 0, 327, 51},
        {"GETGRAPHAXIS", 1, 1, 336, 60},    {"GETGRAPHAXIS", 34, 38, 633, 393},
        {"GETGRAPHAXIS", -1, -1, 318, 42},
    };
    for (Case c : cases) {
        // The conversions write their result over their arguments, so they work on copies and the
        // case keeps its input for the failure message.
        int x = c.x, y = c.y;
        std::string form = c.form;
        if (form == "GETBOARDAXIS2") sys.placement.pixel_to_grid_exact(x, y);
        if (form == "GETBOARDAXIS") sys.placement.pixel_to_grid(x, y);
        if (form == "GETGRAPHAXIS") sys.placement.grid_to_pixel(x, y);
        EXPECT_EQ(x, c.gx) << form << " " << c.x << "," << c.y;
        EXPECT_EQ(y, c.gy) << form << " " << c.x << "," << c.y;
    }
}

TEST_F(UiTest, SetmousexystepPutsThePointerOnTheGridPointAndClampsBelowTheOrigin) {
    struct Case {
        int gx, gy, x, y;
    };
    const Case cases[] = {
        {0, 0, 327, 51},   {-1, 0, 320, 51}, {0, -1, 327, 51},
        {-5, -5, 320, 51}, {3, 2, 354, 69},  {34, 38, 633, 393},
    };
    // The left limit 318 admits column -1, which the 9 pixel pitch would put at 327 - 9 = 318. The
    // expected 320 therefore comes from the clamp in pointer_to_grid, not from this limit; a
    // negative row is held at 51.
    sys.placement.limit_pointer(318, 42, 638, 398);
    for (Case c : cases) {
        SCOPED_TRACE(testing::Message() << c.gx << "," << c.gy);
        sys.placement.pointer_to_grid(c.gx, c.gy, 0);
        EXPECT_EQ(p.mouse.x(), c.x);
        EXPECT_EQ(p.mouse.y(), c.y);
        // A placement has to update the event position too, or code reading event_x and event_y
        // would still see the old place.
        EXPECT_EQ(sys.pointer.event_x, c.x);
        EXPECT_EQ(sys.pointer.event_y, c.y);
    }
    // (400, 300) is no grid point, since 73 and 249 are not multiples of 9; pointer_to must leave
    // it unrounded.
    sys.placement.pointer_to(400, 300, 0);
    EXPECT_EQ(p.mouse.x(), 400);
    EXPECT_EQ(sys.pointer.event_y, 300);
}

TEST_F(UiTest, RowStepsAndThePointerOnAnEntry) {
    // A step is 12 pixels, so six steps give the bottom limit 72. The last argument of
    // pointer_to_step is an offset within the row: 5 * 12 + 4 = 64.
    sys.placement.limit_pointer_steps(0, 0, 0, 6);
    EXPECT_EQ(p.mouse.min_x(), 0);
    EXPECT_EQ(p.mouse.max_x(), 0);
    EXPECT_EQ(p.mouse.max_y(), 72);
    EXPECT_EQ(sys.pointer.limit_bottom, 72);
    sys.placement.pointer_to_step(0, 5, 4);
    EXPECT_EQ(p.mouse.y(), 64);
    sys.placement.pointer_to_step(0, 9, 5);  // past the limit: held at it
    EXPECT_EQ(p.mouse.y(), 72);

    struct Case {
        int entry, x, y;
    };
    for (Case c : {Case{34, 180, 165}, Case{35, 180, 190}, Case{9, 180, 175}, Case{8, 375, 175}}) {
        // Starting hidden proves that pointer_on_entry itself shows the pointer. It must also open
        // the limits, as the ones set above end at x 0 and y 72 and would not admit (180, 165).
        sys.pointer.hide();
        sys.placement.pointer_on_entry(c.entry);
        EXPECT_EQ(p.mouse.x(), c.x) << c.entry;
        EXPECT_EQ(p.mouse.y(), c.y) << c.entry;
        EXPECT_TRUE(p.mouse.visible());
        EXPECT_EQ(p.mouse.max_x(), 639);
        EXPECT_EQ(p.mouse.max_y(), 398) << "the bottom limit is 398";
    }
}

TEST_F(UiTest, TheCursorReadOutShowsTheLowByteRightAligned) {
    sys.planes.clear(1);
    // 300 is 256 + 44, so the low byte reads 44 and gets one leading blank in the three cells.
    sys.title.show_x(300);
    sys.title.show_y(7);
    expect_text(" 44", 576, 16, GLRED, GBLUE);
    expect_text("  7", 608, 16, GLRED, GBLUE);
    // The text buffer is shared by both coordinates and holds whichever was shown last.
    EXPECT_EQ(sys.title.readout, "  7");
    sys.title.show_x(255);
    expect_text("255", 576, 16, GLRED, GBLUE);
    // Three cells of 8 pixels cover x 576 to 599; the pixels on either side must keep the
    // background.
    EXPECT_EQ(px(575, 16), GBLUE);
    EXPECT_EQ(px(600, 16), GBLUE);
}

TEST_F(UiTest, PopmouseGivesBackLimitsPositionAndVisibilityOfItsPush) {
    sys.placement.limit_pointer_steps(0, 0, 0, 16);
    sys.placement.pointer_to_step(0, 3, 5);
    sys.pointer.hide();
    sys.pointer.push_setup();
    sys.placement.pointer_on_entry(34);  // a question: whole screen, on YES, shown
    sys.pointer.push_setup();
    // These limits exclude the saved place (180, 165), so the next pop has to bring back limits
    // and place together.
    sys.placement.limit_pointer(100, 110, 120, 130);
    sys.pointer.hide();
    sys.pointer.pop_setup();
    EXPECT_TRUE(p.mouse.visible());
    EXPECT_EQ(p.mouse.x(), 180);
    EXPECT_EQ(p.mouse.y(), 165);
    EXPECT_EQ(p.mouse.max_y(), 398);
    sys.pointer.pop_setup();
    EXPECT_FALSE(p.mouse.visible());
    // The outer set-up was hidden in row 3: y is 3 * 12 + 5 = 41 and the bottom limit 16 * 12 =
    // 192.
    EXPECT_EQ(p.mouse.x(), 0);
    EXPECT_EQ(p.mouse.y(), 41);
    EXPECT_EQ(p.mouse.max_x(), 0);
    EXPECT_EQ(p.mouse.max_y(), 192);
    sys.pointer.pop_setup();  // empty: nothing changes
    EXPECT_EQ(p.mouse.y(), 41);
}

TEST_F(UiTest, ThePointerSaveStackRefusesPushesPastItsCapacityTogetherWithTheirPops) {
    // Every push saves another set-up: bottom limit 300 + i, place (i, 2 i), shown for
    // odd i.
    const int cap = Pointer::kStackCapacity;
    ProgrammingErrorTrap trap;  // the pushes past the capacity are programming errors
    for (int i = 0; i < cap + 2; ++i) {
        sys.placement.limit_pointer(0, 0, 639, 300 + i);
        // The place must lie inside the limits just set, or it could be clamped and no longer
        // identify the push; 2 i stays within 300 + i up to i 300.
        sys.pointer.move_to(i, 2 * i);
        if (i % 2) {
            sys.pointer.show();
        } else {
            sys.pointer.hide();
        }
        sys.pointer.push_setup();
    }
    EXPECT_EQ(sys.pointer.stack_depth(), cap);
    EXPECT_EQ(trap.count(), 2);
    // A state that no push saved, so that the two pops without effect can be told from real ones.
    sys.placement.pointer_on_entry(34);
    // The two refused pushes are matched by the first two pops, which change nothing.
    sys.pointer.pop_setup();
    sys.pointer.pop_setup();
    EXPECT_EQ(p.mouse.x(), 180);
    EXPECT_EQ(p.mouse.y(), 165);
    EXPECT_TRUE(p.mouse.visible());
    // Set-ups come back last in, first out. For i 3 that means place (3, 6), shown, with bottom
    // limit 303.
    for (int i = cap - 1; i >= 0; --i) {
        SCOPED_TRACE(i);
        sys.pointer.pop_setup();
        ASSERT_EQ(p.mouse.x(), i);
        ASSERT_EQ(p.mouse.y(), 2 * i);
        ASSERT_EQ(p.mouse.visible(), i % 2 == 1);
        ASSERT_EQ(p.mouse.max_y(), 300 + i);
    }
    EXPECT_EQ(sys.pointer.stack_depth(), 0);
    sys.pointer.move_to(7, 9);
    sys.pointer.pop_setup();  // empty: nothing changes
    EXPECT_EQ(p.mouse.x(), 7);
    EXPECT_EQ(p.mouse.y(), 9);
    // Hidden comes from set-up 0, which was the last one restored and has an even i.
    EXPECT_FALSE(p.mouse.visible());
}

TEST_F(UiTest, APollTakesTheEventOnceAndAKeyDropsTheKeysTypedAhead) {
    sys.pointer.on_driver_event(MOUSESIGMOVE | MOUSESIGLBUTTONPUSH, 1, 12, 34);
    p.keyboard.push(0x20, 'a');
    p.keyboard.push(0x20, 'b');
    p.keyboard.push(keycode::UP, 0);
    std::vector<PollEvent> events;
    std::vector<uint16_t> keys;
    int passes = 0;
    // The idle callback ends the loop after three passes. An event left uncleared would therefore
    // be collected three times, and keys left in the buffer would follow 'a'.
    poll_until(
        sys.pointer, sys.keys, [&] { return passes == 3; },
        [&](const PollEvent& e) { events.push_back(e); }, [&](uint16_t k) { keys.push_back(k); },
        [&] { ++passes; });
    ASSERT_EQ(events.size(), 1u) << "cleared after the first pass";
    EXPECT_EQ(events[0].bits, MOUSESIGMOVE | MOUSESIGLBUTTONPUSH);
    EXPECT_EQ(events[0].x, 12);
    EXPECT_EQ(events[0].y, 34);
    EXPECT_EQ(sys.pointer.event_bits, 0);
    EXPECT_EQ(keys, std::vector<uint16_t>{'a'}) << "the keys typed ahead are dropped";
    EXPECT_EQ(p.keyboard.size(), 0u);

    // A screen that decides to leave on the event takes no key: it is the next screen's.
    sys.pointer.on_driver_event(MOUSESIGRBUTTONPUSH, 0x100, 12, 34);
    p.keyboard.push(0x20, 'c');
    bool leave = false;
    keys.clear();
    // The leave test has to run between the event and the key of one pass. Tested only at the top
    // of the loop, it would let 'c' be taken before the screen is left.
    poll_until(
        sys.pointer, sys.keys, [&] { return leave; }, [&](const PollEvent&) { leave = true; },
        [&](uint16_t k) { keys.push_back(k); });
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(p.keyboard.size(), 1u);
}

TEST_F(UiTest, InitScreenWithThePointerErasedLeavesThePointerAsItWas) {
    Pointer& m = sys.pointer;
    // Both starting states are needed: a guard that always showed the pointer at its end would
    // pass for the shown one only.
    for (bool shown : {false, true}) {
        if (shown) {
            m.show();
        } else {
            m.hide();
        }
        {
            // The inner block sets the guard's lifetime; its destructor puts the pointer back
            // before cursor_shown is checked below.
            ErasedPointer hidden(m);
            EXPECT_FALSE(p.mouse.visible()) << "hidden while the screen is drawn";
            sys.work_screen.draw(ON);
        }
        EXPECT_EQ(m.cursor_shown, shown);
    }
}

TEST(TitleTexts, TheFieldsOfTheTitleBandLieAtTheirPixelColumns) {
    ScriptedPlatform p;
    System sys(p);
    const TitleBand& w = sys.title;
    EXPECT_TRUE(w.repaint_all);
    EXPECT_EQ(sys.frames.prompt_mark, ">");
    EXPECT_EQ(w.readout.size(), 3u);
    EXPECT_EQ(w.TITLE, "[ KORVANEX ]");
    EXPECT_EQ(w.TITLE0, "  LIBRARY EDITOR ");
    // Drawn at x 200: character i starts at 200 + 8 i.
    auto column = [](const std::string& text, const std::string& field) {
        // Gives the pixel column just after the field's text. A field that is not found makes
        // find() return npos, and the sum wraps to the field's length minus 1, a column that
        // matches none of the values expected below.
        return 200 + 8 * static_cast<int>(text.find(field) + field.size());
    };
    EXPECT_EQ(column(w.TITLE1, "SYMBOL["), 272);
    EXPECT_EQ(column(w.TITLE1, "UNIT MEMORY["), 448);
    EXPECT_EQ(column(w.TITLE2, "UNIT["), 272);
    EXPECT_EQ(column(w.TITLE2, "PIN No["), 448);
    // The columns 576 and 608 are where show_x and show_y write: three cells up to 599, the comma
    // at 600, then the second number.
    EXPECT_EQ(column(w.TITLE2, "CURSOR["), 576);
    EXPECT_EQ(column(w.TITLE2, "CURSOR[   ,"), 608);
    EXPECT_EQ(200 + 8 * static_cast<int>(w.TITLE2.size()), 640) << "ends at the right edge";
}

}  // namespace
}  // namespace korv
