// The paging cursor that every list screen shares (the library list, the unit list, the
// unit picker, the file selector): a list of `count` entries shown YMAX rows at a time,
// entry K shown in row 1, the cursor in row Y, the bar last drawn in row OY. The cursor
// does the arithmetic of the jumps and of the edges; the screen paints.
#pragma once

#include <algorithm>

namespace korv {

struct PagingCursor {
    int K = 0;   // the entry shown in row 1, counted from 0
    int Y = 1;   // the cursor row, 1 to YMAX
    int OY = 1;  // the row where the bar was last drawn
    int YMAX = 16;

    // The entry under the cursor, counted from 0.
    int entry() const { return K + Y - 1; }

    // TOPCURSOL: the first entry in row 1.
    void top() {
        K = 0;
        Y = 1;
    }
    // LASTCURSOL: the last entry, in the last row when the list is longer than a page.
    void last(int count) {
        if (count - K > YMAX) {
            K = count - YMAX;
            Y = YMAX;
        } else {
            Y = count - K;
        }
    }
    // ROLLUPCURSOL: a page on, the cursor in the last row; the last page is always full.
    // Not to be called on the last entry (can_page_forward).
    bool can_page_forward(int count) const { return Y + K < count; }
    void page_forward(int count) {
        if (count - K > YMAX) {
            K += YMAX;
            Y = YMAX;
            if (Y + K >= count) K = count - YMAX;
        } else {
            Y = count - K;
        }
    }
    // ROLLDOWNCURSOL: a page back, the cursor in row 1. Not to be called on the first entry
    // (can_page_back).
    bool can_page_back() const { return Y + K > 1; }
    void page_back() {
        K -= YMAX;
        Y = 1;
        if (K < 0) K = 0;
    }

    // The cursor onto entry INDEX (counted from 0, below COUNT). On the page shown only the
    // row changes and the result is false; otherwise the page starts at the entry, or is
    // the last full page when the entry lies on it, and the result is true (K changed).
    bool go_to(int index, int count) {
        if (index >= K && index < K + YMAX) {
            Y = index - K + 1;
            return false;
        }
        K = std::clamp(index, 0, std::max(0, count - YMAX));
        Y = index - K + 1;
        return true;
    }

    // MOVECURSOL, after Y changed by the pointer or a cursor key; rows is the number of rows
    // that show an entry. Pushed past row 1 or the last such row, the cursor stays there
    // and the list scrolls by one entry when there is one to scroll to: K changes and
    // scroll(old_K) repaints. Otherwise, when the row changed, move_bar() moves the bar
    // (and the preview) from OY to Y. At an edge, pointer_back() then puts the pointer back
    // on row Y, so that further movement keeps scrolling. OY := Y at the end.
    template <class Scroll, class MoveBar, class PointerBack>
    void move(int count, int rows, Scroll scroll, MoveBar move_bar, PointerBack pointer_back) {
        if (Y < 1 || Y > rows) {
            const int step = Y < 1 ? -1 : 1;
            Y = step < 0 ? 1 : std::max(rows, 1);
            if (step < 0 ? K > 0 : Y + K < count) {
                const int old_K = K;
                K += step;
                scroll(old_K);
            } else if (Y != OY) {
                move_bar();
            }
            pointer_back();
        } else if (Y != OY) {
            move_bar();
        }
        OY = Y;
    }
};

}  // namespace korv
