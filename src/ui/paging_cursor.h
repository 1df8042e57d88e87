// The paging cursor that every list screen shares (the library list, the unit list, the
// unit picker, the file selector): a list of `count` entries shown page_rows rows at a
// time, entry first_entry shown in row 1, the cursor in row `row`, the bar last drawn in
// row bar_row. The cursor does the arithmetic of the jumps and of the edges; the screen
// paints.
#pragma once

#include <algorithm>

namespace korv {

struct PagingCursor {
    int first_entry = 0;  // K: the entry shown in row 1, counted from 0
    int row = 1;          // Y: the cursor row, 1 to page_rows
    int bar_row = 1;      // OY: the row where the bar was last drawn
    int page_rows = 16;   // YMAX

    // The entry under the cursor, counted from 0.
    int entry_under_cursor() const { return first_entry + row - 1; }
    // The entry under the bar as it was last drawn.
    int entry_under_bar() const { return first_entry + bar_row - 1; }

    // The first entry in row 1.
    void top() {
        first_entry = 0;
        row = 1;
    }
    // The last entry, in the last row when the list is longer than a page.
    void last(int count) {
        if (count - first_entry > page_rows) {
            first_entry = count - page_rows;
            row = page_rows;
        } else {
            row = count - first_entry;
        }
    }
    // A page on, the cursor in the last row; the last page is always full. Not to be
    // called on the last entry (can_page_forward).
    bool can_page_forward(int count) const { return row + first_entry < count; }
    void page_forward(int count) {
        if (count - first_entry > page_rows) {
            first_entry += page_rows;
            row = page_rows;
            if (row + first_entry >= count) first_entry = count - page_rows;
        } else {
            row = count - first_entry;
        }
    }
    // A page back, the cursor in row 1. Not to be called on the first entry
    // (can_page_back).
    bool can_page_back() const { return row + first_entry > 1; }
    void page_back() {
        first_entry -= page_rows;
        row = 1;
        if (first_entry < 0) first_entry = 0;
    }

    // The cursor onto entry INDEX (counted from 0, below COUNT). On the page shown only the
    // row changes and the result is false; otherwise the page starts at the entry, or is
    // the last full page when the entry lies on it, and the result is true (first_entry
    // changed).
    bool go_to(int index, int count) {
        if (index >= first_entry && index < first_entry + page_rows) {
            row = index - first_entry + 1;
            return false;
        }
        first_entry = std::clamp(index, 0, std::max(0, count - page_rows));
        row = index - first_entry + 1;
        return true;
    }

    // After `row` changed by the pointer or a cursor key; rows is the number of rows that
    // show an entry. Pushed past row 1 or the last such row, the cursor stays there and the
    // list scrolls by one entry when there is one to scroll to: first_entry changes and
    // scroll(old_first) repaints. Otherwise, when the row changed, move_bar() moves the bar
    // (and the preview) from bar_row to row. At an edge, pointer_back() then puts the
    // pointer back on the row, so that further movement keeps scrolling. bar_row := row at
    // the end.
    template <class Scroll, class MoveBar, class PointerBack>
    void move(int count, int rows, Scroll scroll, MoveBar move_bar, PointerBack pointer_back) {
        if (row < 1 || row > rows) {
            const int step = row < 1 ? -1 : 1;
            row = step < 0 ? 1 : std::max(rows, 1);
            if (step < 0 ? first_entry > 0 : row + first_entry < count) {
                const int old_first = first_entry;
                first_entry += step;
                scroll(old_first);
            } else if (row != bar_row) {
                move_bar();
            }
            pointer_back();
        } else if (row != bar_row) {
            move_bar();
        }
        bar_row = row;
    }
};

}  // namespace korv
