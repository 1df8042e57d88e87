// The pop-up function menu of the list screens, and the name cell of a list row.
#pragma once

#include <cstdint>
#include <string>

#include "gfx/font.h"
#include "gfx/graph98.h"
#include "ui/iconlib.h"
#include "ui/keylib.h"
#include "ui/menutable.h"
#include "ui/mousen.h"
#include "ui/wemscren.h"

namespace korv {

// SUBMENU: the pop-up function menu, and the name plates of the list rows.
class FunctionMenu {
  public:
    FunctionMenu(Planes& planes, Font& font, Pointer& pointer, Keyboard& keys, IconTable& icons,
                 MenuTables& menus, PointerPlacement& placement)
        : m_planes(planes),
          m_font(font),
          m_pointer(pointer),
          m_keys(keys),
          m_icons(icons),
          m_menus(menus),
          m_placement(placement) {}

    // Shows the menu MENUADRS over the screen; the chosen choice's number minus 1, or -1
    // when cancelled. The screen, the pointer set-up and the current menu table are
    // restored on return.
    int16_t choose(MenuTable menuadrs);  // SUBSELECT
    // One name cell: entry CODE filled with C (-1: its BCL), FNAME at (TX + 8, centred).
    void draw_name_plate(int code, int c, const std::string& fname);  // DISPPARTPLATE

  private:
    void paint_menu();                   // MENUDISP
    void paint_item(int t, int sw);      // MENUDSP
    void paint_highlight(int t, int l);  // MENUBAR
    void move_highlight();               // MOVECURSOL
    // Cursor up (STEP -1) or down (1): the highlight moves, the pointer onto its row.
    void cursor_key(int step);
    bool find_item_key(uint16_t cw, int16_t& ext_);  // SEARCHMENU
    int icon_of(int t) const;

    Planes& m_planes;
    Font& m_font;
    Pointer& m_pointer;
    Keyboard& m_keys;
    IconTable& m_icons;
    MenuTables& m_menus;
    PointerPlacement& m_placement;
    int m_item_count = 0;    // YMAX: number of choices
    int m_row = 1;           // CY: the highlighted item's row
    int m_bar_row = 1;       // OY: the row where the highlight was last drawn
    int16_t m_result = -1;   // EXT
    bool m_leaving = false;  // ESCAPE
};

}  // namespace korv
