// Icon table and widgets: the 200 screen-layout records every screen draws and hit-tests,
// the routines that draw an entry as a plate, a frame, a box or a button, and entry_at.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "gfx/font.h"
#include "gfx/planes.h"
#include "ui/pointer.h"

namespace korv {

// One entry of the icon table.
struct ICONREC {
    int16_t TX = 0, TY = 0, EX = 0, EY = 0;  // rectangle, corners inclusive
    uint8_t USE = 0;   // bit 7: drawn; bit 6 or 7: can be hit. C0h in use, 0 otherwise
    uint8_t PRC = 0;   // widget kind for draw_entry (0-8)
    uint8_t OPT1 = 0;  // border width (outlines inside the edge)
    // OPT2: in a question frame the number of its buttons; in a button the answer it
    // gives; in a function-menu item the first letter that chooses it (0 none).
    uint8_t OPT2 = 0;
    // OPT3: in a menu's title plate the number of its items; in a function-menu item the
    // second letter that chooses it (0 none).
    uint8_t OPT3 = 0;
    uint8_t RCL = 0;  // border colour of plates
    uint8_t FCL = 0;  // caption colour, frame outlines
    uint8_t BCL = 0;  // fill colour
    std::string MSG;  // caption, at most MSGMAX characters
};

constexpr int ICONMAX = 200;  // entries 0 .. 199
constexpr std::size_t MSGMAX = 15;
constexpr uint8_t ICONUSE = 0xC0;

// Entries of the program's icon table that the screens name.
namespace icon {
constexpr int PRINTER_FRAME = 6;  // the printer error frame
constexpr int PRINTER_BUTTON = 7;
constexpr int MESSAGE_FRAME = 8;  // message frames, and the listings' wait notice
constexpr int MESSAGE_BUTTON = 9;
constexpr int QUESTION_FRAME = 33;  // a yes/no question; its buttons follow
constexpr int YES_BUTTON = 34;
constexpr int NO_BUTTON = 35;
constexpr int NAME_PROMPT = 39;
constexpr int LIBRARY_TITLE = 40;  // "LIBRARY SELECT"; row r of the list is entry 40 + r
constexpr int LIBRARY_FRAME = 69;
constexpr int PICKER_TITLE = 70;  // "UNIT MENU"; row r of the unit picker is entry 70 + r
constexpr int PICKER_FRAME = 93;
constexpr int UNIT_LIST_TITLE = 100;  // "UNIT SELECT "; row r of the unit list is 100 + r
constexpr int UNIT_LIST_FRAME = 129;
constexpr int ERROR_FILE_TITLE = 150;  // "ERROR FILE  "; row r of the selector is 150 + r
constexpr int ERROR_FILE_FRAME = 171;
}  // namespace icon

// The program's icon table, copied into the working table at start-up.
extern const std::array<ICONREC, ICONMAX> CADICON;

// ICONLIB: the working icon table and the widgets drawn from it.
class IconTable {
  public:
    IconTable(Planes& planes, Font& font, Pointer& pointer);

    // The working table. Entry 199 keeps the module's own record until load
    // overwrites entries 0 .. 198.
    std::array<ICONREC, ICONMAX> entries;  // ICONRECORD

    // Copies N entries of ICONBUFF into entries S .. S + N - 1 (only those inside the
    // table; captions are cut to MSGMAX).
    void load(const ICONREC* iconbuff, int s, int n);  // SETUPICON
    // Copies entry CODE to DEST; a number outside the table gives an empty entry.
    void copy_entry(int code, ICONREC& dest) const;  // GETICON
    // Read-only view of entry CODE (an empty entry for numbers outside the table).
    const ICONREC& icon(int code) const;

    // Draws the outlines of a frame entry.
    void draw_frame(int code);  // FRAMEBOX
    // Fills a frame entry with its colour and draws its outlines.
    void fill_frame(int code);  // FRAMEFILL
    // Fills a frame entry's rectangle with one colour.
    void erase_frame(int code, int colour);  // FRAMEERASE
    // Draws an entry as a plate with its caption.
    void draw_plate(int code);  // DISPPLATE
    // Fills a plate without its caption.
    void fill_plate(int code);  // PLATEFILL
    // Draws a plate on another background colour.
    void draw_plate_in(int code, int c);  // DISPCOLORPLATE
    // Draws an entry as a raised box.
    void draw_raised_box(int code);  // UPBOX
    // Draws an entry as a sunken box.
    void draw_sunken_box(int code);  // DOWNBOX
    // Draws an entry as a button at rest.
    void draw_button(int code);  // UPBUTTON
    // Draws an entry as a pressed button.
    void draw_pressed_button(int code);  // DOWNBUTTON
    // Draws an entry as a round button; on and off look the same.
    void draw_round_button(int code, bool on);  // ROUNDBUTTON
    // Draws an entry as its kind says.
    void draw_entry(int code);  // ICONDISP

    // First entry of TOP .. LAST that can be hit and contains (X, Y); -1 when none.
    int entry_at(int x, int y, int top, int last) const;  // CHECKICON

  private:
    void outlines(const ICONREC& r, int colour);
    void caption(const ICONREC& r, int back_colour, int dx, int dy);
    // One bevel level: top, left, bottom, right lines inset by i, shortened by cut at
    // both ends.
    void bevel(const ICONREC& r, int i, int cut, int tl, int br);
    void bevel_top_left(const ICONREC& r, int i, int colour);

    Planes& m_planes;
    Font& m_font;
    Pointer& m_pointer;
    ICONREC m_empty;
};

}  // namespace korv
