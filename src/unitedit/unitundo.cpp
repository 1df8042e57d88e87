// Undo and redo in the unit list: the steps are the unit history's (store/history.h); the
// list puts its cursor onto the slot a step changed and draws itself again. The pin editor
// keeps the steps of its run apart (one a pin put down); the run as a whole is one step here.
#include "screens/history_move.h"
#include "unitedit/unitlist.h"

namespace korv {

void UnitListScreen::record_step() {
    // Whether Ctrl+Z or Ctrl+Y moved the pins in a run of the pin editor that just ended.
    const bool pins_moved_back = m_pins.take_history_moved();
    if (history == nullptr) return;
    history->record();
    // Its moves may all have been taken back, the unit stored as it was: then, as after an
    // undo in the list, the visit counts as a change only while the units differ from what
    // was loaded or last saved.
    if (pins_moved_back)
        follow_history(history->modified(), m_result, m_change_reported, on_history);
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
