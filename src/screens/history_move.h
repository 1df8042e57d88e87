// What both editors do after an undo or a redo moved their history.
#pragma once

#include <cstdint>
#include <functional>

#include "store/history.h"
#include "ui/keylib.h"

namespace korv {

// After DONE (an undo, or a redo when REDO): the visit's change flag RESULT follows the
// history (back where the data were loaded or last saved, nothing is left to save, so it is
// -1 again), the title says for a few seconds what was undone or redone, and ON_HISTORY hears
// whether the data still differ from what was loaded (MODIFIED).
// After the history moved (an undo or a redo, here or in a run of the pin editor): RESULT
// follows it as above and ON_HISTORY hears MODIFIED.
void follow_history(bool modified, int16_t& result, bool& change_reported,
                    const std::function<void(bool modified)>& on_history);

void report_history_move(bool redo, const HistoryMove& done, bool modified, int16_t& result,
                         bool& change_reported, Keyboard& keys,
                         const std::function<void(bool modified)>& on_history);

}  // namespace korv
