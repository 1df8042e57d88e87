#include "unitedit/unitedit.h"

#include "shell/system.h"
#include "unitedit/unitlist.h"

namespace korv {

int16_t UnitEditor::UNITSELECT() {
    // The screen's state lives for one visit only: the next visit starts at slot 0.
    UnitListScreen screen(m_sys);
    return screen.run();
}

}  // namespace korv
