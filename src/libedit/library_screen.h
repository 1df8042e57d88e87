// One visit of the library editor screen: its state and the operations that share it.
// The list shows the entries from SYSTEMSYM (50) on: row r (1 to 16) shows entry
// first_entry + r + 49. The screen draws in GXOR, so drawing a preview a second time
// removes it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "gfx/planes.h"
#include "screens/editor_list.h"
#include "screens/list_finder.h"
#include "screens/screen_kit.h"
#include "screens/title_band.h"
#include "screens/unit_drawing.h"
#include "store/history.h"
#include "store/library.h"
#include "store/system_file.h"
#include "store/token_reader.h"
#include "store/unit_store.h"
#include "ui/file_selector.h"
#include "ui/frames.h"
#include "ui/function_menu.h"
#include "ui/icon_table.h"
#include "ui/keyboard.h"
#include "ui/menu_tables.h"
#include "ui/paged_list.h"
#include "ui/pointer.h"
#include "ui/pointer_placement.h"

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

// The row text of a library entry: displayed number right-aligned in characters 1 to 3
// (1 to 4 from 1000 on), the name from character 5, the unit's name from character 21
// when the entry is bound to a slot in use.
std::string library_row_text(const UnitStore& units, int n, const SYMREC& r);

// The library editor: the library list and its commands.
class LibraryScreen
    : public EditorList<PagedList, LibraryCommands, LibraryHistory, kLibraryCommands.size()> {
  public:
    LibraryScreen(const ScreenKit& kit, FileSelector& file_selector, Library& library,
                  UnitStore& units, TokenReader& tokens, const SystemFile& system_file,
                  EditorLinks<LibraryHistory> links)
        : EditorList(kLibraryCommands, kit.keys, kit.function_menu, kit.title, std::move(links),
                     kit.pointer, Layout{12, 4, true}),
          m_kit(kit),
          m_planes(kit.planes),
          m_icons(kit.icons),
          m_function_menu(kit.function_menu),
          m_placement(kit.placement),
          m_menus(kit.menus),
          m_frames(kit.frames),
          m_file_selector(file_selector),
          m_drawing(kit.drawing),
          m_library(library),
          m_units(units),
          m_tokens(tokens),
          m_system_file(system_file),
          m_finder(kit.finder) {}

    // The screen behind "EDIT  LIBRARY ": runs one visit on a fresh copy of this screen
    // (its state from the start, its collaborators the same); whether a command changed the
    // library during the visit.
    Changed visit() const;  // LIBRARYSELECT

    // Runs the visit; whether something was changed.
    Changed run();

    // The library's edit history (none: undo and redo do nothing).
    LibraryHistory* history() const { return m_links.history; }

    // --- the list (library_screen.cpp) --------------------------------------------------------
    // SELECT UNIT: binds a unit chosen in the picker to the entry under the cursor.
    Changed bind_unit() override;  // EXECCURSOL
    // The unit picker (unit_picker.cpp): a slot in use, or -1.
    int16_t pick_unit();  // PARTSELECT

    // --- commands (library_commands.cpp) --------------------------------------------------------
    Changed insert_new_entry() override;  // INSCURSOL
    Changed append_new_entry() override;  // APPENDCURSOL
    Changed delete_entry() override;      // DELCURSOL
    Changed rename_entry() override;      // RENAMECURSOL
    // Asks for the name of a new entry: the name (cut to the longest name the library file
    // keeps) when it may be used; none when the library is full, or the name was refused
    // or cancelled.
    std::optional<std::string> ask_new_name();  // ENTERNAME
    // An entry 1 to next_entry() - 1 has exactly this name.
    bool name_in_library(const std::string& name) const;  // LIBCHECK, SEARCHSYM

    // --- error-list import (error_list_import.cpp)
    // -------------------------------------------------
    Changed import_error_list() override;  // ERRORCHECK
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
    // library (n: the entry under the cursor); whether it did.
    Changed add_entry(const std::function<bool(int)>& store);
    // The name prompt of INSERT, APPEND and RENAME with its checks.
    std::optional<std::string> ask_entry_name();
    // Redraws the frame, the title and the rows after a pop-up covered them.
    void redraw_list();
    // A message frame with the PUSH button.
    void message(const std::string& text);
    MenuTable function_menu_table() override { return m_menus.LIBMENU; }
    void place_after_undo(const HistoryMove& done) override;

    const ScreenKit& m_kit;  // for the unit picker
    Planes& m_planes;
    IconTable& m_icons;
    FunctionMenu& m_function_menu;
    PointerPlacement& m_placement;
    MenuTables& m_menus;
    Frames& m_frames;
    FileSelector& m_file_selector;
    UnitDrawing& m_drawing;
    Library& m_library;
    UnitStore& m_units;
    TokenReader& m_tokens;
    const SystemFile& m_system_file;
    ListFinder& m_finder;

    int m_rows_shown = 0;        // SMAX: the rows that show an entry
    PreviewPlace m_preview;      // PX, PY, DIR
    SYMREC m_entry;              // SYM: the entry the last preview read, or the new entry
    std::string m_pending_name;  // VS: the name of a new entry, once accepted
    bool m_import_full = false;  // the last import found the library full
};

}  // namespace korv
