/*
 * Brings a visit's change flag back in line with the history after an undo or redo, once the
 * step's label has been announced.
 */
#include "screens/history_move.h"

namespace korv {

void follow_history(bool modified, int16_t& result, bool& change_reported,
                    const std::function<void(bool modified)>& on_history) {
    result = modified ? 1 : -1;
    // Cleared when the flag is -1, so the next change counts as unreported.
    change_reported = result == 1;
    if (on_history) on_history(modified);
}

void report_history_move(bool redo, const HistoryMove& done, bool modified, int16_t& result,
                         bool& change_reported, Keyboard& keys,
                         const std::function<void(bool modified)>& on_history) {
    keys.notify((redo ? "redone: " : "undone: ") + done.label);
    follow_history(modified, result, change_reported, on_history);
}

}  // namespace korv
