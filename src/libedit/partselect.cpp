#include "libedit/partselect.h"

#include "libedit/libscreen.h"
#include "shell/system.h"
#include "unitedit/slotlist.h"

namespace korv {

int16_t LibraryScreen::PARTSELECT() {
    UnitPicker picker(m_sys);
    return picker.PARTSELECT();
}

void UnitPicker::preview(int slot) {
    if (in_use(slot)) m_sys.unitdraw.UNITDISP(PX, PY, DIR, slot, 4);
}

int16_t UnitPicker::PARTSELECT() {
    MOUSEN& mouse = m_sys.mousen;
    mouse.PUSHMOUSE();
    m_sys.gfx.PUSHMODE();  // the caller's write mode comes back on return
    open_list(PICKFRAME, PICKTITLE);
    ESCAPE = false;
    m_result = -1;

    while (!ESCAPE) {
        if (mouse.MSSIGTYPE > 0) {
            if (mouse.MSSIGTYPE & MOUSESIGMOVE) follow_pointer();
            // A choice erases the preview; a right press in the same event must not draw it
            // again.
            if (!ESCAPE && (mouse.MSSIGTYPE & MOUSESIGLBUTTONPUSH)) EXECCURSOL();
            if (!ESCAPE && (mouse.MSSIGTYPE & MOUSESIGRBUTTONPUSH)) ESCCURSOL();
            mouse.clear_event();
        }
        // Once the pointer has decided to leave, no key is taken: it belongs to the screen
        // that comes next (a key request waits for and takes in new input).
        if (ESCAPE) break;
        uint16_t ch = m_sys.keylib.INKEY();
        if (ch != 0) {
            m_sys.keylib.KEYCLEAR();
            switch (ch) {
                case 27:
                    ESCCURSOL();
                    break;
                case 13:
                    EXECCURSOL();
                    break;
                case KEY_UP:
                    cursor_key(-1);
                    break;
                case KEY_DOWN:
                    cursor_key(1);
                    break;
                default:
                    break;
            }
        }
    }

    m_sys.iconlib.FRAMEERASE(PICKFRAME, 0);
    m_sys.gfx.POPMODE();
    mouse.POPMOUSE();
    return m_result;
}

void UnitPicker::PARTLIST() {
    // The rows on the entries' own background, colour 1.
    paint_slot_rows(PICKROW0, -1);
}

void UnitPicker::PARTBARSUB(int N, int C) {
    m_sys.submenu.DISPPARTPLATE(PICKROW0 + N, C, unit_slot_row_text(m_sys, K + N - 1));
}

void UnitPicker::PARTBAR() {
    PARTBARSUB(OY, -1);
    PARTBARSUB(Y, PICKBARCOLOR);
}

void UnitPicker::PARTCURSOR() {
    preview(K + OY - 1);
    preview(K + Y - 1);
}

void UnitPicker::EXECCURSOL() {
    const int s = K + OY - 1;
    if (!in_use(s)) return;  // an empty slot cannot be chosen
    preview(s);
    m_result = static_cast<int16_t>(s);
    ESCAPE = true;
}

void UnitPicker::ESCCURSOL() {
    preview(K + OY - 1);
    m_result = -1;
    ESCAPE = true;
}

}  // namespace korv
