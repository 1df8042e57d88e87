/*
 * Runs a modal pop-up menu and paints the name cells of list rows. Item 0 of the menu table is the
 * title plate, items 1 to m_item_count are the choices, and the item after them is the frame.
 * Pointer moves, wheel notches and cursor keys change m_row; move_highlight wraps it and repaints,
 * and m_bar_row then records which item is highlighted. The loop ends once m_leaving is set, with
 * m_result still -1 unless a choice was made.
 */
#include "ui/submenu.h"

#include "ui/poll.h"

namespace korv {

int FunctionMenu::icon_of(int t) const {
    MENUREC e;
    m_menus.copy_item(t, e);
    return e.ICON;
}

int16_t FunctionMenu::choose(MenuTable menuadrs) {
    Pointer& m = m_pointer;
    MenuTables& menus = m_menus;
    PointerPlacement& w = m_placement;

    SavedPointer saved_pointer(m);
    m.hide();  // hidden: the pointer only scrolls the highlight
    SavedMenu saved_menu(menus);
    menus.make_current(menuadrs);
    m_item_count = m_icons.icon(icon_of(0)).OPT3;
    // The title's count must leave room for the frame entry in the table.
    int room = static_cast<int>(menuadrs.size()) - 2;
    // With a table of 7 entries room is 5: one title, five choices, one frame.
    if (m_item_count > room) m_item_count = room;
    m_result = -1;
    if (m_item_count < 1) return m_result;

    const ICONREC& frame = m_icons.icon(icon_of(m_item_count + 1));
    m_planes.save_rect(frame.TX, frame.TY, frame.EX, frame.EY);
    m_row = 1;
    m_bar_row = 1;
    // The limits reach one row past each end, which lets pointer movement wrap: with 5 choices y
    // runs to 72, and 72 / 12 = 6 is past the last row.
    w.limit_pointer_steps(0, 0, 0, m_item_count + 1);
    w.pointer_to_step(0, 1, 5);
    m.clear_event();
    paint_menu();
    paint_highlight(1, 1);

    auto choose = [&]() {
        // The row painted as highlighted decides; a choice whose EN is 0 leaves the menu open.
        m_row = m_bar_row;
        MENUREC e;
        menus.copy_item(m_row, e);
        if (e.EN != 0) {
            m_result = static_cast<int16_t>(m_row - 1);
            m_leaving = true;
        }
    };

    m_leaving = false;
    poll_until(
        m_pointer, m_keys, [&] { return m_leaving; },
        [&](const PollEvent& ev) {
            // The move is handled before the button, so a press in the same event picks the row
            // the pointer has reached.
            if (ev.bits & MOUSESIGMOVE) {
                m_row = ev.y / 12;
                move_highlight();
            }
            wheel_steps(ev.bits, ev.wheel, [&](int step) { cursor_key(step); });
            if (ev.bits & MOUSESIGLBUTTONPUSH) choose();
            if (ev.bits & MOUSESIGRBUTTONPUSH) m_leaving = true;
        },
        [&](uint16_t code) {
            switch (code) {
                case KEY_RETURN:
                    choose();
                    break;
                case KEY_ESC:
                case KEY_ESC2:
                    m_leaving = true;
                    break;
                case KEY_UP:
                    cursor_key(-1);
                    break;
                case KEY_DOWN:
                    cursor_key(1);
                    break;
                default: {
                    int16_t found = -1;
                    if (find_item_key(code, found)) {
                        m_result = found;
                        m_leaving = true;
                    }
                    break;
                }
            }
        });

    m_planes.restore_rect();
    return m_result;
}

void FunctionMenu::cursor_key(int step) {
    m_row += step;
    move_highlight();
    // Placed after the wrap, so the pointer lands on the row that is really highlighted.
    m_placement.pointer_to_step(0, m_row, 5);
}

void FunctionMenu::paint_menu() {
    m_icons.fill_frame(icon_of(m_item_count + 1));
    m_icons.draw_plate(icon_of(0));
    for (int i = 1; i <= m_item_count; ++i) paint_item(i, OFF);
}

void FunctionMenu::paint_item(int t, int sw) {
    MENUREC e;
    m_menus.copy_item(t, e);
    int colour;
    if (e.EN == 0) {
        colour = sw == ON ? GLGRAY : e.CN;
    } else {
        colour = sw == ON ? GLMAGENTA : e.CR;
    }
    m_icons.draw_plate_in(e.ICON, colour);
}

void FunctionMenu::paint_highlight(int t, int l) {
    // OFF comes first so that the item ends highlighted when t and l are equal, as in the first
    // paint.
    paint_item(t, OFF);
    paint_item(l, ON);
}

void FunctionMenu::move_highlight() {
    if (m_row == m_bar_row) return;
    if (m_row <= 0) {
        m_row = m_item_count;  // wrap to the last choice
        m_placement.pointer_to_step(0, m_row, 5);
    } else if (m_row > m_item_count) {
        m_row = 1;  // wrap to the first
        m_placement.pointer_to_step(0, 1, 5);
    }
    paint_highlight(m_bar_row, m_row);
    m_bar_row = m_row;
}

bool FunctionMenu::find_item_key(uint16_t cw, int16_t& ext_) {
    ext_ = -1;
    // Only codes with a zero high byte can match. poll_until does not pass on code 0, so an OPT2
    // or OPT3 of 0 matches no key.
    if ((cw & 0xFF00) != 0) return false;
    uint8_t c = static_cast<uint8_t>(cw & 0xFF);
    for (int i = 1; i <= m_item_count; ++i) {
        const ICONREC& r = m_icons.icon(icon_of(i));
        if (c == r.OPT2 || c == r.OPT3) {
            ext_ = static_cast<int16_t>(i - 1);
            return true;
        }
    }
    return false;
}

void FunctionMenu::draw_name_plate(int code, int c, const std::string& fname) {
    const ICONREC& r = m_icons.icon(code);
    if ((r.USE & 0x80) == 0) return;
    ErasedPointer hidden(m_pointer);
    if (c == -1) c = r.BCL;
    m_planes.fill_box(r.TX, r.TY, r.EX, r.EY, c);
    // The 16-row text is centred in the height of the cell: with TY 100 and EY 120 it starts at
    // 102.
    m_font.text(fname, r.TX + 8, r.TY + (r.EY - r.TY - 16) / 2, r.FCL, c);
}

}  // namespace korv
