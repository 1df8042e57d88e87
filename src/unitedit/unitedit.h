// The unit editor: the list of the 1,000 unit slots with a preview of the unit under the
// cursor, and its commands (edit, set up, delete, rename).
#pragma once

#include <cstdint>

#include "unitedit/unitlist.h"

namespace korv {

// The unit editor behind "EDIT  UNIT    ": each visit runs a UnitListScreen of its own.
class UnitEditor {
  public:
    UnitEditor(Planes& planes, Pointer& pointer, Keyboard& keys, IconTable& icons,
               FunctionMenu& function_menu, PointerPlacement& placement, MenuTables& menus,
               Frames& frames, TitleBand& title, UnitDrawing& drawing, PinEditor& pins,
               UnitStore& units, WorkScreen& work)
        : m_planes(planes),
          m_pointer(pointer),
          m_keys(keys),
          m_icons(icons),
          m_function_menu(function_menu),
          m_placement(placement),
          m_menus(menus),
          m_frames(frames),
          m_title(title),
          m_drawing(drawing),
          m_pins(pins),
          m_units(units),
          m_work(work) {}

    // The unit list screen: runs until the operator leaves; -1 when nothing was changed,
    // 1 when a unit name or a unit record was changed.
    int16_t UNITSELECT();

  private:
    Planes& m_planes;
    Pointer& m_pointer;
    Keyboard& m_keys;
    IconTable& m_icons;
    FunctionMenu& m_function_menu;
    PointerPlacement& m_placement;
    MenuTables& m_menus;
    Frames& m_frames;
    TitleBand& m_title;
    UnitDrawing& m_drawing;
    PinEditor& m_pins;
    UnitStore& m_units;
    WorkScreen& m_work;
};

}  // namespace korv
