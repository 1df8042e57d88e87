// One visit of the unit list screen: 16 rows over the 1,000 unit slots, a cursor bar,
// the preview of the unit under the cursor (drawn in GXOR, so drawing it again removes
// it), and the commands that work on the slot under the cursor.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "gfx/wemgrapn.h"
#include "screens/listfind.h"
#include "screens/slotlist.h"
#include "screens/titleband.h"
#include "screens/unitdraw.h"
#include "store/history.h"
#include "store/symbol.h"
#include "store/unitlib.h"
#include "ui/frames.h"
#include "ui/keylib.h"
#include "ui/menutable.h"
#include "unitedit/pineditor.h"

namespace korv {

// The unit editor: the list of the 1,000 slots and its commands.
class UnitListScreen : public UnitSlotList {
  public:
    UnitListScreen(Planes& planes, Pointer& pointer, Keyboard& keys, IconTable& icons,
                   FunctionMenu& function_menu, PointerPlacement& placement, MenuTables& menus,
                   Frames& frames, TitleBand& title, UnitDrawing& drawing, PinEditor& pins,
                   UnitStore& units, WorkScreen& work, const Library& library, ListFinder& finder)
        : UnitSlotList(planes, pointer, icons, function_menu, placement, units, &finder, true),
          m_keys(keys),
          m_menus(menus),
          m_frames(frames),
          m_title(title),
          m_drawing(drawing),
          m_pins(pins),
          m_work(work),
          m_library(library) {}

    // The screen behind "EDIT  UNIT    ": runs one visit on a fresh copy of this screen
    // (its state from the start: the next visit starts at slot 0); -1 when nothing was
    // changed, 1 when a unit name or a unit record was changed.
    int16_t visit() const;  // UNITSELECT

    // Runs the screen until the operator leaves; -1 or 1 as visit().
    int16_t run();

    // Called once in a visit, as soon as a command has changed a unit, so that the
    // window's title can say so before the operator leaves.
    std::function<void()> on_change;
    // Ctrl+S: the changed files are written now, as the exit's YES writes them. Set by the
    // composition root; none: the key does nothing.
    std::function<void()> on_save;

    // The units' edit history, the same for every visit (undo reaches back across visits);
    // none: Ctrl+Z and Ctrl+Y do nothing. Set by the composition root.
    UnitHistory* history = nullptr;
    // Called after an undo or a redo: whether the units still differ from what was loaded
    // or last saved.
    std::function<void(bool modified)> on_history;

  private:
    // The row ROW on colour COLOUR (-1: the plain row colour).
    void paint_row(int row, int colour);  // UNITBARSUB
    // Erases the preview and ends the visit.
    void leave();  // ESCCURSOL
    // Draws (or, drawn again, erases) the preview of SLOT when it is in use.
    void preview(int slot) override;
    // Repaints all 16 rows (the printed unit listing is Listings::print_unit_list).
    void paint_rows() override;
    void paint_bar() override;  // UNITBAR
    void open_function_menu();
    // Acts on item ITEM of the function menu (its result; -1 cancelled): the menu and the
    // command keys of the list run the same functions.
    void run_function(int item);
    void on_key(uint16_t code);

    // Commands (unitcommands.cpp); each returns -1 (nothing changed) or 1 (changed).
    int16_t edit_unit();    // EDITUNIT
    int16_t set_up_unit();  // ADDUNIT
    int16_t delete_unit();  // DELUNIT
    int16_t rename_unit();  // RENAMEUNIT
    // The name and the pin count of a new unit (into m_new_name, m_pin_count); false when
    // refused or cancelled.
    bool ask_new_unit();  // INSCURSOLSUB
    // A message frame with one button; the command ends after it.
    void message(const std::string& text);
    // The name check on TEXT; true when the name (cut to 12 characters, left in TEXT) may
    // be used.
    bool name_check(std::string& text);
    // Rebuilds the list screen after the pin editor.
    void recover();

    // Undo and redo (unitundo.cpp). After a command: what it changed becomes one step.
    void record_step();
    // Ctrl+Z (REDO false) or Ctrl+Y: the step taken back or made again, the cursor onto
    // the slot it changed, the list drawn again, the title told.
    void undo_step(bool redo);

    Keyboard& m_keys;
    MenuTables& m_menus;
    Frames& m_frames;
    TitleBand& m_title;
    UnitDrawing& m_drawing;
    PinEditor& m_pins;
    WorkScreen& m_work;
    const Library& m_library;  // read: which entries use a unit about to be deleted

    int16_t m_result = -1;    // EXT: 1 once a command changed something
    bool m_leaving = false;   // ESCAPE
    std::string m_new_name;   // VVS: the name typed during a set-up
    int16_t m_pin_count = 0;  // PN: the pin count typed during a set-up
    bool m_change_reported = false;
};

}  // namespace korv
