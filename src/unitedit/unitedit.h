// The unit editor: the list of the 1,000 unit slots with a preview of the unit under the
// cursor, and its commands (edit, set up, delete, rename).
#pragma once

#include <cstdint>

namespace korv {

struct System;

class UnitEditor {
  public:
    explicit UnitEditor(System& sys) : m_sys(sys) {}

    // The unit list screen: runs until the operator leaves; -1 when nothing was changed,
    // 1 when a unit name or a unit record was changed.
    int16_t UNITSELECT();

  private:
    System& m_sys;
};

}  // namespace korv
