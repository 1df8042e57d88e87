// Undo and redo on the library list: the cursor goes to the entry a step changed, the list,
// the bar and the preview are drawn as after any command, and the title band counts again.
#include <gtest/gtest.h>

#include "libedit/libedit_fixture.h"

namespace korv::libtest {
namespace {

// Rows of PART0, PART1, ... bound to U(i % units), shown from FIRST on, leaving out the
// entry shown as MISSING (0: none).
std::vector<std::string> rows_from(int first, int count, int units, int missing = 0) {
    std::vector<std::string> rows;
    int shown = first;
    for (int i = first - 1; i < count && rows.size() < 16; ++i) {
        if (i + 1 == missing) continue;
        rows.push_back(
            lib_row(shown++, "PART" + std::to_string(i), "U" + std::to_string(i % units)));
    }
    return rows;
}

TEST(LibEditUndo, TheCursorGoesToTheEntryThatChangedOnEveryPage) {
    Workbench wb(40, 3);
    wb.plat.special(keycode::ROLL_UP);  // the entry shown as 32
    wb.plat.chr('d').chr('Y');
    wb.plat.chr('t');  // back to the top: the change is two pages away
    wb.plat.undo();
    wb.plat.call([&] {
        // PART31 is back, shown as 32, in row 8 of the page from 25 on.
        expect_lib_rows(*wb.sys, rows_from(25, 40, 3), 8, "after the undo");
        expect_preview(*wb.sys, 31 % 3, "after the undo");
        expect_library_count(*wb.sys, 40);
        EXPECT_EQ(wb.plat.last_notice(), "undone: DELETE PART31");
    });
    wb.plat.redo();
    wb.plat.call([&] {
        // Gone again: the cursor on the entry now in its place, PART32 shown as 32.
        expect_lib_rows(*wb.sys, rows_from(25, 40, 3, 32), 8, "after the redo");
        expect_preview(*wb.sys, 32 % 3, "after the redo");
        expect_library_count(*wb.sys, 39);
        EXPECT_EQ(wb.plat.last_notice(), "redone: DELETE PART31");
    });
    wb.plat.esc();
    EXPECT_EQ(wb.run(), Changed::yes);  // the deletion stands
    EXPECT_TRUE(wb.plat.script_done());
}

TEST(LibEditUndo, NothingToTakeBackLeavesTheScreenAsItIs) {
    Workbench wb(3, 3);
    wb.plat.down();
    wb.plat.undo().redo();
    wb.plat.call([&] {
        expect_lib_rows(*wb.sys, rows_from(1, 3, 3), 2, "nothing to undo");
        expect_preview(*wb.sys, 1, "nothing to undo");
        EXPECT_EQ(wb.plat.notices,
                  (std::vector<std::string>{"nothing to undo", "nothing to redo"}));
    });
    wb.plat.esc();
    EXPECT_EQ(wb.run(), Changed::no);
}

TEST(LibEditUndo, UndoingTheFirstInsertLeavesAnEmptyListWithoutBar) {
    Workbench wb(0, 3);
    wb.plat.chr('i').text("FIRST").enter().enter();  // bound to U0
    wb.plat.undo();
    wb.plat.call([&] {
        expect_lib_rows(*wb.sys, {}, 0, "empty again");
        expect_preview(*wb.sys, -1, "empty again");
        EXPECT_EQ(wb.plat.last_notice(), "undone: INSERT FIRST");
    });
    wb.plat.redo();
    wb.plat.call([&] {
        expect_lib_rows(*wb.sys, {lib_row(1, "FIRST", "U0")}, 1, "inserted again");
        expect_preview(*wb.sys, 0, "inserted again");
    });
    wb.plat.esc();
    EXPECT_EQ(wb.run(), Changed::yes);
    EXPECT_EQ(wb.names(), (std::vector<std::string>{"FIRST"}));
}

}  // namespace
}  // namespace korv::libtest
