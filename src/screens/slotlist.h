// The list of the 1,000 unit slots that the unit list screen and the library editor's
// unit picker both show: every slot, used or empty, one row each, 16 rows from slot K,
// a cursor bar on row Y and the preview of the slot under the cursor. Previews are drawn
// in GXOR, so drawing one a second time removes it.
#pragma once

#include <cstdint>
#include <string>

#include "gfx/graph98.h"
#include "screens/listfind.h"
#include "screens/unitdraw.h"
#include "store/unitlib.h"
#include "ui/iconlib.h"
#include "ui/mousen.h"
#include "ui/paging.h"
#include "ui/submenu.h"
#include "ui/wemscren.h"

namespace korv {

// Slot SLOT is one of the 1,000 and holds a unit (its TYP is not -1). False for any
// number outside 0 to 999.
bool unit_slot_in_use(const UnitStore& units, int slot);

// The 19-character row text of slot SLOT: its number right-aligned in characters 1 to 3,
// then from character 5 the unit's name (at most 12 characters) for a slot in use, or
// the hyphens of the template "    -------------- " for an empty one.
std::string unit_slot_row_text(const UnitStore& units, int slot);

// The state and the cursor movement of a slot list. A screen derives from it and paints:
// its rows, its bar and its preview, each on its own icon entries and colours.
// K, Y, OY and YMAX are the paging cursor's: K the slot shown in row 1, Y the cursor row, OY
// the row where the bar and the preview were last drawn.
class UnitSlotList : public PagingCursor {
  public:
    static constexpr int kSlots = 1000;
    // A row past slot 999: 15 blanks.
    static inline const std::string FBLANK = std::string(15, ' ');

    int16_t SMAX = 17;  // 1 + the rows that show a slot below 1000
    int16_t PX = 0, PY = 0;
    PARTDIR DIR = PARTDIR::D;

  protected:
    UnitSlotList(Planes& planes, Pointer& pointer, IconTable& icons, FunctionMenu& function_menu,
                 PointerPlacement& placement, UnitStore& units)
        : m_planes(planes),
          m_pointer(pointer),
          m_icons(icons),
          m_function_menu(function_menu),
          m_placement(placement),
          m_units(units) {}
    ~UnitSlotList() = default;
    // A copy is a fresh visit of the same screen (see UNITSELECT).
    UnitSlotList(const UnitSlotList&) = default;
    UnitSlotList& operator=(const UnitSlotList&) = delete;

    int current_slot() const { return K + Y - 1; }
    bool in_use(int slot) const { return unit_slot_in_use(m_units, slot); }

    // Opens the list on slot 0: the state from the start, the write mode GXOR, the frame
    // FRAME and the title plate TITLE, the rows, the bar and the preview of slot 0, and
    // the pointer as a scroll device over rows 0 to SMAX, on row 1, its event cleared.
    void open_list(int FRAME, int TITLE);

    // Repaints the YMAX rows, row r on icon entry ROW0 + r: a slot below 1000 on colour
    // C, a row past slot 999 blank on the entry's own background. Sets SMAX.
    void paint_slot_rows(int ROW0, int C);

    // Moves the cursor after Y changed (by the pointer or a cursor key). Past row 1 or
    // the last row the list scrolls by one slot and the pointer is put back on that row,
    // so that further movement keeps scrolling; at slot 0 and slot 999 the cursor stops.
    void MOVECURSOL();
    // The pointer moved: its y position div 12 is the cursor row.
    void follow_pointer();
    // Cursor up (STEP -1) or down (1): the cursor moves and the pointer is put on the
    // middle of the new row, so that pointer and keys agree.
    void cursor_key(int step);

    // The jumps: slot 0 in row 1 (TOPCURSOL); slot 999 in row 16 (LASTCURSOL); a page on,
    // the cursor in the last row (ROLLUPCURSOL), nothing on slot 999; a page back, the
    // cursor in row 1 (ROLLDOWNCURSOL), nothing on slot 0. Each repaints the rows, the bar
    // and the preview and puts the pointer on the cursor row.
    void TOPCURSOL();
    void LASTCURSOL();
    void ROLLUPCURSOL();
    void ROLLDOWNCURSOL();
    // The cursor onto SLOT: on the page shown the bar and the preview move as with the
    // cursor keys; otherwise the page starts at the slot (or is the last page) and is
    // repainted as by a jump.
    void go_to_slot(int slot);
    // FIND (AGAIN: the text looked for last): the cursor onto the next slot in use whose
    // name holds the text, or onto the slot of that number; the message of a miss, the
    // cursor unchanged, when there is none.
    void find_slot(ListFinder& finder, bool again);

    Planes& m_planes;
    Pointer& m_pointer;
    IconTable& m_icons;
    FunctionMenu& m_function_menu;  // its name plates are the rows
    PointerPlacement& m_placement;
    UnitStore& m_units;  // read here; the unit list's commands change it

  private:
    // The repaint, preview, pointer and OY steps that end the jumps.
    void after_jump();

    // The screen's painting.
    virtual void paint_rows() = 0;       // all rows; sets SMAX
    virtual void paint_bar() = 0;        // row OY plain, row Y highlighted
    virtual void paint_cursor() = 0;     // the preview of row OY erased, row Y's drawn
    virtual void preview(int slot) = 0;  // draws (or, drawn again, erases) slot's preview
};

}  // namespace korv
