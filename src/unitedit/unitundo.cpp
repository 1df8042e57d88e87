// Undo and redo in the unit list: the steps are the unit history's (store/history.h); the
// list puts its cursor onto the slot a step changed and draws itself again.
#include "unitedit/unitlist.h"

namespace korv {

void UnitListScreen::record_step() {
    if (history != nullptr) history->record();
}

void UnitListScreen::undo_step(bool redo) {
    if (history == nullptr) return;
    // The preview goes first, while the unit it shows is still the one drawn.
    preview(K + OY - 1);
    const HistoryMove done = redo ? history->redo() : history->undo();
    if (!done.done) {
        preview(K + OY - 1);
        m_keys.notify(redo ? "nothing to redo" : "nothing to undo");
        return;
    }
    if (done.target >= 0) go_to(done.target, kSlots);
    paint_rows();
    UNITBAR();
    preview(current_slot());
    m_placement.SETMOUSESTEP(0, Y, 4);
    OY = Y;
    m_title.STATBOX();
    // The visit's change flag follows the history: back where the units were loaded (or
    // saved), nothing is left to save.
    EXT = history->modified() ? 1 : -1;
    m_change_reported = EXT == 1;
    m_keys.notify((redo ? "redone: " : "undone: ") + done.label);
    if (on_history) on_history(history->modified());
}

}  // namespace korv
