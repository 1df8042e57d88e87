// The unit picker: a list of the 1000 unit slots over the right-hand part of the library
// screen, with the pattern of the slot under the cursor drawn as a preview. Only a slot
// in use can be chosen. One picker is made per call.
#pragma once

#include <cstdint>
#include <string>

#include "screens/list_finder.h"
#include "screens/screen_kit.h"
#include "screens/unit_drawing.h"
#include "screens/unit_slot_list.h"
#include "ui/keyboard.h"

namespace korv {

constexpr int kPickerFrame = icon::PICKER_FRAME;
constexpr int kPickerTitle = icon::PICKER_TITLE;  // row r is entry kPickerTitle + r
constexpr int kPickerBarColour = 9;

// The unit picker of the library editor.
class UnitPicker : private UnitSlotList {
  public:
    // A picker without FIND (F and F3 do nothing).
    UnitPicker(const ScreenKit& kit, UnitStore& units) : UnitPicker(kit, units, nullptr) {}
    // A picker with FIND through the kit's finder, as the library editor makes one.
    static UnitPicker with_find(const ScreenKit& kit, UnitStore& units) {
        return UnitPicker(kit, units, &kit.finder);
    }

    // The chosen slot (always one in use), or -1 when the operator left without a choice.
    // The caller's write mode and pointer set-up are kept; the picker's rectangle is left
    // cleared to colour 0.
    int16_t pick();  // PARTSELECT

  private:
    UnitPicker(const ScreenKit& kit, UnitStore& units, ListFinder* finder)
        : UnitSlotList(kit.planes, kit.pointer, kit.icons, kit.function_menu, kit.placement, units,
                       finder, false),
          m_keys(kit.keys),
          m_drawing(kit.drawing) {}
    void paint_row(int row_number, int colour);  // PARTBARSUB
    void choose();  // EXECCURSOL: the slot under the bar, when it is in use
    void leave();   // ESCCURSOL: no choice
    // Draws (or, drawn again, erases) the pattern of SLOT when it is in use.
    void preview(int slot) override;
    // The rows on the entries' own background, colour 1.
    void paint_rows() override;  // PARTLIST
    void paint_bar() override;   // PARTBAR
    void on_key(uint16_t code);

    Keyboard& m_keys;
    UnitDrawing& m_drawing;
    bool m_leaving = false;
    int16_t m_result = -1;
};

}  // namespace korv
