/*
 * Draws one page of the unit slots as text rows and moves a bar and a preview over them. K is the
 * page's first slot, Y the row wanted and OY the row last drawn, so K + OY - 1 is the slot on
 * show. A jump to another page takes the old preview off, moves K and Y, then ends in after_jump,
 * which draws the new page.
 */
#include "screens/slotlist.h"

#include <cstdio>

#include "base/text.h"

namespace korv {

namespace {
const std::string kEmptyRow = "    -------------- ";  // 4 blanks, 14 hyphens, 1 blank
}  // namespace

static_assert(UnitSlotList::kSlots == UINXMAX);

bool unit_slot_in_use(const UnitStore& units, int slot) {
    return slot >= 0 && slot < UINXMAX &&
           units.UNITNAME[static_cast<std::size_t>(slot)].TYP != -1;
}

std::string unit_slot_row_text(const UnitStore& units, int slot) {
    std::string text;
    if (unit_slot_in_use(units, slot)) {
        text.assign(19, ' ');
        // The name from character 5, at most 12 characters (ending at character 16).
        SETSTR(units.UNITNAME[static_cast<std::size_t>(slot)].SYM.substr(0, SYMNAME_MAX),
               text, 5);
    } else {
        text = kEmptyRow;
    }
    // Written last, over columns 1 to 3 of either template: slot 7 gives two blanks and a 7, and
    // column 4 stays blank.
    char number[16];
    std::snprintf(number, sizeof number, "%3d", slot);
    SETSTR(number, text, 1);
    return text;
}

void UnitSlotList::open_list(int FRAME, int TITLE) {
    YMAX = 16;
    top();
    OY = 1;
    PX = 0;
    PY = 0;
    DIR = PARTDIR::D;
    m_planes.SETDRAWMODE(GXOR);
    m_icons.FRAMEFILL(FRAME);
    m_icons.DISPPLATE(TITLE);
    paint_rows();
    paint_bar();
    preview(0);
    m_placement.SETMOUSEERIASTEP(0, 0, 0, SMAX);
    m_placement.SETMOUSESTEP(0, Y, 4);
    m_pointer.clear_event();
}

void UnitSlotList::paint_slot_rows(int ROW0, int C) {
    int counted = 0;
    for (int i = 0; i < YMAX; ++i) {
        const int L = K + i;
        if (L < kSlots) {
            m_function_menu.DISPPARTPLATE(ROW0 + 1 + i, C, unit_slot_row_text(m_units, L));
            ++counted;
        } else {
            m_function_menu.DISPPARTPLATE(ROW0 + 1 + i, -1, FBLANK);
        }
    }
    // One more than the rows holding slots, which MOVECURSOL gets back as SMAX - 1: from K = 992,
    // with 999 the last slot, eight rows give 9.
    SMAX = static_cast<int16_t>(counted + 1);
}

void UnitSlotList::MOVECURSOL() {
    move(
        kSlots, SMAX - 1,
        [&](int old_K) {
            // K already belongs to the new page here, so the old slot is counted from old_K: 16
            // with OY 16 is slot 31.
            preview(old_K + OY - 1);
            paint_rows();
            paint_bar();
            preview(current_slot());
        },
        [&] {
            paint_cursor();
            paint_bar();
        },
        [&] { m_placement.SETMOUSESTEP(0, Y, 4); });
}

void UnitSlotList::follow_pointer() {
    // Rows are 12 pixels high: 40 gives row 3.
    Y = m_pointer.MSSIGCURPOSY / 12;
    MOVECURSOL();
}

void UnitSlotList::cursor_key(int step) {
    Y += step;
    MOVECURSOL();
    m_placement.SETMOUSESTEP(0, Y, 5);
}

void UnitSlotList::after_jump() {
    paint_rows();
    paint_bar();
    preview(current_slot());
    m_placement.SETMOUSESTEP(0, Y, 4);
    // Set last: the next move needs it to name the slot whose preview is drawn now.
    OY = Y;
}

void UnitSlotList::TOPCURSOL() {
    preview(current_slot());
    top();
    after_jump();
}

void UnitSlotList::LASTCURSOL() {
    preview(K + OY - 1);
    last(kSlots);
    after_jump();
}

void UnitSlotList::ROLLUPCURSOL() {
    if (!can_page_forward(kSlots)) return;  // already on slot 999
    preview(K + OY - 1);
    page_forward(kSlots);
    after_jump();
}

void UnitSlotList::ROLLDOWNCURSOL() {
    if (!can_page_back()) return;  // already on slot 0
    preview(K + OY - 1);
    page_back();
    after_jump();
}

void UnitSlotList::go_to_slot(int slot) {
    // Kept before go_to can change K.
    const int old_slot = K + OY - 1;
    if (!go_to(slot, kSlots)) {
        if (Y != OY) {
            paint_cursor();
            paint_bar();
        }
        m_placement.SETMOUSESTEP(0, Y, 4);
        OY = Y;
        return;
    }
    preview(old_slot);
    after_jump();
}

void UnitSlotList::find_slot(ListFinder& finder, bool again) {
    const std::string text = again ? finder.again() : finder.ask();
    if (text.empty()) return;
    // Names are cut as the rows show them, and an empty slot has none, so only its number finds
    // it.
    const int found = find_in_list(text, kSlots, current_slot(), 0, [&](int s) {
        return in_use(s) ? m_units.UNITNAME[static_cast<std::size_t>(s)].SYM.substr(0, SYMNAME_MAX)
                         : std::string();
    });
    if (found < 0) {
        finder.not_found();
        return;
    }
    go_to_slot(found);
}

}  // namespace korv
