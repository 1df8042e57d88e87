// The paging cursor of every list: the four jumps and the edge rule, on lists shorter than a
// page, exactly a page, longer, and empty.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/paging_cursor.h"

namespace korv {
namespace {

// A cursor at rest: the bar stands on the cursor's row. Rows count from 1 and entries from 0, so
// the entry under the cursor is first_entry + row - 1.
PagingCursor at(int first, int row) {
    PagingCursor c;
    c.first_entry = first;
    c.row = row;
    c.bar_row = row;
    return c;
}

// K and Y are the first entry shown and the row on a page of 16 rows. The last page starts at
// count - 16, or at 0 for a shorter list: 1000 gives 984 and 20 gives 4. A page on from 980 would
// be 996 and is held at 984; a page back from 5 would be -11 and is held at 0. Paging on is
// refused once K + Y reaches count, as with 984 + 16 or 0 + 5.
TEST(PagingCursor, JumpsLandWhereTheListsExpect) {
    struct Case {
        const char* what;
        int count, K, Y;
        char jump;  // T top, L last, U roll up (a page on), D roll down (a page back)
        bool allowed;
        int want_K, want_Y;
    };
    const std::vector<Case> cases = {
        {"top from anywhere", 1000, 500, 7, 'T', true, 0, 1},
        {"last of a long list", 1000, 0, 3, 'L', true, 984, 16},
        {"last of a short list", 5, 0, 1, 'L', true, 0, 5},
        {"last when the last page shows already", 20, 4, 2, 'L', true, 4, 16},
        {"last of exactly a page", 16, 0, 1, 'L', true, 0, 16},
        {"a page on", 1000, 0, 5, 'U', true, 16, 16},
        {"a page on near the end keeps the last page full", 1000, 980, 1, 'U', true, 984, 16},
        {"a page on in a short list goes to its last entry", 5, 0, 2, 'U', true, 0, 5},
        {"a page on from the last entry does nothing", 1000, 984, 16, 'U', false, 984, 16},
        {"a page on from the last entry of a short list", 5, 0, 5, 'U', false, 0, 5},
        {"a page back", 1000, 40, 9, 'D', true, 24, 1},
        {"a page back near the start stops at entry 0", 1000, 5, 9, 'D', true, 0, 1},
        {"a page back from the first entry does nothing", 1000, 0, 1, 'D', false, 0, 1},
        {"a page back from row 2 of the first page", 1000, 0, 2, 'D', true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PagingCursor p = at(c.K, c.Y);
        // Stays true for top and last, which have no question to ask first.
        bool allowed = true;
        switch (c.jump) {
            case 'T':
                p.top();
                break;
            case 'L':
                p.last(c.count);
                break;
            case 'U':
                // The permission is asked before the move; on a refusal the cursor must stay
                // exactly as it was.
                allowed = p.can_page_forward(c.count);
                if (allowed) p.page_forward(c.count);
                break;
            case 'D':
                allowed = p.can_page_back();
                if (allowed) p.page_back();
                break;
        }
        EXPECT_EQ(allowed, c.allowed);
        EXPECT_EQ(p.first_entry, c.want_K);
        EXPECT_EQ(p.row, c.want_Y);
    }
}

TEST(PagingCursor, TheEdgesScrollByOneOrStopAndEveryMoveEndsWithTheBarOnY) {
    struct Case {
        const char* what;
        int count, rows, K, OY, Y;  // Y: where the pointer or a key put the cursor
        std::string calls;          // s<old K> scroll, b move the bar, p pointer back
        int want_K, want_Y;
    };
    const std::vector<Case> cases = {
        {"inside the page: the bar moves", 1000, 16, 0, 3, 4, "b", 0, 4},
        {"inside the page, same row: nothing", 1000, 16, 0, 3, 3, "", 0, 3},
        {"past the top scrolls back", 1000, 16, 10, 1, 0, "s10p", 9, 1},
        {"past the top at entry 0 stops", 1000, 16, 0, 1, 0, "p", 0, 1},
        {"past the top at entry 0 from row 2 moves the bar to row 1", 1000, 16, 0, 2, 0, "bp", 0,
         1},
        {"past the bottom scrolls on", 1000, 16, 10, 16, 17, "s10p", 11, 16},
        {"past the bottom at the end stops", 1000, 16, 984, 16, 17, "p", 984, 16},
        {"past the last filled row of a short list", 5, 5, 0, 3, 9, "bp", 0, 5},
        {"an empty list keeps the cursor in row 1", 0, 0, 0, 1, 2, "p", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PagingCursor p = at(c.K, c.OY);
        // Only row is changed, so bar_row still holds the old row OY. That difference is what move
        // works from.
        p.row = c.Y;
        std::string calls;
        // The callbacks record their order. In a list of 5, row 9 is brought back to 5, the bar
        // moves there from 3 and the pointer is put back: "bp". At the top edge with K = 10 the
        // list scrolls to 9 and the bar stays in row 1, so no b appears.
        p.move(
            c.count, c.rows, [&](int old_first) { calls += "s" + std::to_string(old_first); },
            [&] { calls += "b"; }, [&] { calls += "p"; });
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(p.first_entry, c.want_K);
        EXPECT_EQ(p.row, c.want_Y);
        // Whatever the path, bar and row agree afterwards, ready for the next move.
        EXPECT_EQ(p.bar_row, p.row);
    }
}

}  // namespace
}  // namespace korv
