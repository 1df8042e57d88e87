/*
 * Builds the row texts of the unit slots, paints a page of them and runs the name search.
 * open_list resets the paging state first and then calls the deriving screen's painting methods.
 * paint_slot_rows records how many rows show a real slot, and rows_shown hands that count to the
 * base class.
 */
#include "screens/unit_slot_list.h"

#include <cstdio>

#include "base/text.h"

namespace korv {

namespace {
const std::string kEmptyRow = "    -------------- ";  // 4 blanks, 14 hyphens, 1 blank
}  // namespace

static_assert(UnitSlotList::kSlots == UINXMAX);

std::string unit_slot_row_text(const UnitStore& units, int slot) {
    std::string text;
    if (units.slot_in_use(slot)) {
        text.assign(19, ' ');
        // The name from character 5, at most 12 characters (ending at character 16).
        write_over(units.slot_name(slot).substr(0, SYMNAME_MAX), text, 5);
    } else {
        text = kEmptyRow;
    }
    char number[16];
    std::snprintf(number, sizeof number, "%3d", slot);
    write_over(number, text, 1);
    return text;
}

void UnitSlotList::open_list(int frame, int title) {
    start_at_top();
    preview_place = {};
    m_planes.set_mode(GXOR);
    m_icons.fill_frame(frame);
    m_icons.draw_plate(title);
    paint_rows();
    paint_bar();
    preview(0);
    // The rows are painted before this because paint_slot_rows sets m_rows_shown; 16 rows give a
    // pointer range up to 17, one row past the last.
    limit_pointer_to_rows(m_rows_shown + 1);
    put_pointer_on_row(4);
    m_pointer.clear_event();
}

void UnitSlotList::paint_slot_rows(int first_row_icon, int colour) {
    int counted = 0;
    for (int i = 0; i < page_rows; ++i) {
        // With first_entry 990 the rows show slots 990 to 999, then six blank rows, and
        // m_rows_shown becomes 10.
        const int slot = first_entry + i;
        if (slot < kSlots) {
            m_function_menu.draw_name_plate(first_row_icon + 1 + i, colour,
                                            unit_slot_row_text(m_units, slot));
            ++counted;
        } else {
            m_function_menu.draw_name_plate(first_row_icon + 1 + i, -1, kRowPastLastSlot);
        }
    }
    m_rows_shown = counted;
}

void UnitSlotList::find(bool again) {
    if (!m_finder) return;
    ListFinder& finder = *m_finder;
    const std::string text = again ? finder.again() : finder.ask();
    if (text.empty()) return;
    const int found = find_in_list(text, kSlots, current_slot(), 0, [&](int s) {
        // An empty slot offers an empty name, and a longer name is cut as in the row text, so
        // characters the list does not show are not searched.
        return in_use(s) ? m_units.slot_name(s).substr(0, SYMNAME_MAX) : std::string();
    });
    if (found < 0) {
        finder.not_found();
        return;
    }
    go_to_entry(found);
}

}  // namespace korv
