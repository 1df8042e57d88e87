// The unit picker: a list of the 1000 unit slots over the right-hand part of the library
// screen, with the pattern of the slot under the cursor drawn as a preview. Only a slot
// in use can be chosen. One picker is made per call.
#pragma once

#include <cstdint>
#include <string>

#include "screens/listfind.h"
#include "screens/slotlist.h"
#include "screens/unitdraw.h"
#include "ui/keylib.h"

namespace korv {

constexpr int PICKFRAME = icon::PICKER_FRAME;
constexpr int PICKTITLE = icon::PICKER_TITLE;
constexpr int PICKROW0 = icon::PICKER_TITLE;  // row r is entry PICKROW0 + r
constexpr int PICKBARCOLOR = 9;

// The unit picker of the library editor (PARTSELECT).
class UnitPicker : private UnitSlotList {
  public:
    UnitPicker(Planes& planes, Pointer& pointer, Keyboard& keys, IconTable& icons,
               FunctionMenu& function_menu, PointerPlacement& placement, UnitStore& units,
               UnitDrawing& drawing)
        : UnitSlotList(planes, pointer, icons, function_menu, placement, units),
          m_keys(keys),
          m_drawing(drawing) {}
    // A picker with FIND (F and F3) through FINDER, as the library editor makes one.
    UnitPicker(Planes& planes, Pointer& pointer, Keyboard& keys, IconTable& icons,
               FunctionMenu& function_menu, PointerPlacement& placement, UnitStore& units,
               UnitDrawing& drawing, ListFinder& finder)
        : UnitPicker(planes, pointer, keys, icons, function_menu, placement, units, drawing) {
        m_finder = &finder;
    }

    // The chosen slot (always one in use), or -1 when the operator left without a choice.
    // The caller's write mode and pointer set-up are kept; the picker's rectangle is left
    // cleared to colour 0.
    int16_t PARTSELECT();

  private:
    void PARTLIST();
    void PARTBARSUB(int N, int C);
    void PARTBAR();
    void PARTCURSOR();
    void EXECCURSOL();
    void ESCCURSOL();
    // Draws (or, drawn again, erases) the pattern of slot s when it is in use.
    void preview(int slot) override;
    // The slot list's painting is the picker's: its rows, bar and preview move.
    void paint_rows() override { PARTLIST(); }
    void paint_bar() override { PARTBAR(); }
    void paint_cursor() override { PARTCURSOR(); }

    Keyboard& m_keys;
    UnitDrawing& m_drawing;
    ListFinder* m_finder = nullptr;  // none: the find keys are ignored
    bool ESCAPE = false;
    int16_t m_result = -1;
};

}  // namespace korv
