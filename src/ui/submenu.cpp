#include "ui/submenu.h"

#include "ui/poll.h"

namespace korv {

int FunctionMenu::icon_of(int T) const {
    MENUREC e;
    m_menus.copy_item(T, e);
    return e.ICON;
}

int16_t FunctionMenu::choose(MenuTable MENUADRS) {
    Pointer& m = m_pointer;
    MenuTables& menus = m_menus;
    PointerPlacement& w = m_placement;

    SavedPointer saved_pointer(m);
    m.hide();  // hidden: the pointer only scrolls the highlight
    SavedMenu saved_menu(menus);
    menus.make_current(MENUADRS);
    YMAX = m_icons.icon(icon_of(0)).OPT3;
    // The title's count must leave room for the frame entry in the table.
    int room = static_cast<int>(MENUADRS.size()) - 2;
    if (YMAX > room) YMAX = room;
    EXT = -1;
    if (YMAX < 1) return EXT;

    const ICONREC& frame = m_icons.icon(icon_of(YMAX + 1));
    m_planes.save_rect(frame.TX, frame.TY, frame.EX, frame.EY);
    CY = 1;
    OY = 1;
    w.limit_pointer_steps(0, 0, 0, YMAX + 1);
    w.pointer_to_step(0, 1, 5);
    m.clear_event();
    paint_menu();
    paint_highlight(1, 1);

    auto choose = [&]() {
        CY = OY;
        MENUREC e;
        menus.copy_item(CY, e);
        if (e.EN != 0) {
            EXT = static_cast<int16_t>(CY - 1);
            ESCAPE = true;
        }
    };

    ESCAPE = false;
    poll_until(
        m_pointer, m_keys, [&] { return ESCAPE; },
        [&](const PollEvent& ev) {
            if (ev.bits & MOUSESIGMOVE) {
                CY = ev.y / 12;
                move_highlight();
            }
            wheel_steps(ev.bits, ev.wheel, [&](int step) { cursor_key(step); });
            if (ev.bits & MOUSESIGLBUTTONPUSH) choose();
            if (ev.bits & MOUSESIGRBUTTONPUSH) ESCAPE = true;
        },
        [&](uint16_t code) {
            switch (code) {
                case KEY_RETURN:
                    choose();
                    break;
                case KEY_ESC:
                case KEY_ESC2:
                    ESCAPE = true;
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
                        EXT = found;
                        ESCAPE = true;
                    }
                    break;
                }
            }
        });

    m_planes.restore_rect();
    return EXT;
}

void FunctionMenu::cursor_key(int step) {
    CY += step;
    move_highlight();
    m_placement.pointer_to_step(0, CY, 5);
}

void FunctionMenu::paint_menu() {
    m_icons.fill_frame(icon_of(YMAX + 1));
    m_icons.draw_plate(icon_of(0));
    for (int i = 1; i <= YMAX; ++i) paint_item(i, OFF);
}

void FunctionMenu::paint_item(int T, int SW) {
    MENUREC e;
    m_menus.copy_item(T, e);
    int colour;
    if (e.EN == 0) {
        colour = SW == ON ? GLGRAY : e.CN;
    } else {
        colour = SW == ON ? GLMAGENTA : e.CR;
    }
    m_icons.draw_plate_in(e.ICON, colour);
}

void FunctionMenu::paint_highlight(int T, int L) {
    paint_item(T, OFF);
    paint_item(L, ON);
}

void FunctionMenu::move_highlight() {
    if (CY == OY) return;
    if (CY <= 0) {
        CY = YMAX;  // wrap to the last choice
        m_placement.pointer_to_step(0, CY, 5);
    } else if (CY > YMAX) {
        CY = 1;  // wrap to the first
        m_placement.pointer_to_step(0, 1, 5);
    }
    paint_highlight(OY, CY);
    OY = CY;
}

bool FunctionMenu::find_item_key(uint16_t CW, int16_t& EXT_) {
    EXT_ = -1;
    if ((CW & 0xFF00) != 0) return false;
    uint8_t c = static_cast<uint8_t>(CW & 0xFF);
    for (int i = 1; i <= YMAX; ++i) {
        const ICONREC& r = m_icons.icon(icon_of(i));
        if (c == r.OPT2 || c == r.OPT3) {
            EXT_ = static_cast<int16_t>(i - 1);
            return true;
        }
    }
    return false;
}

void FunctionMenu::draw_name_plate(int CODE, int C, const std::string& FNAME) {
    const ICONREC& r = m_icons.icon(CODE);
    if ((r.USE & 0x80) == 0) return;
    ErasedPointer hidden(m_pointer);
    if (C == -1) C = r.BCL;
    m_planes.fill_box(r.TX, r.TY, r.EX, r.EY, C);
    m_font.text(FNAME, r.TX + 8, r.TY + (r.EY - r.TY - 16) / 2, r.FCL, C);
}

}  // namespace korv
