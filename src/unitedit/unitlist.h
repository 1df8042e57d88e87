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


// The unit editor: the screen behind UNITSELECT.
class UnitListScreen : public UnitSlotList {
  public:
    UnitListScreen(Planes& planes, Pointer& pointer, Keyboard& keys, IconTable& icons,
                   FunctionMenu& function_menu, PointerPlacement& placement, MenuTables& menus,
                   Frames& frames, TitleBand& title, UnitDrawing& drawing, PinEditor& pins,
                   UnitStore& units, WorkScreen& work, const Library& library, ListFinder& finder)
        : UnitSlotList(planes, pointer, icons, function_menu, placement, units),
          m_keys(keys),
          m_menus(menus),
          m_frames(frames),
          m_title(title),
          m_drawing(drawing),
          m_pins(pins),
          m_work(work),
          m_library(library),
          m_finder(finder) {}

    // The screen behind "EDIT  UNIT    ": runs one visit on a fresh copy of this screen
    // (its state from the start: the next visit starts at slot 0); -1 when nothing was
    // changed, 1 when a unit name or a unit record was changed.
    int16_t UNITSELECT() const;

    // Runs the screen until the operator leaves; the change flag EXT.
    int16_t run();

    // Called once in a visit, as soon as a command has changed a unit (EXT became 1), so
    // that the window's title can say so before the operator leaves.
    std::function<void()> on_change;

    // The units' edit history, the same for every visit (undo reaches back across visits);
    // none: Ctrl+Z and Ctrl+Y do nothing. Set by the composition root.
    UnitHistory* history = nullptr;
    // Called after an undo or a redo: whether the units still differ from what was loaded
    // or last saved.
    std::function<void(bool modified)> on_history;

    // Screen state besides the list's (16-bit signed as the screen keeps it).
    int16_t TC = 0;
    int16_t EXT = -1;
    bool ESCAPE = false;
    uint16_t CH = 0;
    std::string VS, VVS;
    int16_t PN = 0;  // pin count typed during a set-up
    int16_t RES = -1;

  private:
    // Rows and cursor.
    void UNITBARSUB(int N, int C);
    void UNITBAR();
    void UNITCURSOR();
    void ESCCURSOL();
    // Draws (or, drawn again, erases) the preview of slot n when it is in use.
    void preview(int n) override;
    // The slot list's painting is this screen's: its rows, bar and preview move.
    // The list's own UNITLIST: repaints all 16 rows (the printed unit listing is
    // Listings::UNITLIST).
    void paint_rows() override;
    void paint_bar() override { UNITBAR(); }
    void paint_cursor() override { UNITCURSOR(); }
    void function_menu();
    // Acts on the key CH.
    void on_key();

    // Commands (unitcommands.cpp).
    int16_t EDITUNIT();
    int16_t ADDUNIT();
    int16_t DELUNIT();
    int16_t RENAMEUNIT();
    bool INSCURSOLSUB();
    // A message frame with one button; the command ends after it.
    void error_frame(const std::string& text);
    // The name check on VS; true when the name (cut to 12 characters, left in VS) may be
    // used.
    bool name_check();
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
    ListFinder& m_finder;
    bool m_change_reported = false;
};

}  // namespace korv
