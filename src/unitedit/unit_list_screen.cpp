#include "unitedit/unit_list_screen.h"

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

Changed UnitListScreen::visit() const {
    UnitListScreen fresh(*this);
    return fresh.run();
}

Changed UnitListScreen::run() {
    SavedPointer saved_pointer(m_pointer);
    open_list(kListFrame, kTitlePlate);
    begin_visit();

    poll_visit([&](const PollEvent& ev) {
        if (ev.bits & MOUSESIGLBUTTONPUSH) open_function_menu();
        // Once the menu's EXIT has erased the preview, a right press in the same event must
        // not draw it again.
        if ((ev.bits & MOUSESIGRBUTTONPUSH) && !m_leaving) leave();
    });
    return visit_result();
}

// After an undo or a redo the cursor goes onto the slot the step changed.
void UnitListScreen::place_after_undo(const HistoryMove& done) {
    if (done.target >= 0) go_to(done.target, kSlots);
}

}  // namespace korv
