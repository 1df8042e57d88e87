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
    m_drawing.draw_unit(preview_place.x, preview_place.y, preview_place.direction, slot,
                        kPreviewColour);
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
    run_function(m_function_menu.choose(m_menus.UNITMENU));
}

void UnitListScreen::run_function(int item) {
    // The items after the two jumps, in menu order; then EXIT.
    static constexpr int16_t (UnitListScreen::*const kCommands[])() = {
        &UnitListScreen::edit_unit, &UnitListScreen::set_up_unit, &UnitListScreen::delete_unit,
        &UnitListScreen::rename_unit};
    run_menu_item(item, *this, kCommands, m_result, [&] { leave(); });
    record_step();
}

void UnitListScreen::on_key(uint16_t code) {
    if (code == KEY_CTRL_S) {
        if (on_save) on_save();
        return;
    }
    // The keys of the menu's functions: E edit, S (INS) set up, D (DEL) delete, R rename,
    // ESC as EXIT.
    static constexpr CommandKey kCommandKeys[] = {
        {'E', 2}, {'e', 2}, {KEY_INS, 3}, {'S', 3}, {'s', 3},     {KEY_DEL, 4},
        {'D', 4}, {'d', 4}, {'R', 5},     {'r', 5}, {KEY_ESC, 6},
    };
    answer_editor_key(
        code, kCommandKeys, [&](bool redo) { undo_step(redo); }, [&] { open_function_menu(); },
        [&](int item) { run_function(item); });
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
    if (history != nullptr) history->sync();

    poll_list(
        m_keys, m_leaving,
        [&](const PollEvent& ev) {
            if (ev.bits & MOUSESIGLBUTTONPUSH) open_function_menu();
            // Once the menu's EXIT has erased the preview, a right press in the same event
            // must not draw it again.
            if ((ev.bits & MOUSESIGRBUTTONPUSH) && !m_leaving) leave();
        },
        [&](uint16_t code) { on_key(code); },
        [&] { report_change_once(m_result, m_change_reported, on_change); });
    return m_result;
}

}  // namespace korv
