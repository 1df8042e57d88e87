/*
 * The highlight is kept as two rows: row is where it should be and bar_row is where it was last
 * drawn. Keys, wheel and pointer movements change row, and move_highlight wraps it, repaints the
 * two items concerned and makes the rows equal again. start has to come before paint_menu, which
 * relies on the item count.
 */
#include "ui/highlight_menu.h"

namespace korv {

namespace {
constexpr int kPointerOffset = 5;      // the pointer's offset in a row it is put onto
constexpr int kDisabledHighlight = 7;  // the plate of a highlighted disabled item
}  // namespace

void HighlightMenu::start(int items) {
    m_items = items;
    row = 1;
    bar_row = 1;
}

void HighlightMenu::paint_menu() {
    MENUREC entry;
    // The frame goes first because its fill would cover the title and the items.
    m_menus.copy_item(m_items + 1, entry);
    m_icons.fill_frame(entry.ICON);
    m_menus.copy_item(0, entry);
    m_icons.draw_plate(entry.ICON);
    for (int i = 1; i <= m_items; ++i) paint_item(i, false);
}

void HighlightMenu::paint_item(int item, bool highlighted) {
    MENUREC entry;
    m_menus.copy_item(item, entry);
    int colour;
    if (entry.EN == 0) {
        colour = highlighted ? kDisabledHighlight : entry.CN;
    } else {
        colour = highlighted ? m_style.highlight_colour : entry.CR;
    }
    m_icons.draw_plate_in(entry.ICON, colour);
}

// Plain first, highlighted second: when both are the same item, as at the first painting with 1
// and 1, it ends up highlighted.
void HighlightMenu::paint_highlight(int from, int to) {
    paint_item(from, false);
    paint_item(to, true);
}

void HighlightMenu::move_highlight() {
    if (row == bar_row) return;
    // With 5 items, row 0 becomes 5 and row 6 becomes 1. The pointer is moved along, or its next
    // movement would report the old row outside the items.
    if (row <= 0) {
        row = m_items;  // wrap to the last choice
        m_placement.pointer_to_step(0, row, m_style.wrap_pointer_offset);
    } else if (row > m_items) {
        row = 1;  // wrap to the first
        m_placement.pointer_to_step(0, row, m_style.wrap_pointer_offset);
    }
    paint_highlight(bar_row, row);
    bar_row = row;
}

void HighlightMenu::cursor_key(int step) {
    row += step;
    move_highlight();
    // Uses row after move_highlight has wrapped it, so the pointer lands on a real item.
    m_placement.pointer_to_step(0, row, kPointerOffset);
}

void HighlightMenu::follow_pointer(const PollEvent& event) {
    if (event.bits & MOUSESIGMOVE) {
        // Rows are 12 pixels high: y = 30 gives row 2, and y below 12 gives row 0, which wraps to
        // the last item.
        row = event.y / 12;
        move_highlight();
    }
    wheel_steps(event.bits, event.wheel, [&](int step) { cursor_key(step); });
}

// Only the cursor keys act here. For choose and leave the caller has to act, and other lets it try
// the key for itself.
HighlightMenu::KeyAnswer HighlightMenu::answer_key(uint16_t code) {
    switch (code) {
        case KEY_RETURN:
            return KeyAnswer::choose;
        case KEY_ESC:
        case KEY_ESC2:
            return KeyAnswer::leave;
        case KEY_UP:
            cursor_key(-1);
            return KeyAnswer::moved;
        case KEY_DOWN:
            cursor_key(1);
            return KeyAnswer::moved;
        default:
            return KeyAnswer::other;
    }
}

}  // namespace korv
