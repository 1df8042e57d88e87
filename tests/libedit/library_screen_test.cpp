// The library editor screen: rows, cursor bar, preview, movement and paging, the keys and
// the function menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "libedit/libedit_fixture.h"

namespace korv::libtest {
namespace {

// Rows of a library of PART0, PART1, ... bound to U(i % units), starting at the entry
// shown as first.
std::vector<std::string> page(int first, int count, int units) {
    std::vector<std::string> rows;
    // Stops after 16 rows or at the last entry, whichever comes first: page(35, 50, 7) runs from
    // PART34 with U6 to PART49 with U0, and page(1, 3, 3) has three rows. With units 0 the unit
    // column stays empty and the division is not reached.
    for (int shown = first; shown < first + 16 && shown <= count; ++shown) {
        int i = shown - 1;
        rows.push_back(lib_row(shown, "PART" + std::to_string(i),
                               units > 0 ? "U" + std::to_string(i % units) : ""));
    }
    return rows;
}

TEST(LibEditScreen, OpensOnTheFirstEntryWithItsUnitPreviewedAndLeavesUnchanged) {
    Workbench wb(3, 3);
    wb.plat.call([&] {
        expect_lib_rows(*wb.sys, page(1, 3, 3), 1, "opening");
        expect_preview(*wb.sys, 0, "opening");
        expect_text(*wb.sys, 98, 41, "LIBRARY SELECT", 15, 9, "title plate");
    });
    // Two steps reach the third entry; the other two have to be ignored, without wrapping to the
    // top.
    wb.plat.down().down().down().down();  // the cursor stops on the last entry
    wb.plat.call([&] {
        expect_lib_rows(*wb.sys, page(1, 3, 3), 3, "after four cursor downs");
        expect_preview(*wb.sys, 2, "after four cursor downs");
    });
    wb.plat.esc();
    EXPECT_EQ(wb.run(), Changed::no);
    EXPECT_TRUE(wb.plat.script_done());
    // The extra parentheses are needed: the preprocessor would take the commas between the braces
    // as separators of macro arguments.
    EXPECT_EQ(wb.names(), (std::vector<std::string>{"PART0", "PART1", "PART2"}));
    EXPECT_EQ(wb.saved_library(), lib_file({lib_line(28, 0, "PART0"), lib_line(28, 1, "PART1"),
                                            lib_line(28, 2, "PART2")}));
}

TEST(LibEditScreen, EmptyLibraryIgnoresEveryMoveAndCommandThatNeedsAnEntry) {
    Workbench wb(0, 3);
    struct Step {
        const char* what;
        std::function<void(ScriptedPlatform&)> key;
    };
    // INSERT is not among these steps, as it works on an empty library too.
    const std::vector<Step> steps = {
        {"T", [](ScriptedPlatform& p) { p.chr('T'); }},
        {"L", [](ScriptedPlatform& p) { p.chr('L'); }},
        {"ROLL UP", [](ScriptedPlatform& p) { p.special(keycode::ROLL_UP); }},
        {"ROLL DOWN", [](ScriptedPlatform& p) { p.special(keycode::ROLL_DOWN); }},
        {"cursor down", [](ScriptedPlatform& p) { p.down(); }},
        {"cursor up", [](ScriptedPlatform& p) { p.up(); }},
        {"pointer down", [](ScriptedPlatform& p) { p.move(0, 60); }},
        {"D", [](ScriptedPlatform& p) { p.chr('D'); }},
        {"DEL", [](ScriptedPlatform& p) { p.special(keycode::DEL); }},
        {"R", [](ScriptedPlatform& p) { p.chr('R'); }},
        {"U", [](ScriptedPlatform& p) { p.chr('U'); }},
    };
    wb.plat.call([&] {
        expect_lib_rows(*wb.sys, {}, 0, "opening");
        expect_preview(*wb.sys, -1, "opening");
    });
    // The check captures s by reference and runs long after this loop has ended. That holds
    // because s refers to an element of steps, which outlives run(); looping over copies would
    // leave the reference dangling.
    for (const Step& s : steps) {
        s.key(wb.plat);
        // No question, prompt or picker opened: its frame would cover rows 5 to 16.
        wb.plat.call([&] {
            expect_lib_rows(*wb.sys, {}, 0, s.what);
            expect_preview(*wb.sys, -1, s.what);
        });
    }
    wb.plat.esc();
    EXPECT_EQ(wb.run(), Changed::no);
    EXPECT_TRUE(wb.plat.script_done());
    // An empty library hands out 50 as its first entry number, so no step has created an entry.
    EXPECT_EQ(wb.sys->library.next_entry(), 50);
}

TEST(LibEditScreen, PagingAndJumpsWithFiftyEntries) {
    const int kUnits = 7;
    Workbench wb(50, kUnits);
    struct Step {
        const char* what;
        std::function<void(ScriptedPlatform&)> key;
        int first_shown;  // entry shown in row 1
        int bar_row;
    };
    auto roll_up = [](ScriptedPlatform& p) { p.special(keycode::ROLL_UP); };
    auto roll_down = [](ScriptedPlatform& p) { p.special(keycode::ROLL_DOWN); };
    // The steps build on each other, each starting where the one before stopped. ROLL UP moves the
    // page on by 16 and puts the bar on row 16; ROLL DOWN moves it back by 16 and puts the bar on
    // row 1. Both stop at the ends: with 50 entries row 1 goes no further than 50 - 15 = 35, and
    // from 3 a page back ends at 1.
    const std::vector<Step> steps = {
        {"ROLL UP 1 (entry 32)", roll_up, 17, 16},
        {"ROLL UP 2 (entry 48)", roll_up, 33, 16},
        {"ROLL UP 3 (entry 50, the last)", roll_up, 35, 16},
        {"ROLL UP 4 does nothing", roll_up, 35, 16},
        {"cursor down on the last entry", [](ScriptedPlatform& p) { p.down(); }, 35, 16},
        {"ROLL DOWN 1", roll_down, 19, 1},
        {"ROLL DOWN 2", roll_down, 3, 1},
        {"ROLL DOWN 3 stops at the top", roll_down, 1, 1},
        {"ROLL DOWN 4 does nothing", roll_down, 1, 1},
        {"cursor up on the first entry", [](ScriptedPlatform& p) { p.up(); }, 1, 1},
        {"L", [](ScriptedPlatform& p) { p.chr('l'); }, 35, 16},
        {"T", [](ScriptedPlatform& p) { p.chr('t'); }, 1, 1},
        {"15 cursor downs",
         [](ScriptedPlatform& p) {
             // Fifteen steps take the bar from row 1 to row 16 without scrolling; the next step is
             // the first to move the page.
             for (int i = 0; i < 15; ++i) p.down();
         },
         1, 16},
        {"cursor down scrolls by one", [](ScriptedPlatform& p) { p.down(); }, 2, 16},
        {"cursor up to row 1",
         [](ScriptedPlatform& p) {
             for (int i = 0; i < 15; ++i) p.up();
         },
         2, 1},
        {"cursor up scrolls back by one", [](ScriptedPlatform& p) { p.up(); }, 1, 1},
    };
    for (const Step& s : steps) {
        s.key(wb.plat);
        wb.plat.call([&] {
            expect_lib_rows(*wb.sys, page(s.first_shown, 50, kUnits), s.bar_row, s.what);
            // One is taken off for the row and one for the part number, as both shown values count
            // from 1. With 35 in row 1 and the bar on row 16 this gives 49, and 49 % 7 previews
            // slot 0.
            int entry = s.first_shown + s.bar_row - 2;  // 0-based PART number
            expect_preview(*wb.sys, entry % kUnits, s.what);
        });
    }
    wb.plat.esc();
    EXPECT_EQ(wb.run(), Changed::no);
    EXPECT_TRUE(wb.plat.script_done());
}

TEST(LibEditScreen, PointerMovesTheCursorByRowsAndTheRightButtonLeaves) {
    Workbench wb(20, 5);
    wb.plat.move(0, 24);  // from row 1 (y 16) to y 40: row 3
    wb.plat.call([&] {
        expect_lib_rows(*wb.sys, page(1, 20, 5), 3, "pointer two rows down");
        expect_preview(*wb.sys, 2, "pointer two rows down");
    });
    // However far the pointer goes, one move past the bottom scrolls by a single entry. The bar
    // ends on the entry shown as 17, which is PART16.
    wb.plat.move(0, 400);  // past the last row: the list scrolls by one
    wb.plat.call([&] {
        expect_lib_rows(*wb.sys, page(2, 20, 5), 16, "pointer past the bottom");
        expect_preview(*wb.sys, 16 % 5, "pointer past the bottom");
    });
    wb.plat.press(1);  // the release belongs to whatever screen comes next
    EXPECT_EQ(wb.run(), Changed::no);
    EXPECT_TRUE(wb.plat.script_done());
}

TEST(LibEditScreen, NumbersFromOneThousandTakeFourCharacters) {
    // With 0 units the entries are bound to none, so the rows below have no unit name.
    Workbench wb(1005, 0);
    wb.plat.chr('L');
    wb.plat.call([&] {
        std::vector<std::string> rows;
        // The last page of 1,005 entries starts at 1005 - 15 = 990. Index 9 of rows is thus the
        // entry shown as 999 and index 10 the one shown as 1000, on either side of the change in
        // width.
        for (int shown = 990; shown <= 1005; ++shown) {
            rows.push_back(lib_row(shown, "PART" + std::to_string(shown - 1)));
        }
        // The four digits run into the name, which always starts at character 5.
        EXPECT_EQ(rows[10].substr(0, 11), "1000PART999");
        EXPECT_EQ(rows[9].substr(0, 11), "999 PART998");
        expect_lib_rows(*wb.sys, rows, 16, "last page");
    });
    wb.plat.esc();
    EXPECT_EQ(wb.run(), Changed::no);
}

TEST(LibEditScreen, EntryWithoutAUnitInUseShowsNoUnitAndNoPreview) {
    struct Case {
        int pat;
        bool shows_unit;
    };
    // Slots 0 to 2 are in use, slot 999 is empty.
    const std::vector<Case> cases = {{2, true},     {-1, false},   {999, false},
                                     {1000, false}, {1500, false}, {-7, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("PAT " + std::to_string(c.pat));
        Workbench wb(0, 3);
        // The line is loaded as text, so that unit numbers outside 0 to 999 reach the library as a
        // file would bring them.
        wb.load_library({lib_line(28, c.pat, "ONLY")});
        wb.plat.call([&] {
            // The literal U2 is enough, because slot 2 is the one case that shows a unit.
            expect_lib_rows(*wb.sys, {lib_row(1, "ONLY", c.shows_unit ? "U2" : "")}, 1);
            expect_preview(*wb.sys, c.shows_unit ? c.pat : -1);
        });
        wb.plat.esc();
        EXPECT_EQ(wb.run(), Changed::no);
        // A number that names no unit in use is ignored on the screen but kept in the entry: 1500
        // and -7 come back as they were loaded, not as -1.
        EXPECT_EQ(wb.units(), std::vector<int>{c.pat});
    }
}

TEST(LibEditScreen, FunctionMenuRenameAnswersToUpperCaseROnly) {
    Workbench wb(3, 3);
    wb.plat.enter();    // the function menu
    wb.plat.chr('r');   // not RENAME's letter in the menu
    wb.plat.call([&] {  // the menu is still up: its title plate covers row 1's right part
        expect_text(*wb.sys, 158 + (134 - 8 * 14) / 2, 61, " FUNCTION     ", 15, 9, "menu");
    });
    // This R has to open the prompt. Had the small r done so already, the R would go into the name
    // and the check of the names below would fail.
    wb.plat.chr('R').text("NEWNAME").enter();
    wb.plat.esc();
    EXPECT_EQ(wb.run(), Changed::yes);
    EXPECT_TRUE(wb.plat.script_done());
    EXPECT_EQ(wb.names(), (std::vector<std::string>{"NEWNAME", "PART1", "PART2"}));
}

TEST(LibEditScreen, LowerCaseLettersInTheListStartTheirCommands) {
    Workbench wb(3, 3);
    // The order matters, as each command works on the cursor the last one left: RENAME changes
    // PART0 to ABC, and JUMP LAST goes to PART2 for the new unit.
    wb.plat.chr('r').text("ABC").enter();            // RENAME
    wb.plat.chr('l');                                // JUMP LAST
    // The entry is on slot 2, yet one step down chooses slot 1: the picker opens on slot 0, not on
    // the unit already bound.
    wb.plat.chr('u').down().enter();                 // SELECT UNIT: slot 1
    wb.plat.chr('t');                                // JUMP TOP
    // JUMP TOP has put the cursor on ABC, so FIRST goes in ahead of it.
    wb.plat.chr('i').text("FIRST").enter().enter();  // INSERT, slot 0
    wb.plat.chr('a').text("TAIL").enter().enter();   // APPEND, slot 0
    // APPEND left the cursor on TAIL, so this removes TAIL and not PART2.
    wb.plat.chr('d').chr('y');                       // DELETE the new last entry
    wb.plat.esc();
    EXPECT_EQ(wb.run(), Changed::yes);
    EXPECT_TRUE(wb.plat.script_done());
    EXPECT_EQ(wb.names(), (std::vector<std::string>{"FIRST", "ABC", "PART1", "PART2"}));
    // ABC has kept slot 0 through its new name, and the last 1 is PART2, moved from slot 2 by
    // SELECT UNIT.
    EXPECT_EQ(wb.units(), (std::vector<int>{0, 0, 1, 1}));
}

TEST(LibEditScreen, SelectUnitBindsTheChosenSlotAndKeepsTheName) {
    Workbench wb(3, 4);
    wb.plat.down();                                  // PART1, unit 1
    // Enter opens the function menu, U starts the command from there, and two steps down from slot
    // 0 choose slot 2.
    wb.plat.enter().chr('U').down().down().enter();  // menu SELECT UNIT, slot 2
    wb.plat.call([&] {
        expect_lib_rows(
            *wb.sys,
            {lib_row(1, "PART0", "U0"), lib_row(2, "PART1", "U2"), lib_row(3, "PART2", "U2")}, 2,
            "after SELECT UNIT");
        expect_preview(*wb.sys, 2, "after SELECT UNIT");
        EXPECT_EQ(wb.sys->planes.write_mode, GXOR) << "the screen's write mode after the picker";
    });
    wb.plat.esc();
    EXPECT_EQ(wb.run(), Changed::yes);
    // Of the three lines just the unit number of PART1 differs from the library at the start.
    EXPECT_EQ(wb.saved_library(), lib_file({lib_line(28, 0, "PART0"), lib_line(28, 2, "PART1"),
                                            lib_line(28, 2, "PART2")}));
}

TEST(LibEditScreen, SelectUnitCancelledKeepsTheUnitAndRedrawsListAndPreview) {
    struct Case {
        const char* what;
        std::function<void(ScriptedPlatform&)> leave;
    };
    const std::vector<Case> cases = {
        {"ESC", [](ScriptedPlatform& p) { p.esc(); }},
        {"right button", [](ScriptedPlatform& p) { p.click(1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Workbench wb(3, 4);
        // The two steps take the picker, and the preview with it, to slot 2. After the cancel the
        // preview has to go back to slot 1, the unit of PART1, so a picture left over from the
        // picker is noticed.
        wb.plat.down().chr('U').down().down();
        c.leave(wb.plat);
        wb.plat.call([&] {
            expect_lib_rows(*wb.sys, page(1, 3, 4), 2, "after the cancelled picker");
            expect_preview(*wb.sys, 1, "after the cancelled picker");
        });
        wb.plat.esc();
        // Moving about in the picker is no change as long as nothing is chosen.
        EXPECT_EQ(wb.run(), Changed::no);
        EXPECT_TRUE(wb.plat.script_done());
        EXPECT_EQ(wb.units(), (std::vector<int>{0, 1, 2}));
    }
}

}  // namespace
}  // namespace korv::libtest
