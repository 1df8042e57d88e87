// The highlight of a menu of plates (the main menu and the function menu): painting the
// menu of the current menu table, moving the highlight with the pointer's row or a cursor
// key (wrapping at both ends), the pointer following the keys.
#pragma once

#include "ui/icon_table.h"
#include "ui/menu_tables.h"
#include "ui/pointer_placement.h"
#include "ui/poll.h"

namespace korv {

class HighlightMenu {
  public:
    struct Style {
        int highlight_colour;     // the plate of the highlighted item, when enabled
        int wrap_pointer_offset;  // the pointer's offset in the row after a wrap
    };

    HighlightMenu(IconTable& icons, MenuTables& menus, PointerPlacement& placement, Style style)
        : m_icons(icons), m_menus(menus), m_placement(placement), m_style(style) {}

    // A fresh highlight on item 1 of ITEMS items.
    void start(int items);
    int items() const { return m_items; }

    // The frame (entry items + 1), the title (entry 0) and every item, none highlighted.
    void paint_menu();  // MENUDISP
    // Item ITEM of the current table, highlighted or not.
    void paint_item(int item, bool highlighted);  // MENUDSP
    // Item FROM plain, then item TO highlighted.
    void paint_highlight(int from, int to);  // MENUBAR
    // After `row` changed: the highlight goes there, wrapping past the first and the last
    // item (the pointer then put onto the new row).
    void move_highlight();  // MOVECURSOL
    // Cursor up (STEP -1) or down (1): the highlight moves and the pointer onto its row.
    void cursor_key(int step);
    // The pointer moved (the highlight follows its row), or the wheel turned (a cursor key
    // a notch).
    void follow_pointer(const PollEvent& event);

    // What a key asks of the menu: the cursor keys move the highlight here (moved).
    enum class KeyAnswer { other, moved, choose, leave };
    KeyAnswer answer_key(uint16_t code);  // RETURN: choose; ESC and the quit key: leave

    int row = 1;      // CY: the highlighted item's row
    int bar_row = 1;  // OY: the row where the highlight was last drawn

  private:
    IconTable& m_icons;
    MenuTables& m_menus;
    PointerPlacement& m_placement;
    Style m_style;
    int m_items = 0;  // YMAX
};

}  // namespace korv
