// Undo and redo on the unit list: the cursor goes to the slot a step changed, the rows, the
// bar and the preview are drawn again, and the title band counts the units again.
#include <gtest/gtest.h>

#include "unitedit/unitedit_fixture.h"

namespace korv {
namespace {

using test::row_colour;
using test::row_text;
using test::status_units;
using test::unit_area;

TEST(UnitListUndo, TheCursorGoesToTheSlotThatChanged) {
    test::UnitEditFixture f;
    const std::vector<uint8_t> blank = unit_area(*f.sys);
    f.add_unit(40, "DIP40", {{0, 0}, {1, 0}});
    f.p.set_idle_limit(20);
    // The preview of slot 40 alone, to compare with.
    std::vector<uint8_t> slot40;
    f.p.chr('t');
    for (int i = 0; i < 40; ++i) f.p.down();  // slot 40, in row 16
    f.p.call([&] { slot40 = unit_area(*f.sys); });
    f.p.chr('d').chr('Y');
    f.p.chr('t');
    f.p.undo();
    f.p.call([&] {
        // On the page from slot 40 on, its row highlighted, its pattern previewed.
        EXPECT_EQ(row_text(*f.sys, 1), " 40 DIP40          ");
        EXPECT_EQ(row_colour(*f.sys, 1), 9);
        EXPECT_EQ(row_colour(*f.sys, 2), 8);
        EXPECT_EQ(unit_area(*f.sys), slot40);
        EXPECT_EQ(status_units(*f.sys), "    1");
        EXPECT_EQ(f.p.last_notice(), "undone: DELETE DIP40");
    });
    f.p.redo();
    f.p.call([&] {
        EXPECT_EQ(row_text(*f.sys, 1), " 40 -------------- ");
        EXPECT_EQ(unit_area(*f.sys), blank);
        EXPECT_EQ(status_units(*f.sys), "    0");
    });
    f.p.esc();
    EXPECT_EQ(f.select(), Changed::yes);
    EXPECT_TRUE(f.p.script_done());
}

}  // namespace
}  // namespace korv
