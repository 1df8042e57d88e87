/*
 * Turns keys, wheel turns and pointer moves into cursor steps and page jumps, and has the derived
 * screen repaint what changed. Steps and pointer moves go through move_cursor; a jump erases the
 * old preview, changes the position and ends in finish_jump. Until the painting is done, bar_row
 * keeps the row of the old bar, from which the old preview is found.
 */
#include "ui/paged_list.h"

namespace korv {

void PagedList::start_at_top() {
    page_rows = 16;
    top();
    bar_row = 1;
}

bool PagedList::navigate(uint16_t code) {
    for (const NavigationKey& key : kNavigationKeys) {
        if (key.code != code) continue;
        if (key.jump_letter && !m_layout.jump_letters) return false;
        switch (key.move) {
            case ListMove::up:
                cursor_key(-1);
                break;
            case ListMove::down:
                cursor_key(1);
                break;
            case ListMove::page_forward:
                page_on();
                break;
            case ListMove::page_back:
                page_back_jump();
                break;
            case ListMove::top:
                jump_to_top();
                break;
            case ListMove::last:
                jump_to_last();
                break;
            case ListMove::find:
            case ListMove::find_again:
                find(key.move == ListMove::find_again);
                break;
        }
        return true;
    }
    return false;
}

void PagedList::follow_pointer(const PollEvent& event) {
    if (event.bits & MOUSESIGMOVE) {
        // Row 0 lies above the first entry: with 16-pixel rows, y 10 gives row 0, which
        // move_cursor turns into a scroll up or a stop at row 1.
        row = event.y / m_layout.row_height_px;
        move_cursor();
    }
    wheel_steps(event.bits, event.wheel, [&](int step) { cursor_key(step); });
}

void PagedList::cursor_key(int step) {
    row += step;
    move_cursor();
    put_pointer_on_row(m_layout.key_pointer_offset);
}

void PagedList::move_cursor() {
    const int count = entry_count();
    move(
        count, rows_shown(),
        [&](int old_first) {
            // first_entry has already changed here, so entry_under_bar() would be off by one:
            // scrolling from 0 to 1 with the bar in row 16, the old preview is entry 15, not 16.
            preview(old_first + bar_row - 1);
            paint_rows();
            paint_bar();
            preview(entry_under_cursor());
        },
        [&] {
            // On an empty list the cursor rests on row 1, which has no entry to preview.
            if (entry_under_cursor() >= count) return;
            preview(entry_under_bar());
            preview(entry_under_cursor());
            paint_bar();
        },
        [&] { put_pointer_on_row(4); });
}

void PagedList::finish_jump() {
    paint_page();
    paint_bar();
    preview(entry_under_cursor());
    put_pointer_on_row(4);
    // Comes last because paint_bar needs the old row to draw it plain.
    bar_row = row;
}

void PagedList::jump_to_top() {
    if (entry_count() == 0) return;
    preview(entry_under_bar());
    top();
    finish_jump();
}

void PagedList::jump_to_last() {
    if (entry_count() == 0) return;
    preview(entry_under_bar());
    last(entry_count());
    finish_jump();
}

void PagedList::page_on() {
    if (entry_count() == 0 || !can_page_forward(entry_count())) return;  // on the last entry
    preview(entry_under_bar());
    page_forward(entry_count());
    finish_jump();
}

void PagedList::page_back_jump() {
    if (entry_count() == 0 || !can_page_back()) return;  // on the first entry
    preview(entry_under_bar());
    page_back();
    finish_jump();
}

void PagedList::go_to_entry(int entry) {
    const int old_entry = entry_under_bar();
    if (!go_to(entry, entry_count())) {
        if (row != bar_row) {
            preview(old_entry);
            preview(entry_under_cursor());
            paint_bar();
        }
        put_pointer_on_row(4);
        bar_row = row;
        return;
    }
    preview(old_entry);
    finish_jump();
}

void PagedList::put_pointer_on_row(int offset) {
    // With an offset below the row height, follow_pointer's division gives the same row back: row
    // 3 of 16 pixels with offset 4 is y 52, and 52 / 16 is 3.
    m_pointer.move_to(offset, row * m_layout.row_height_px + offset);
}

void PagedList::limit_pointer_to_rows(int last_row) {
    m_pointer.limit_x(0, 0);
    // The range starts at 0, not at row 1, so that the pointer can reach row 0 and scroll up.
    m_pointer.limit_y(0, last_row * m_layout.row_height_px);
}

}  // namespace korv
