// The unit picker: only slots in use can be chosen, leaving it chooses nothing, it scrolls
// to slot 999 and stops there, and the caller's write mode and pointer set-up come back.
#include "libedit/unit_picker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "libedit/libedit_fixture.h"

namespace korv::libtest {
namespace {

std::vector<std::string> pick_page(int first, const std::vector<int>& used) {
    std::vector<std::string> rows;
    for (int s = first; s < first + 16; ++s) {
        bool in_use = std::find(used.begin(), used.end(), s) != used.end();
        rows.push_back(pick_row(s, in_use ? "U" + std::to_string(s) : ""));
    }
    return rows;
}

TEST(LibEditPicker, ReturnOnAnEmptySlotKeepsThePickerOpen) {
    Workbench wb(1, 1);
    wb.add_unit(2, "U2");  // slots 0 and 2 in use, slot 1 empty
    wb.plat.chr('U').down().enter();
    wb.plat.call([&] {
        expect_pick_rows(*wb.sys, pick_page(0, {0, 2}), 2, "on the empty slot 1");
        expect_preview(*wb.sys, -1, "on the empty slot 1");
    });
    wb.plat.click(0);  // the left button on the empty slot does nothing either
    wb.plat.call([&] { expect_pick_rows(*wb.sys, pick_page(0, {0, 2}), 2, "after a click"); });
    wb.plat.down();
    wb.plat.call([&] { expect_preview(*wb.sys, 2, "on slot 2"); });
    wb.plat.enter();
    wb.plat.call([&] {
        expect_lib_rows(*wb.sys, {lib_row(1, "PART0", "U2")}, 1, "after the choice");
        expect_preview(*wb.sys, 2, "after the choice");
    });
    wb.plat.esc();
    EXPECT_EQ(wb.run(), Changed::yes);
    EXPECT_TRUE(wb.plat.script_done());
    EXPECT_EQ(wb.units(), std::vector<int>{2});
}

TEST(LibEditPicker, ScrollsToSlot999AndStopsThere) {
    Workbench wb(1, 1);
    wb.add_unit(999, "LAST");
    wb.add_unit(984, "U984");
    wb.plat.chr('U');
    for (int i = 0; i < 1005; ++i) wb.plat.down();
    wb.plat.call([&] {
        std::vector<std::string> rows = pick_page(984, {984});
        rows.back() = pick_row(999, "LAST");
        expect_pick_rows(*wb.sys, rows, 16, "at the end");
        expect_preview(*wb.sys, 999, "at the end");
    });
    wb.plat.move(0, 200);  // pushing the pointer past the bottom does not go further
    wb.plat.call([&] { expect_preview(*wb.sys, 999, "pointer past the bottom"); });
    wb.plat.enter();
    wb.plat.esc();
    EXPECT_EQ(wb.run(), Changed::yes);
    EXPECT_TRUE(wb.plat.script_done());
    EXPECT_EQ(wb.units(), std::vector<int>{999});
}

TEST(LibEditPicker, CursorUpFromRowOneScrollsBackOneSlotAtATime) {
    Workbench wb(1, 6);  // slots 0 to 5 in use
    wb.plat.chr('U');
    for (int i = 0; i < 20; ++i) wb.plat.down();  // slot 20 in row 16: K = 5
    for (int i = 0; i < 15; ++i) wb.plat.up();    // slot 5 in row 1
    wb.plat.call([&] {
        expect_pick_rows(*wb.sys, pick_page(5, {5}), 1, "slot 5 in row 1");
        expect_preview(*wb.sys, 5, "slot 5 in row 1");
    });
    wb.plat.up();
    wb.plat.call([&] {
        expect_pick_rows(*wb.sys, pick_page(4, {4, 5}), 1, "scrolled back to slot 4");
        expect_preview(*wb.sys, 4, "scrolled back to slot 4");
    });
    wb.plat.up();
    wb.plat.call([&] {
        expect_pick_rows(*wb.sys, pick_page(3, {3, 4, 5}), 1, "scrolled back to slot 3");
        expect_preview(*wb.sys, 3, "scrolled back to slot 3");
    });
    wb.plat.enter();
    wb.plat.esc();
    EXPECT_EQ(wb.run(), Changed::yes);
    EXPECT_TRUE(wb.plat.script_done());
    EXPECT_EQ(wb.units(), std::vector<int>{3});
}

TEST(LibEditPicker, LeavingReturnsMinusOneErasesThePreviewAndRestoresTheCaller) {
    struct Case {
        const char* what;
        std::function<void(ScriptedPlatform&)> leave;
    };
    const std::vector<Case> cases = {
        {"ESC", [](ScriptedPlatform& p) { p.esc(); }},
        {"right button", [](ScriptedPlatform& p) { p.press(1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Workbench wb(0, 3);
        System& sys = *wb.sys;
        // A caller in GSET with its own pointer limits.
        sys.planes.set_mode(GSET);
        sys.pointer.limit_x(10, 20);
        sys.pointer.limit_y(30, 40);
        sys.pointer.move_to(15, 35);
        wb.plat.down().down();
        wb.plat.call([&] { expect_preview(sys, 2, "on slot 2"); });
        c.leave(wb.plat);
        UnitPicker picker = libtest::make_picker(sys);
        int16_t result = 0;
        try {
            result = picker.pick();
        } catch (const ScriptExhausted&) {
            ADD_FAILURE() << "the picker did not close";
        }
        EXPECT_EQ(result, -1);
        expect_preview(sys, -1, "after leaving");
        expect_filled(sys, 130, 32, 308, 386, 0, "the picker's rectangle");
        EXPECT_EQ(sys.planes.write_mode, GSET);
        EXPECT_EQ(sys.platform.mouse.min_x(), 10);
        EXPECT_EQ(sys.platform.mouse.max_y(), 40);
        EXPECT_EQ(sys.platform.mouse.x(), 15);
        EXPECT_EQ(sys.platform.mouse.y(), 35);
    }
}

TEST(LibEditPicker, PointerRowsChooseWithTheLeftButton) {
    Workbench wb(0, 6);
    wb.plat.move(0, 48);  // from row 1 (y 16) to y 64: row 5, slot 4
    wb.plat.call([&] { expect_preview(*wb.sys, 4, "pointer on row 5"); });
    wb.plat.click(0);
    UnitPicker picker = libtest::make_picker(*wb.sys);
    int16_t result = 0;
    try {
        result = picker.pick();
    } catch (const ScriptExhausted&) {
        ADD_FAILURE() << "the picker did not close";
    }
    EXPECT_EQ(result, 4);
    expect_preview(*wb.sys, -1, "after the choice");
}

TEST(LibEditPicker, ThePointerPastTheTopOrBottomRowScrollsByOneSlotAndStopsAtSlotZero) {
    Workbench wb(0, 20);  // slots 0 to 19 in use
    std::vector<int> all(20);
    for (int s = 0; s < 20; ++s) all[static_cast<std::size_t>(s)] = s;
    wb.plat.move(0, 24);  // from row 1 (y 16) to y 40: row 3, slot 2
    wb.plat.call([&] {
        expect_pick_rows(*wb.sys, pick_page(0, all), 3, "pointer on row 3");
        expect_preview(*wb.sys, 2, "pointer on row 3");
    });
    wb.plat.move(0, -300);  // row 0 on slot 0's page: no scroll, the bar goes to row 1
    wb.plat.call([&] {
        expect_pick_rows(*wb.sys, pick_page(0, all), 1, "pointer past the top on slot 0");
        expect_preview(*wb.sys, 0, "pointer past the top on slot 0");
    });
    wb.plat.move(0, 200);  // the bottom limit (row 17): scroll by one, row 16
    wb.plat.call([&] {
        expect_pick_rows(*wb.sys, pick_page(1, all), 16, "pointer past the bottom");
        expect_preview(*wb.sys, 16, "pointer past the bottom");
    });
    wb.plat.move(0, 12);  // the pointer was put back on row 16: one more scroll
    wb.plat.call([&] {
        expect_pick_rows(*wb.sys, pick_page(2, all), 16, "past the bottom again");
        expect_preview(*wb.sys, 17, "past the bottom again");
    });
    wb.plat.move(0, -300);  // row 0: scroll back by one, row 1
    wb.plat.call([&] {
        expect_pick_rows(*wb.sys, pick_page(1, all), 1, "past the top");
        expect_preview(*wb.sys, 1, "past the top");
    });
    wb.plat.click(0);
    UnitPicker picker = libtest::make_picker(*wb.sys);
    int16_t result = 0;
    try {
        result = picker.pick();
    } catch (const ScriptExhausted&) {
        ADD_FAILURE() << "the picker did not close";
    }
    EXPECT_EQ(result, 1);
    expect_preview(*wb.sys, -1, "after the choice");
}

}  // namespace
}  // namespace korv::libtest

namespace korv::libtest {
namespace {

// A key typed right after the left button chose a slot is the library screen's, not the
// picker's: the choice stands and the key acts on the list.
TEST(LibEditPicker, AKeyRightAfterTheChoiceDoesNotUndoIt) {
    Workbench wb(1, 1);
    wb.add_unit(2, "U2");
    wb.plat.chr('U').down().down();
    wb.plat.press(0).esc();  // choose slot 2, then ESC: leaves the library screen
    EXPECT_EQ(wb.run(), Changed::yes);
    EXPECT_TRUE(wb.plat.script_done());
    EXPECT_EQ(wb.units(), std::vector<int>{2});
}

}  // namespace
}  // namespace korv::libtest
