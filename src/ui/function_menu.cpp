/*
 * A pop-up menu is run from a menu table in which record 0 is the title, the next ones are the
 * choices and the record after the last choice is the frame. choose makes the table current, saves
 * the screen under the frame and lets m_highlight paint and move the bar, while its handlers set
 * m_result and m_leaving to end the poll loop. draw_name_plate stands apart and paints one list
 * cell without a menu.
 */
#include "ui/function_menu.h"

#include <optional>

#include "ui/poll.h"

namespace korv {

// Reads the current menu table, so in choose it gives the right entries only after make_current.
int FunctionMenu::icon_of(int item) const {
    MENUREC entry;
    m_menus.copy_item(item, entry);
    return entry.ICON;
}

int16_t FunctionMenu::choose(MenuTable menu) {
    SavedPointer saved_pointer(m_pointer);
    m_pointer.hide();  // hidden: the pointer only scrolls the highlight
    // Scope objects undo the set-up in reverse order on each return, the early one for an empty
    // menu included.
    SavedMenu saved_menu(m_menus);
    m_menus.make_current(menu);
    int items = m_icons.icon(icon_of(0)).OPT3;
    // The title's count must leave room for the frame entry in the table.
    const int room = static_cast<int>(menu.size()) - 2;
    // A table of 10 records has room for 8 choices: the title is record 0, the choices are 1 to 8
    // and the frame is 9.
    if (items > room) items = room;
    m_result = -1;
    // Leaves before save_rect, so there is no saved area to put back.
    if (items < 1) return m_result;

    const ICONREC& frame = m_icons.icon(icon_of(items + 1));
    m_planes.save_rect(frame.TX, frame.TY, frame.EX, frame.EY);
    m_highlight.start(items);
    // The limits reach one step past the choices at both ends. With 5 items the pointer can enter
    // steps 0 and 6, which move_highlight turns into a wrap.
    m_placement.limit_pointer_steps(0, 0, 0, items + 1);
    m_placement.pointer_to_step(0, 1, 5);
    m_pointer.clear_event();
    m_highlight.paint_menu();
    m_highlight.paint_highlight(1, 1);

    auto choose = [&]() {
        m_highlight.row = m_highlight.bar_row;
        MENUREC entry;
        m_menus.copy_item(m_highlight.row, entry);
        // A disabled item is not accepted, and the menu stays open. An enabled one in row 3 gives
        // the result 2.
        if (entry.EN != 0) {
            m_result = static_cast<int16_t>(m_highlight.row - 1);
            m_leaving = true;
        }
    };

    m_leaving = false;
    poll_until(
        m_pointer, m_keys, [&] { return m_leaving; },
        [&](const PollEvent& event) {
            // The highlight moves first, so a click that comes in the same event as a movement
            // chooses the row now under the pointer.
            m_highlight.follow_pointer(event);
            if (event.bits & MOUSESIGLBUTTONPUSH) choose();
            if (event.bits & MOUSESIGRBUTTONPUSH) m_leaving = true;
        },
        [&](uint16_t code) {
            switch (m_highlight.answer_key(code)) {
                case HighlightMenu::KeyAnswer::choose:
                    choose();
                    break;
                case HighlightMenu::KeyAnswer::leave:
                    m_leaving = true;
                    break;
                case HighlightMenu::KeyAnswer::moved:
                    break;
                case HighlightMenu::KeyAnswer::other:
                    // A letter of an item chooses it at once.
                    if (const std::optional<int16_t> found = item_of_letter(code)) {
                        m_result = *found;
                        m_leaving = true;
                    }
                    break;
            }
        });

    m_planes.restore_rect();
    return m_result;
}

// The code is compared as it is with both OPT2 and OPT3 of each item, without changing case, and
// the first item that matches wins.
std::optional<int16_t> FunctionMenu::item_of_letter(uint16_t code) const {
    if ((code & 0xFF00) != 0) return std::nullopt;
    const auto letter = static_cast<uint8_t>(code & 0xFF);
    for (int i = 1; i <= m_highlight.items(); ++i) {
        const ICONREC& item = m_icons.icon(icon_of(i));
        if (letter == item.OPT2 || letter == item.OPT3) return static_cast<int16_t>(i - 1);
    }
    return std::nullopt;
}

void FunctionMenu::draw_name_plate(int code, int colour, const std::string& name) {
    const ICONREC& plate = m_icons.icon(code);
    if ((plate.USE & 0x80) == 0) return;
    ErasedPointer hidden(m_pointer);
    // The replaced colour is used for the fill and behind the text, so the letters show no box of
    // another colour.
    if (colour == -1) colour = plate.BCL;
    m_planes.fill_box(plate.TX, plate.TY, plate.EX, plate.EY, colour);
    m_font.text(name, plate.TX + 8, plate.TY + (plate.EY - plate.TY - 16) / 2, plate.FCL, colour);
}

}  // namespace korv
