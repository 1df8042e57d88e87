// Pin editor: the operator picks up the pins of one unit and puts them down on free grid
// points of the unit area. It works on a private copy of the pins (pin_buffer); the unit
// commands load the copy before a run and write it back afterwards.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "gfx/font.h"
#include "gfx/planes.h"
#include "gfx/work_screen.h"
#include "screens/screen_kit.h"
#include "screens/title_band.h"
#include "screens/unit_drawing.h"
#include "store/history.h"
#include "store/unit_store.h"
#include "ui/keyboard.h"
#include "ui/list_commands.h"
#include "ui/menu_tables.h"
#include "ui/pointer.h"
#include "ui/pointer_placement.h"

namespace korv {

// run of the unit editor: the pin editor.
class PinEditor {
  public:
    PinEditor(const ScreenKit& kit, UnitStore& units)
        : m_planes(kit.planes),
          m_font(kit.font),
          m_pointer(kit.pointer),
          m_keys(kit.keys),
          m_menus(kit.menus),
          m_placement(kit.placement),
          m_title(kit.title),
          m_drawing(kit.drawing),
          m_units(units),
          m_work(kit.work) {}

    static constexpr int PINMAX = 255;  // largest pin count of a unit

    // The pins of the unit being edited; pin k is at pin_buffer[k].
    std::array<LOCATION, 256> pin_buffer{};  // PINBUF
    int16_t pins_set = 0;                    // PINCTR

    // Loads unit N from the store. A slot without a record (or out of range) gives 0 pins.
    void load_pins(int n);  // SETPINBUF
    // Lays out N new pins in columns of 32: pin k at (k div 32, k mod 32). Does not set
    // pins_set.
    void new_pins(int n);  // PININIT
    // Runs the editor on pin_buffer; yes when a put-down was attempted during the run.
    Changed run();  // PINMENU
    // Writes pin_buffer back as unit N's record. Does nothing for an empty slot. False when
    // nothing was stored (empty slot, or the store refused the record: its old record
    // stays).
    bool store_pins(int n);  // PINCONVOUT
    // pin_buffer as the record of unit N (its pin count, the slot's low byte in the head).
    BYTETYP unit_record(int n) const;
    // Draws all pins and the outline around their extent; nothing without pins.
    void draw_pins();  // PINDISP
    // The grid points that pin_buffer[0 .. pins_set - 1] span (all 0 without pins).
    struct Extent {
        int16_t left = 0, top = 0, right = 0, bottom = 0;
    };
    Extent measure_pins() const;  // GETUNITMINMAX
    // The edit map from pin_buffer: each cell the index of the pin on it, or -1.
    void build_map();  // UNITEDITMAP

    // State of the run, kept after it for inspection.
    int map_x = 0, map_y = 0;        // MX, MY: grid position being processed
    int cursor_x = 0, cursor_y = 0;  // MTX, MTY: the cursor's current grid position
    int start_x = 0, start_y = 0;    // MSX, MSY: where the pointer is put at the start
    int16_t pin_under_cursor = -1;   // PINNO: pin under the cursor, -1 for none
    bool carrying = false;           // SELECT: a pin is being carried
    int16_t carried_pin = 0;         // PN: the carried pin
    int16_t marker_margin = 3;       // W
    Changed outcome = Changed::no;   // EXT
    bool leaving = false;            // ESCAPE
    uint16_t key = 0;                // CH

    // The put-downs of the run, for Ctrl+Z and Ctrl+Y: each moved one pin. They start
    // afresh with every run; on leaving, the unit list's history takes the whole run as one
    // step, as it does for any command.
    struct PinStep {
        int16_t pin = 0;
        LOCATION from{}, to{};
        std::size_t bytes = 0;
    };
    StepList<PinStep> pin_steps;
    // True when Ctrl+Z or Ctrl+Y changed the pins during the last run; cleared by reading.
    bool take_history_moved() { return std::exchange(m_history_moved, false); }

  private:
    // pins_set kept to what a record and pin_buffer can hold.
    int pin_count() const;
    bool valid_pin(int k) const { return k >= 0 && k < pin_count(); }
    int pin_colour(int k) const;
    void marker(int x, int y, int c);
    void move_marker(int old_index, int new_index, int c);  // PINCHANGE
    void cursor_step();
    void move_cursor();  // MOVECURSOR
    Changed run_menu();  // EXECMENU
    void update_menu_state();
    // Ctrl+Z (REDO false) or Ctrl+Y. A carried pin is first put back where it was picked
    // up (for Ctrl+Z that is the whole step); then one put-down is taken back or made again.
    void history_key(bool redo);
    // Ends the carry with the pin where it was picked up, the marks drawn as if it had
    // never been picked up.
    void put_back();
    // Moves pin K to TO on the screen and in the buffer, the current-pin marker and the
    // "PIN No" field following.
    void move_pin(int k, LOCATION to);
    // "P001" for pin index 0.
    static std::string pin_name(int k);

    Planes& m_planes;
    Font& m_font;
    Pointer& m_pointer;
    Keyboard& m_keys;
    MenuTables& m_menus;
    PointerPlacement& m_placement;
    TitleBand& m_title;
    UnitDrawing& m_drawing;
    UnitStore& m_units;
    const WorkScreen& m_work;
    bool m_history_moved = false;
};

}  // namespace korv
