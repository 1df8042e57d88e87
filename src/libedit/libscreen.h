// One visit of the library editor screen: its state and the operations that share it.
// The list shows the entries from SYSTEMSYM (50) on: row r (1 to 16) shows entry
// first_entry + r + 49. The screen draws in GXOR, so drawing a preview a second time
// removes it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "gfx/graph98.h"
#include "screens/listfind.h"
#include "screens/titleband.h"
#include "screens/unitdraw.h"
#include "store/comlib.h"
#include "store/history.h"
#include "store/symbol.h"
#include "store/unitlib.h"
#include "store/wemtoken.h"
#include "ui/filesel.h"
#include "ui/frames.h"
#include "ui/iconlib.h"
#include "ui/keylib.h"
#include "ui/menutable.h"
#include "ui/mousen.h"
#include "ui/paged_list.h"
#include "ui/submenu.h"
#include "ui/wemscren.h"

namespace korv {

// The notice when APPEND or INSERT finds no unit to bind the new entry to.
inline constexpr const char* kNoUnitNotice =
    "no unit to choose yet: set one up first in EDIT UNIT (SETUP, key S), then APPEND or "
    "INSERT the part here";

// Icon-table entries of the screen.
constexpr int kLibraryFrame = icon::LIBRARY_FRAME;
constexpr int kLibraryTitle = icon::LIBRARY_TITLE;  // row r is entry kLibraryTitle + r
constexpr int kLibraryRowLength = 35;               // characters of a row text
constexpr int kLibraryRowColour = 8;                // background of a plain row
constexpr int kLibraryBarColour = 4;                // background of the cursor row

// Message texts of the screen and its commands.
inline constexpr const char* MSG_SYMBOL_OVER = "ERROR SYMBOL OVER..  ENTER ANYKEY";
inline constexpr const char* MSG_ENTER_NAME = "ENTER LIBRARY NAME : ";
inline constexpr const char* MSG_SYMBOL_NUMBER = "ERROR SYMBOL.. ENTER ANYKEY";
inline constexpr const char* MSG_REDEFINITION = "ERROR REDEFINITION NAME... ENTER ANYKEY";
inline constexpr const char* MSG_DELETE_OK = "DELETE LIBRARY OK? [Y] or [N]";
inline constexpr const char* MSG_FILE_NOT_FOUND = "ERROR FILE NOT FOUND..  ENTER ANY KEY";

// The row text of a library entry: displayed number right-aligned in characters 1 to 3
// (1 to 4 from 1000 on), the name from character 5, the unit's name from character 21
// when the entry is bound to a slot in use.
std::string library_row_text(const UnitStore& units, int n, const SYMREC& r);

// The library editor: the library list and its commands.
class LibraryScreen : private PagedList {
  public:
    LibraryScreen(Planes& planes, Pointer& pointer, Keyboard& keys, IconTable& icons,
                  FunctionMenu& function_menu, PointerPlacement& placement, MenuTables& menus,
                  Frames& frames, FileSelector& file_selector, TitleBand& title,
                  UnitDrawing& drawing, Library& library, UnitStore& units, TokenReader& tokens,
                  const SystemFile& system_file, ListFinder& finder)
        : PagedList(pointer, Layout{12, 4, true}),
          m_planes(planes),
          m_keys(keys),
          m_icons(icons),
          m_function_menu(function_menu),
          m_placement(placement),
          m_menus(menus),
          m_frames(frames),
          m_file_selector(file_selector),
          m_title(title),
          m_drawing(drawing),
          m_library(library),
          m_units(units),
          m_tokens(tokens),
          m_system_file(system_file),
          m_finder(finder) {}

    // The screen behind "EDIT  LIBRARY ": runs one visit on a fresh copy of this screen
    // (its state from the start, its collaborators the same); 1 when a command changed the
    // library during the visit, -1 otherwise.
    int16_t visit() const;  // LIBRARYSELECT

    // Runs the visit; 1 when something was changed, else -1.
    int16_t run();

    // Called once in a visit, as soon as a command has changed the library, so that the
    // window's title can say so before the operator leaves.
    std::function<void()> on_change;
    // Ctrl+S: the changed files are written now, as the exit's YES writes them. Set by the
    // composition root; none: the key does nothing.
    std::function<void()> on_save;

    // The library's edit history, the same for every visit (undo reaches back across
    // visits); none: Ctrl+Z and Ctrl+Y do nothing. Set by the composition root.
    LibraryHistory* history = nullptr;
    // Called after an undo or a redo: whether the library still differs from what was
    // loaded or last saved.
    std::function<void(bool modified)> on_history;

    // --- the list (libscreen.cpp) --------------------------------------------------------
    // SELECT UNIT: binds a unit chosen in the picker to the entry under the cursor.
    int16_t bind_unit();  // EXECCURSOL
    // The unit picker (partselect.cpp): a slot in use, or -1.
    int16_t pick_unit();  // PARTSELECT

    // --- commands (libcommands.cpp) --------------------------------------------------------
    int16_t insert_new_entry();  // INSCURSOL
    int16_t append_new_entry();  // APPENDCURSOL
    int16_t delete_entry();      // DELCURSOL
    int16_t rename_entry();      // RENAMECURSOL
    // Asks for the name of a new entry; true when NAME (cut to the longest name the
    // library file keeps) may be used.
    bool ask_new_name(std::string& name);  // ENTERNAME
    // An entry 1 to next_entry() - 1 has exactly this name.
    bool name_in_library(const std::string& name) const;  // LIBCHECK, SEARCHSYM

    // --- error-list import (errorlist.cpp) -------------------------------------------------
    int16_t import_error_list();  // ERRORCHECK
    // Imports the error list at PATH (a path of the work directory as the selector found
    // it); false when it cannot be opened.
    bool load_error_list(const std::string& path);  // ERRORLOAD

  private:
    // The library has no entry from 50 on.
    bool empty() const;
    // Entry n exists and belongs to the list (50 <= n < next_entry()).
    bool listed(int n) const;
    // The library entry under the cursor (its number in the library, from 50).
    int entry_under_cursor_number() const { return entry_under_cursor() + SYSTEMSYM; }
    // The library entry that row ROW_NUMBER (1 to 16) shows.
    int entry_in_row(int row_number) const { return first_entry + row_number - 1 + SYSTEMSYM; }
    // Draws (or, drawn again, erases) the preview of list entry I (library entry
    // I + 50): its unit, when it is bound to a slot in use. Reads the entry into m_entry.
    void preview(int i) override;
    // The entries of the list (those from 50 on).
    int entry_count() const override;
    int rows_shown() const override { return m_rows_shown; }
    void paint_rows() override;  // LIBLIST
    // After a jump the frame and the title are drawn again with the rows.
    void paint_page() override;
    void paint_bar() override;  // LIBBAR
    // FIND (AGAIN: the text looked for last): the cursor onto the next entry whose name
    // holds the text, or onto the entry of that number as the list shows it; the message
    // of a miss, the cursor unchanged, when there is none. Nothing on an empty library.
    void find(bool again) override;
    // Row ROW_NUMBER on colour COLOUR (-1: the plain row colour).
    void paint_row(int row_number, int colour);  // LIBDSP
    // INSERT and APPEND after the name m_pending_name was accepted: erases the preview of
    // library entry n (the one under the cursor) and runs the unit picker; when a unit was
    // chosen, m_entry is the new entry (that name, that unit, kind CAMPAT) and the result is
    // true.
    bool pick_new_entry(int n);
    // INSERT and APPEND: the name, the unit, then STORE(n) puts the new entry into the
    // library (n: the entry under the cursor); 1 when it did, -1 otherwise.
    int16_t add_entry(const std::function<bool(int)>& store);
    // Redraws the frame, the title and the rows after a pop-up covered them.
    void redraw_list();
    // A message frame with the PUSH button.
    void message(const std::string& text);
    void open_function_menu();
    // Acts on item ITEM of the function menu (its result; -1 cancelled): the menu and
    // the command letters of the list run the same functions.
    void run_function(int item);
    void on_key(uint16_t code);
    // --- undo and redo (libundo.cpp) -------------------------------------------------------
    // After function ITEM ran: what it changed becomes one step of the history.
    void record_step(int item);
    // Ctrl+Z (REDO false) or Ctrl+Y: the step taken back or made again, the cursor onto the
    // entry it changed, the screen drawn as after a command, the title told.
    void undo_step(bool redo);

    Planes& m_planes;
    Keyboard& m_keys;
    IconTable& m_icons;
    FunctionMenu& m_function_menu;
    PointerPlacement& m_placement;
    MenuTables& m_menus;
    Frames& m_frames;
    FileSelector& m_file_selector;
    TitleBand& m_title;
    UnitDrawing& m_drawing;
    Library& m_library;
    UnitStore& m_units;
    TokenReader& m_tokens;
    const SystemFile& m_system_file;
    ListFinder& m_finder;

    int m_rows_shown = 0;        // SMAX: the rows that show an entry
    PreviewPlace m_preview;      // PX, PY, DIR
    SYMREC m_entry;              // SYM: the entry the last preview read, or the new entry
    int16_t m_result = -1;       // EXT: 1 once a command changed something
    bool m_leaving = false;      // ESCAPE
    std::string m_pending_name;  // VS: the name of a new entry, once accepted
    bool m_import_full = false;  // the last import found the library full
    bool m_change_reported = false;
};

}  // namespace korv
