// One visit of the unit list screen: 16 rows over the 1,000 unit slots, a cursor bar,
// the preview of the unit under the cursor (drawn in GXOR, so drawing it again removes
// it), and the commands that work on the slot under the cursor.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "gfx/work_screen.h"
#include "screens/editor_list.h"
#include "screens/list_finder.h"
#include "screens/screen_kit.h"
#include "screens/title_band.h"
#include "screens/unit_drawing.h"
#include "screens/unit_slot_list.h"
#include "store/history.h"
#include "store/library.h"
#include "store/unit_store.h"
#include "ui/frames.h"
#include "ui/keyboard.h"
#include "ui/menu_tables.h"
#include "unitedit/pin_editor.h"

namespace korv {

// The unit editor: the list of the 1,000 slots and its commands.
class UnitListScreen
    : public EditorList<UnitSlotList, UnitListCommands, UnitHistory, kUnitListCommands.size()> {
  public:
    UnitListScreen(const ScreenKit& kit, PinEditor& pins, UnitStore& units, const Library& library,
                   EditorLinks<UnitHistory> links)
        : EditorList(kUnitListCommands, kit.keys, kit.function_menu, kit.title, std::move(links),
                     kit.planes, kit.pointer, kit.icons, kit.function_menu, kit.placement, units,
                     &kit.finder, true),
          m_menus(kit.menus),
          m_frames(kit.frames),
          m_drawing(kit.drawing),
          m_pins(pins),
          m_work(kit.work),
          m_library(library) {}

    // The screen behind "EDIT  UNIT    ": runs one visit on a fresh copy of this screen
    // (its state from the start: the next visit starts at slot 0); whether a unit name or a
    // unit record was changed.
    Changed visit() const;  // UNITSELECT

    // Runs the screen until the operator leaves; as visit().
    Changed run();

    // The units' edit history (none: undo and redo do nothing).
    UnitHistory* history() const { return m_links.history; }

  private:
    // The row ROW on colour COLOUR (-1: the plain row colour).
    void paint_row(int row, int colour);  // UNITBARSUB
    // Erases the preview and ends the visit.
    void leave() override;  // ESCCURSOL
    // Draws (or, drawn again, erases) the preview of SLOT when it is in use.
    void preview(int slot) override;
    // Repaints all 16 rows (the printed unit listing is Listings::print_unit_list).
    void paint_rows() override;
    void paint_bar() override;  // UNITBAR
    MenuTable function_menu_table() override { return m_menus.UNITMENU; }
    void place_after_undo(const HistoryMove& done) override;
    // The pin editor keeps the steps of its run apart; the run is one step of the list.
    bool took_back_steps() override { return m_pins.take_history_moved(); }

    // Commands (unit_list_commands.cpp).
    Changed edit_unit() override;    // EDITUNIT
    Changed set_up_unit() override;  // ADDUNIT
    Changed delete_unit() override;  // DELUNIT
    Changed rename_unit() override;  // RENAMEUNIT
    // The name and the pin count of a new unit (into m_new_name, m_pin_count); false when
    // refused or cancelled.
    bool ask_new_unit();  // INSCURSOLSUB
    // A message frame with one button; the command ends after it.
    void message(const std::string& text);
    // The name prompt PROMPT with its checks: the name (cut to 12 characters) when it may
    // be used; none when refused or cancelled.
    std::optional<std::string> ask_unit_name(const char* prompt);
    // Rebuilds the list screen after the pin editor.
    void recover();

    MenuTables& m_menus;
    Frames& m_frames;
    UnitDrawing& m_drawing;
    PinEditor& m_pins;
    WorkScreen& m_work;
    const Library& m_library;  // read: which entries use a unit about to be deleted

    std::string m_new_name;   // VVS: the name typed during a set-up
    int16_t m_pin_count = 0;  // PN: the pin count typed during a set-up
};

}  // namespace korv
