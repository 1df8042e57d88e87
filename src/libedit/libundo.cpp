// Undo and redo in the library list: the steps are the library history's (store/history.h);
// the screen puts its cursor onto what a step changed and draws itself again.
#include <algorithm>

#include "libedit/libscreen.h"
#include "screens/history_move.h"

namespace korv {

namespace {
// The commands of the function menu by item, as the history names their steps; the jumps
// and EXIT change nothing.
const char* command_name(int item) {
    switch (item) {
        case 2:
            return "INSERT";
        case 3:
            return "DELETE";
        case 4:
            return "APPEND";
        case 5:
            return "ERROR ADD";
        case 6:
            return "RENAME";
        case 7:
            return "SELECT UNIT";
        default:
            return "";
    }
}
}  // namespace

void LibraryScreen::record_step(int item) {
    if (history == nullptr) return;
    history->record(command_name(item));
}

void LibraryScreen::undo_step(bool redo) {
    if (history == nullptr) return;
    // The preview goes first, while the entry it shows is still the one drawn.
    preview(entry_under_bar());
    const HistoryMove done = redo ? history->redo() : history->undo();
    if (!done.done) {
        preview(entry_under_bar());
        m_keys.notify(redo ? "nothing to redo" : "nothing to undo");
        return;
    }
    if (empty()) {
        top();
    } else {
        const int n = std::clamp(done.target, static_cast<int>(SYSTEMSYM),
                                 static_cast<int>(m_library.next_entry()) - 1);
        go_to(n - SYSTEMSYM, entry_count());
    }
    finish_jump();
    m_title.draw();
    report_history_move(redo, done, history->modified(), m_result, m_change_reported, m_keys,
                        on_history);
}

}  // namespace korv
