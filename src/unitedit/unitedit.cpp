#include "unitedit/unitedit.h"

namespace korv {

int16_t UnitEditor::UNITSELECT() {
    // The screen's state lives for one visit only: the next visit starts at slot 0.
    UnitListScreen screen(m_planes, m_pointer, m_keys, m_icons, m_function_menu, m_placement,
                          m_menus, m_frames, m_title, m_drawing, m_pins, m_units, m_work);
    return screen.run();
}

}  // namespace korv
