// The pop-up function menu of the list screens, and the name cell of a list row.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "gfx/font.h"
#include "gfx/planes.h"
#include "ui/highlight_menu.h"
#include "ui/icon_table.h"
#include "ui/keyboard.h"
#include "ui/menu_tables.h"
#include "ui/pointer.h"
#include "ui/pointer_placement.h"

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
          m_placement(placement),
          m_highlight(icons, menus, placement, {GLMAGENTA, 5}) {}

    // Shows MENU over the screen; the chosen choice's number minus 1, or -1 when cancelled.
    // The screen, the pointer set-up and the current menu table are restored on return.
    int16_t choose(MenuTable menu);  // SUBSELECT
    // One name cell: entry CODE filled with COLOUR (-1: its BCL), NAME at (TX + 8, centred).
    void draw_name_plate(int code, int colour,
                         const std::string& name);  // DISPPARTPLATE, DISPFILEPLATE

  private:
    // The item (its number minus 1) whose letter CODE is; none for other keys.
    std::optional<int16_t> item_of_letter(uint16_t code) const;  // SEARCHMENU
    int icon_of(int item) const;

    Planes& m_planes;
    Font& m_font;
    Pointer& m_pointer;
    Keyboard& m_keys;
    IconTable& m_icons;
    MenuTables& m_menus;
    PointerPlacement& m_placement;
    HighlightMenu m_highlight;  // YMAX, CY, OY
    int16_t m_result = -1;      // EXT
    bool m_leaving = false;     // ESCAPE
};

}  // namespace korv
