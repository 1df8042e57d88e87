// The commands of the two editor lists, one row a command: the function menu's item (its
// caption and the letters that choose it), the keys that run it from the list, the
// member function that does it and the name of its undo step. The icon rows and the menu
// table of each function menu, the lists' key maps and the undo labels are all made from
// these tables, so a command is added by adding its row (and writing its function).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "ui/icon_table.h"
#include "ui/keyboard.h"

namespace korv {

// What a command did to the data: the visit's change flag follows it.
enum class Changed : bool { no = false, yes = true };

// What the list does for a row.
enum class ListAction : uint8_t {
    jump_to_top,   // the list's own jump (its letter is one of the navigation keys)
    jump_to_last,  // the same, to the last entry
    command,       // the screen's command function
    leave,         // EXIT: the visit ends
};

// One row of an editor list's command table.
template <class Commands>
struct ListCommand {
    const char* caption;       // the menu item's caption, at most MSGMAX characters
    const char* menu_letters;  // the letters that choose the item in the open menu (0 to 2)
    char list_letter;          // the letter (either case) that runs it from the list; 0 none
    uint16_t list_key;         // another key that runs it from the list; 0 none
    ListAction action = ListAction::command;
    Changed (Commands::*run)() = nullptr;  // the command, for ListAction::command
    // The name of its undo step; empty: the history names the step by what changed.
    const char* history_label = "";
};

// Where a function menu lies: its title plate, the items below it 20 pixels apart, and
// the frame around them, in consecutive icon-table entries from the title on.
struct FunctionMenuPlace {
    int title_icon;
    int16_t left, top;  // the title plate's corner; every plate is 135 x 19 pixels
    const char* title;
};

// The library list's commands (the screen's functions; libedit/ defines them).
class LibraryCommands {
  public:
    virtual Changed insert_new_entry() = 0;   // INSCURSOL
    virtual Changed delete_entry() = 0;       // DELCURSOL
    virtual Changed append_new_entry() = 0;   // APPENDCURSOL
    virtual Changed import_error_list() = 0;  // ERRORCHECK
    virtual Changed rename_entry() = 0;       // RENAMECURSOL
    virtual Changed bind_unit() = 0;          // EXECCURSOL

  protected:
    LibraryCommands() = default;
    LibraryCommands(const LibraryCommands&) = default;
    LibraryCommands& operator=(const LibraryCommands&) = default;
    ~LibraryCommands() = default;
};

// The unit list's commands (unitedit/ defines them).
class UnitListCommands {
  public:
    virtual Changed edit_unit() = 0;    // EDITUNIT
    virtual Changed set_up_unit() = 0;  // ADDUNIT
    virtual Changed delete_unit() = 0;  // DELUNIT
    virtual Changed rename_unit() = 0;  // RENAMEUNIT

  protected:
    UnitListCommands() = default;
    UnitListCommands(const UnitListCommands&) = default;
    UnitListCommands& operator=(const UnitListCommands&) = default;
    ~UnitListCommands() = default;
};

using LibraryCommand = ListCommand<LibraryCommands>;
using UnitListCommand = ListCommand<UnitListCommands>;

inline constexpr FunctionMenuPlace kLibraryMenuPlace{20, 158, 60, " FUNCTION     "};
inline constexpr auto kLibraryCommands = std::to_array<LibraryCommand>({
    {"JUMP  TOP   #T", "Tt", 'T', 0, ListAction::jump_to_top},
    {"JUMP  LAST  #L", "Ll", 'L', 0, ListAction::jump_to_last},
    {"INSERT      #I", "Ii", 'I', KEY_INS, ListAction::command, &LibraryCommands::insert_new_entry,
     "INSERT"},
    {"DELETE      #D", "Dd", 'D', KEY_DEL, ListAction::command, &LibraryCommands::delete_entry,
     "DELETE"},
    {"APPEND      #A", "Aa", 'A', 0, ListAction::command, &LibraryCommands::append_new_entry,
     "APPEND"},
    {"ERROR ADD   #E", "Ee", 'E', 0, ListAction::command, &LibraryCommands::import_error_list,
     "ERROR ADD"},
    // The open menu takes only the capital R; the list takes both.
    {"RENAME      #R", "R", 'R', 0, ListAction::command, &LibraryCommands::rename_entry, "RENAME"},
    {"SELECT UNIT #U", "Uu", 'U', 0, ListAction::command, &LibraryCommands::bind_unit,
     "SELECT UNIT"},
    {"==== EXIT ====", "", 0, KEY_ESC, ListAction::leave},
});

inline constexpr FunctionMenuPlace kUnitListMenuPlace{140, 158, 80, "== FUNCTION =="};
inline constexpr auto kUnitListCommands = std::to_array<UnitListCommand>({
    {"JUMP TOP    #T", "Tt", 'T', 0, ListAction::jump_to_top},
    {"JUMP LAST   #L", "Ll", 'L', 0, ListAction::jump_to_last},
    {"EDIT        #E", "Ee", 'E', 0, ListAction::command, &UnitListCommands::edit_unit},
    {"SETUP       #S", "Ss", 'S', KEY_INS, ListAction::command, &UnitListCommands::set_up_unit},
    {"DELETE      #D", "Dd", 'D', KEY_DEL, ListAction::command, &UnitListCommands::delete_unit},
    {"RENAME      #R", "Rr", 'R', 0, ListAction::command, &UnitListCommands::rename_unit},
    {"==== EXIT ====", "", 0, KEY_ESC, ListAction::leave},
});

// The icon-table entries of a command table's function menu (the title, the items and the
// frame), written into TABLE from PLACE's title on.
template <class Commands, std::size_t N>
void put_function_menu_icons(std::array<ICONREC, ICONMAX>& table, const FunctionMenuPlace& place,
                             const std::array<ListCommand<Commands>, N>& commands) {
    constexpr int kWidth = 134, kHeight = 18, kPitch = 20, kMargin = 8;
    auto plate = [&](std::size_t k, const char* caption) -> ICONREC& {
        ICONREC& r = table[static_cast<std::size_t>(place.title_icon) + k];
        r = ICONREC{};
        r.TX = place.left;
        r.TY = static_cast<int16_t>(place.top + kPitch * static_cast<int>(k));
        r.EX = static_cast<int16_t>(r.TX + kWidth);
        r.EY = static_cast<int16_t>(r.TY + kHeight);
        r.USE = ICONUSE;
        r.PRC = 2;
        r.RCL = 4;
        r.FCL = 15;
        r.MSG = caption;
        return r;
    };
    ICONREC& title = plate(0, place.title);
    title.OPT3 = static_cast<uint8_t>(N);  // the item count
    title.BCL = 9;
    for (std::size_t k = 1; k <= N; ++k) {
        const ListCommand<Commands>& c = commands[k - 1];
        ICONREC& item = plate(k, c.caption);
        // The letters that choose the item.
        if (c.menu_letters[0] != 0) {
            item.OPT2 = static_cast<uint8_t>(c.menu_letters[0]);
            item.OPT3 = static_cast<uint8_t>(c.menu_letters[1]);
        }
        item.BCL = c.action == ListAction::leave ? 6 : 8;
    }
    ICONREC& frame = table[static_cast<std::size_t>(place.title_icon) + N + 1];
    frame = ICONREC{};
    frame.TX = static_cast<int16_t>(place.left - kMargin);
    frame.TY = static_cast<int16_t>(place.top - kMargin);
    frame.EX = static_cast<int16_t>(place.left + kWidth + kMargin);
    frame.EY = static_cast<int16_t>(place.top + kPitch * static_cast<int>(N) + kHeight + kMargin);
    frame.USE = ICONUSE;
    frame.PRC = 6;
    frame.OPT1 = 6;  // the outlines
    frame.FCL = 9;
}

// The menu item a key of the list runs (its row in COMMANDS), or -1 when it runs none. The
// jumps' letters are navigation keys of every list, answered before this is asked.
template <class Commands, std::size_t N>
constexpr int command_for_key(const std::array<ListCommand<Commands>, N>& commands, uint16_t code) {
    for (std::size_t i = 0; i < N; ++i) {
        const ListCommand<Commands>& c = commands[i];
        if (c.action == ListAction::jump_to_top || c.action == ListAction::jump_to_last) continue;
        const bool letter =
            c.list_letter != 0 && (code == static_cast<uint8_t>(c.list_letter) ||
                                   code == static_cast<uint8_t>(c.list_letter | 0x20));
        if (letter || (c.list_key != 0 && code == c.list_key)) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace korv
