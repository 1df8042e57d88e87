#include "libedit/unit_picker.h"

#include "ui/poll.h"

namespace korv {

void UnitPicker::preview(int slot) {
    if (in_use(slot)) {
        m_drawing.draw_unit(preview_place.x, preview_place.y, preview_place.direction, slot, 4);
    }
}

int16_t UnitPicker::pick() {
    SavedPointer saved_pointer(m_pointer);
    SavedMode saved_mode(m_planes);  // the caller's write mode comes back on return
    open_list(kPickerFrame, kPickerTitle);
    m_leaving = false;
    m_result = -1;

    poll_list(
        m_keys, m_leaving,
        [&](const PollEvent& ev) {
            // A choice erases the preview; a right press in the same event must not draw it
            // again.
            if (!m_leaving && (ev.bits & MOUSESIGLBUTTONPUSH)) choose();
            if (!m_leaving && (ev.bits & MOUSESIGRBUTTONPUSH)) leave();
        },
        [&](uint16_t code) { on_key(code); });

    m_icons.erase_frame(kPickerFrame, 0);
    return m_result;
}

void UnitPicker::on_key(uint16_t code) {
    // The cursor keys, the jumps and the pages as in the unit list (not its command
    // letters), and FIND.
    if (navigate(code)) return;
    if (code == KEY_RETURN) choose();
    if (code == KEY_ESC) leave();
}

void UnitPicker::paint_rows() {
    paint_slot_rows(kPickerTitle, -1);
}

void UnitPicker::paint_row(int row_number, int colour) {
    m_function_menu.draw_name_plate(kPickerTitle + row_number, colour,
                                    unit_slot_row_text(m_units, first_entry + row_number - 1));
}

void UnitPicker::paint_bar() {
    paint_row(bar_row, -1);
    paint_row(row, kPickerBarColour);
}

void UnitPicker::choose() {
    const int slot = entry_under_bar();
    if (!in_use(slot)) return;  // an empty slot cannot be chosen
    preview(slot);
    m_result = static_cast<int16_t>(slot);
    m_leaving = true;
}

void UnitPicker::leave() {
    preview(entry_under_bar());
    m_result = -1;
    m_leaving = true;
}

}  // namespace korv
