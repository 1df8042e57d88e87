/*
 * Runs the unit picker as a modal list over the library screen and hands the chosen slot number
 * back to the caller. One polling loop turns pointer events and keys into cursor steps, jumps,
 * searches, a choice or a cancel. Choosing and cancelling both set ESCAPE, which ends the loop,
 * and m_result carries the answer out. Previews are drawn in pairs, the second drawing erasing the
 * first, so both ways out must erase the one still showing.
 */
#include "libedit/partselect.h"

#include "libedit/libscreen.h"
#include "ui/poll.h"

namespace korv {

int16_t LibraryScreen::PARTSELECT() {
    UnitPicker picker(m_planes, m_pointer, m_keys, m_icons, m_function_menu, m_placement, m_units,
                      m_drawing, m_finder);
    return picker.PARTSELECT();
}

// The same test guards drawing and erasing, so an empty slot leaves nothing behind either time.
void UnitPicker::preview(int slot) {
    if (in_use(slot)) m_drawing.UNITDISP(PX, PY, DIR, slot, 4);
}

int16_t UnitPicker::PARTSELECT() {
    Pointer& mouse = m_pointer;
    SavedPointer saved_pointer(mouse);
    SavedMode saved_mode(m_planes);  // the caller's write mode comes back on return
    open_list(PICKFRAME, PICKTITLE);
    ESCAPE = false;
    m_result = -1;

    poll_until(
        m_pointer, m_keys, [&] { return ESCAPE; },
        [&](const PollEvent&) {
            // Movement and wheel are handled before the buttons, so a press in the same event acts
            // after the cursor has moved.
            if (mouse.MSSIGTYPE & MOUSESIGMOVE) follow_pointer();
            wheel_steps(mouse.MSSIGTYPE, mouse.MSSIGWHEEL, [&](int step) { cursor_key(step); });
            // A choice erases the preview; a right press in the same event must not draw it
            // again.
            if (!ESCAPE && (mouse.MSSIGTYPE & MOUSESIGLBUTTONPUSH)) EXECCURSOL();
            if (!ESCAPE && (mouse.MSSIGTYPE & MOUSESIGRBUTTONPUSH)) ESCCURSOL();
        },
        [&](uint16_t ch) {
            switch (ch) {
                case KEY_ESC:
                    ESCCURSOL();
                    break;
                case KEY_RETURN:
                    EXECCURSOL();
                    break;
                case KEY_UP:
                    cursor_key(-1);
                    break;
                case KEY_DOWN:
                    cursor_key(1);
                    break;
                // Jumps and pages as in the unit list, and FIND.
                case KEY_HOME:
                    TOPCURSOL();
                    break;
                case KEY_HELP:
                    LASTCURSOL();
                    break;
                case KEY_ROLLUP:
                    ROLLUPCURSOL();
                    break;
                case KEY_ROLLDOWN:
                    ROLLDOWNCURSOL();
                    break;
                case 'F':
                case 'f':
                    if (m_finder) find_slot(*m_finder, false);
                    break;
                case KEY_F3:
                    if (m_finder) find_slot(*m_finder, true);
                    break;
                default:
                    break;
            }
        });

    m_icons.FRAMEERASE(PICKFRAME, 0);
    return m_result;
}

void UnitPicker::PARTLIST() {
    // The rows on the entries' own background, colour 1.
    paint_slot_rows(PICKROW0, -1);
}

// Row 1 shows slot K: with K = 20, row 3 shows slot 22.
void UnitPicker::PARTBARSUB(int N, int C) {
    m_function_menu.DISPPARTPLATE(PICKROW0 + N, C, unit_slot_row_text(m_units, K + N - 1));
}

// The old row is painted plain first; when OY equals Y, the bar colour must come last to remain
// visible.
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
    // Returning before any change keeps the picker open with its preview intact.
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
