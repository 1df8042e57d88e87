/*
 * Passes the outcome of a history step on to the caller's flags, the title notice and an optional
 * callback.
 */
#include "screens/history_move.h"

namespace korv {

void report_history_move(bool redo, const HistoryMove& done, bool modified, int16_t& result,
                         bool& change_reported, Keyboard& keys,
                         const std::function<void(bool modified)>& on_history) {
    result = modified ? 1 : -1;
    change_reported = result == 1;
    keys.notify((redo ? "redone: " : "undone: ") + done.label);
    // An empty callback is allowed.
    if (on_history) on_history(modified);
}

}  // namespace korv
