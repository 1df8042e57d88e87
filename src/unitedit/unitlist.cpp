#include "unitedit/unitlist.h"

#include "ui/poll.h"

namespace korv {

namespace {
constexpr int kListFrame = icon::UNIT_LIST_FRAME;
constexpr int kTitlePlate = icon::UNIT_LIST_TITLE;  // rows are 101 .. 116
constexpr int kRowColour = 8;
constexpr int kBarColour = 9;
constexpr int kPreviewColour = 4;
}  // namespace

void UnitListScreen::preview(int n) {
    if (!in_use(n)) return;
    // Previews are exclusive-or figures: the second drawing removes the first.
    m_planes.SETDRAWMODE(GXOR);
    ErasedPointer hidden(m_pointer);
    m_drawing.UNITDISP(PX, PY, DIR, n, kPreviewColour);
}

void UnitListScreen::paint_rows() {
    paint_slot_rows(kTitlePlate, kRowColour);
}

void UnitListScreen::UNITBARSUB(int N, int C) {
    if (N < 1 || N > YMAX) return;
    const int L = K + N - 1;
    VS = L < kSlots ? unit_slot_row_text(m_units, L) : FBLANK;
    m_function_menu.DISPPARTPLATE(kTitlePlate + N, C == -1 ? kRowColour : C, VS);
}

void UnitListScreen::UNITBAR() {
    UNITBARSUB(OY, -1);
    UNITBARSUB(Y, kBarColour);
}

void UnitListScreen::UNITCURSOR() {
    preview(K + OY - 1);
    preview(K + Y - 1);
}

void UnitListScreen::ESCCURSOL() {
    preview(current_slot());
    ESCAPE = true;
}

void UnitListScreen::function_menu() {
    switch (m_function_menu.SUBSELECT(m_menus.UNITMENU)) {
        case 0:
            TOPCURSOL();
            break;
        case 1:
            LASTCURSOL();
            break;
        case 2:
            EXT = static_cast<int16_t>(EXT & EDITUNIT());
            break;
        case 3:
            EXT = static_cast<int16_t>(EXT & ADDUNIT());
            break;
        case 4:
            EXT = static_cast<int16_t>(EXT & DELUNIT());
            break;
        case 5:
            EXT = static_cast<int16_t>(EXT & RENAMEUNIT());
            break;
        case 6:
            ESCCURSOL();
            break;
        default:  // cancelled
            break;
    }
    record_step();
}

void UnitListScreen::on_key() {
    switch (CH) {
        case KEY_ESC:
            ESCCURSOL();
            break;
        case KEY_UP:
            cursor_key(-1);
            break;
        case KEY_DOWN:
            cursor_key(1);
            break;
        case KEY_RETURN:
            function_menu();
            break;
        case 'T':
        case 't':
            TOPCURSOL();
            break;
        case 'L':
        case 'l':
            LASTCURSOL();
            break;
        case KEY_ROLLUP:
            ROLLUPCURSOL();
            break;
        case KEY_ROLLDOWN:
            ROLLDOWNCURSOL();
            break;
        case KEY_HOME:
            TOPCURSOL();
            break;
        case KEY_HELP:
            LASTCURSOL();
            break;
        case 'F':
        case 'f':
            find_slot(m_finder, false);
            break;
        case KEY_F3:
            find_slot(m_finder, true);
            break;
        case KEY_INS:
        case 'S':
        case 's':
            EXT = static_cast<int16_t>(EXT & ADDUNIT());
            break;
        case KEY_DEL:
        case 'D':
        case 'd':
            EXT = static_cast<int16_t>(EXT & DELUNIT());
            break;
        case 'E':
        case 'e':
            EXT = static_cast<int16_t>(EXT & EDITUNIT());
            break;
        case 'R':
        case 'r':
            EXT = static_cast<int16_t>(EXT & RENAMEUNIT());
            break;
        case KEY_UNDO:
            undo_step(false);
            break;
        case KEY_REDO:
            undo_step(true);
            break;
        default:
            break;
    }
    record_step();
}

int16_t UnitListScreen::UNITSELECT() const {
    UnitListScreen visit(*this);
    return visit.run();
}

int16_t UnitListScreen::run() {
    SavedPointer saved_pointer(m_pointer);
    open_list(kListFrame, kTitlePlate);
    TC = 0;
    EXT = -1;
    ESCAPE = false;

    m_change_reported = false;
    if (history != nullptr) history->sync();

    poll_until(
        m_pointer, m_keys, [&] { return ESCAPE; },
        [&](const PollEvent& ev) {
            if (ev.bits & MOUSESIGMOVE) follow_pointer();
            wheel_steps(ev.bits, ev.wheel, [&](int step) { cursor_key(step); });
            if (ev.bits & MOUSESIGLBUTTONPUSH) function_menu();
            // Once the menu's EXIT has erased the preview, a right press in the same event
            // must not draw it again.
            if ((ev.bits & MOUSESIGRBUTTONPUSH) && !ESCAPE) ESCCURSOL();
        },
        [&](uint16_t code) {
            CH = code;
            on_key();
        },
        [&] {
            if (EXT == 1 && !m_change_reported) {
                m_change_reported = true;
                if (on_change) on_change();
            }
        });
    return EXT;
}

}  // namespace korv
