// Menu tables: the lists of icon-table entries that make up each menu, the current table
// and the small stack of current tables that the pop-up menus use.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "ui/list_commands.h"

namespace korv {

// One entry of a menu table: entry 0 is the title plate, 1 .. n the items, n + 1 the
// frame around the menu.
struct MENUREC {
    uint8_t ICON = 0;  // icon-table entry drawn for this menu entry
    uint8_t CN = 0;    // plate colour when disabled
    uint8_t CR = 0;    // plate colour when enabled
    uint8_t EN = 0;    // 1 enabled, 0 disabled
};

using MenuTable = std::span<MENUREC>;

// The program's constant tables; MenuTables keeps working copies of them.
extern const std::array<MENUREC, 7> WEMMENU_INIT;
extern const std::array<MENUREC, 6> EDITMENU_INIT;

// The menu table of a command table: the title, one entry a row, the frame, in icon-table
// entries from PLACE's title on; every entry enabled.
template <std::size_t N>
constexpr std::array<MENUREC, N + 2> function_menu_table(const FunctionMenuPlace& place) {
    std::array<MENUREC, N + 2> table{};
    for (std::size_t i = 0; i < N + 2; ++i) {
        table[i] = MENUREC{static_cast<uint8_t>(place.title_icon + static_cast<int>(i)), 8, 1, 1};
    }
    return table;
}

// The function menus of the two editor lists, made from their command tables.
inline constexpr auto LIBMENU_INIT =
    function_menu_table<kLibraryCommands.size()>(kLibraryMenuPlace);
inline constexpr auto UNITMENU_INIT =
    function_menu_table<kUnitListCommands.size()>(kUnitListMenuPlace);

// The menu tables of the main module and the stack of current tables.
class MenuTables {
  public:
    // Working copies: put_item changes entries for the rest of the run.
    std::array<MENUREC, 7> WEMMENU = WEMMENU_INIT;
    std::array<MENUREC, 6> EDITMENU = EDITMENU_INIT;
    std::array<MENUREC, kLibraryCommands.size() + 2> LIBMENU = LIBMENU_INIT;
    std::array<MENUREC, kUnitListCommands.size() + 2> UNITMENU = UNITMENU_INIT;

    static constexpr int MENURECORDMAX = 8;
    int16_t pushed = 0;  // tables saved on the stack (MENUPUSHCTR)

    // Makes DEST the current table.
    void make_current(MenuTable dest);  // INITMENU
    // The current table.
    MenuTable current() const { return m_current; }
    // Saves the current table; a push past the capacity is refused and so is the pop
    // that matches it.
    void push_current();  // PUSHMENU
    // Restores the last saved table; nothing happens when the stack is empty.
    void pop_current();  // POPMENU
    // Copies entry CODE of the current table to DEST (all zero when CODE is outside it).
    void copy_item(int code, MENUREC& dest) const;  // GETMENU
    // Overwrites entry CODE of the current table (ignored when CODE is outside it).
    void put_item(int code, const MENUREC& dest);  // PUTMENU

  private:
    MenuTable m_current;
    std::array<MenuTable, MENURECORDMAX> m_saved{};  // MENURECORD
    int m_refused = 0;  // pushes refused at capacity, still to be matched by pops
};

// Keeps the current menu table for the rest of a scope (push_current, then pop_current at its end).
class SavedMenu {
  public:
    explicit SavedMenu(MenuTables& menus) : m_menus(menus) { m_menus.push_current(); }
    ~SavedMenu() { m_menus.pop_current(); }
    SavedMenu(const SavedMenu&) = delete;
    SavedMenu& operator=(const SavedMenu&) = delete;

  private:
    MenuTables& m_menus;
};

}  // namespace korv
