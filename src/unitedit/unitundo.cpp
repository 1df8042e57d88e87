// Undo and redo in the unit list: the steps are the unit history's (store/history.h); the
// list puts its cursor onto the slot a step changed and draws itself again.
#include "screens/history_move.h"
#include "unitedit/unitlist.h"

namespace korv {

void UnitListScreen::record_step() {
    if (history != nullptr) history->record();
}

void UnitListScreen::undo_step(bool redo) {
    if (history == nullptr) return;
    // The preview goes first, while the unit it shows is still the one drawn.
    preview(entry_under_bar());
    const HistoryMove done = redo ? history->redo() : history->undo();
    if (!done.done) {
        preview(entry_under_bar());
        m_keys.notify(redo ? "nothing to redo" : "nothing to undo");
        return;
    }
    if (done.target >= 0) go_to(done.target, kSlots);
    finish_jump();
    m_title.draw();
    report_history_move(redo, done, history->modified(), m_result, m_change_reported, m_keys,
                        on_history);
}

}  // namespace korv
