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

void UnitListScreen::preview(int slot) {
    if (!in_use(slot)) return;
    // Previews are exclusive-or figures: the second drawing removes the first.
    m_planes.set_mode(GXOR);
    ErasedPointer hidden(m_pointer);
    m_drawing.draw_unit(preview_x, preview_y, preview_direction, slot, kPreviewColour);
}

void UnitListScreen::paint_rows() {
    paint_slot_rows(kTitlePlate, kRowColour);
}

void UnitListScreen::paint_row(int row_number, int colour) {
    if (row_number < 1 || row_number > page_rows) return;
    const int slot = first_entry + row_number - 1;
    m_function_menu.draw_name_plate(
        kTitlePlate + row_number, colour == -1 ? kRowColour : colour,
        slot < kSlots ? unit_slot_row_text(m_units, slot) : kRowPastLastSlot);
}

void UnitListScreen::paint_bar() {
    paint_row(bar_row, -1);
    paint_row(row, kBarColour);
}

void UnitListScreen::leave() {
    preview(current_slot());
    m_leaving = true;
}

void UnitListScreen::open_function_menu() {
    switch (m_function_menu.choose(m_menus.UNITMENU)) {
        case 0:
            jump_to_top();
            break;
        case 1:
            jump_to_last();
            break;
        case 2:
            m_result = static_cast<int16_t>(m_result & edit_unit());
            break;
        case 3:
            m_result = static_cast<int16_t>(m_result & set_up_unit());
            break;
        case 4:
            m_result = static_cast<int16_t>(m_result & delete_unit());
            break;
        case 5:
            m_result = static_cast<int16_t>(m_result & rename_unit());
            break;
        case 6:
            leave();
            break;
        default:  // cancelled
            break;
    }
}

void UnitListScreen::on_key(uint16_t code) {
    if (navigate(code)) return;
    switch (code) {
        case KEY_ESC:
            leave();
            break;
        case KEY_RETURN:
            open_function_menu();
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
            m_result = static_cast<int16_t>(m_result & set_up_unit());
            break;
        case KEY_DEL:
        case 'D':
        case 'd':
            m_result = static_cast<int16_t>(m_result & delete_unit());
            break;
        case 'E':
        case 'e':
            m_result = static_cast<int16_t>(m_result & edit_unit());
            break;
        case 'R':
        case 'r':
            m_result = static_cast<int16_t>(m_result & rename_unit());
            break;
        default:
            break;
    }
}

int16_t UnitListScreen::visit() const {
    UnitListScreen fresh(*this);
    return fresh.run();
}

int16_t UnitListScreen::run() {
    SavedPointer saved_pointer(m_pointer);
    open_list(kListFrame, kTitlePlate);
    m_result = -1;
    m_leaving = false;
    m_change_reported = false;

    poll_until(
        m_pointer, m_keys, [&] { return m_leaving; },
        [&](const PollEvent& ev) {
            follow_pointer(ev);
            if (ev.bits & MOUSESIGLBUTTONPUSH) open_function_menu();
            // Once the menu's EXIT has erased the preview, a right press in the same event
            // must not draw it again.
            if ((ev.bits & MOUSESIGRBUTTONPUSH) && !m_leaving) leave();
        },
        [&](uint16_t code) { on_key(code); },
        [&] {
            if (m_result == 1 && !m_change_reported) {
                m_change_reported = true;
                if (on_change) on_change();
            }
        });
    return m_result;
}

}  // namespace korv
