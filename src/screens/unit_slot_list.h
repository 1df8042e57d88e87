// The list of the 1,000 unit slots that the unit list screen and the library editor's
// unit picker both show: every slot, used or empty, one row each, 16 rows, a cursor bar
// and the preview of the slot under the cursor. Previews are drawn
// in GXOR, so drawing one a second time removes it.
#pragma once

#include <cstdint>
#include <string>

#include "gfx/planes.h"
#include "screens/list_finder.h"
#include "screens/unit_drawing.h"
#include "store/unit_store.h"
#include "ui/function_menu.h"
#include "ui/icon_table.h"
#include "ui/paged_list.h"
#include "ui/pointer.h"
#include "ui/pointer_placement.h"

namespace korv {

// The 19-character row text of slot SLOT: its number right-aligned in characters 1 to 3,
// then from character 5 the unit's name (at most 12 characters) for a slot in use, or
// the hyphens of the template "    -------------- " for an empty one.
std::string unit_slot_row_text(const UnitStore& units, int slot);

// The slot list as a paged list: a screen derives from it and paints its rows, its bar and
// its preview, each on its own icon entries and colours. Row r shows slot first_entry + r - 1.
class UnitSlotList : public PagedList {
  public:
    static constexpr int kSlots = 1000;
    // A row past slot 999: 15 blanks.
    static inline const std::string kRowPastLastSlot = std::string(15, ' ');

    PreviewPlace preview_place;

  protected:
    // FINDER answers F and F3 (none: the find keys are ignored).
    UnitSlotList(Planes& planes, Pointer& pointer, IconTable& icons, FunctionMenu& function_menu,
                 PointerPlacement& placement, UnitStore& units, ListFinder* finder,
                 bool jump_letters)
        : PagedList(pointer, Layout{12, 5, jump_letters}),
          m_planes(planes),
          m_icons(icons),
          m_function_menu(function_menu),
          m_placement(placement),
          m_units(units),
          m_finder(finder) {}
    ~UnitSlotList() = default;
    // A copy is a fresh visit of the same screen (see UnitListScreen::visit).
    UnitSlotList(const UnitSlotList&) = default;
    UnitSlotList& operator=(const UnitSlotList&) = delete;

    int current_slot() const { return entry_under_cursor(); }
    bool in_use(int slot) const { return m_units.slot_in_use(slot); }

    // Opens the list on slot 0: the state from the start, the write mode GXOR, the frame
    // FRAME and the title plate TITLE, the rows, the bar and the preview of slot 0, and
    // the pointer as a scroll device over rows 0 to 17, on row 1, its event cleared.
    void open_list(int frame, int title);

    // Repaints the page_rows rows, row r on icon entry first_row_icon + r: a slot below
    // 1000 on colour COLOUR, a row past slot 999 blank on the entry's own background.
    void paint_slot_rows(int first_row_icon, int colour);

    Planes& m_planes;
    IconTable& m_icons;
    FunctionMenu& m_function_menu;  // its name plates are the rows
    PointerPlacement& m_placement;
    UnitStore& m_units;  // read here; the unit list's commands change it

  private:
    // FIND (AGAIN: the text looked for last): the cursor onto the next slot in use whose
    // name holds the text, or onto the slot of that number; the message of a miss, the
    // cursor unchanged, when there is none.
    void find(bool again) override;

    int entry_count() const override { return kSlots; }
    int rows_shown() const override { return m_rows_shown; }

    ListFinder* m_finder;
    int m_rows_shown = 16;  // the rows that show a slot below 1000
};

}  // namespace korv
