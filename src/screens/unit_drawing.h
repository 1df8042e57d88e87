// Unit drawing and the edit map: the grid-to-pixel tables, the pin mark (pin_mark, BOX) and the
// span outline (grid_box, ABOX), drawing a whole unit from the unit store with its outline
// (draw_unit, UNITDISP), the unit extent, the edit map LANDMAP and the pin labels.
#pragma once

#include <array>
#include <cstdint>

#include "gfx/planes.h"
#include "gfx/work_screen.h"
#include "store/unit_store.h"

namespace korv {

// The direction in which a unit is drawn.
enum class PARTDIR : uint8_t { D = 0, R = 1, U = 2, L = 3 };

// Where a list draws the preview of the unit under its cursor, and how it is turned
// (PX, PY, DIR of the list screens).
struct PreviewPlace {
    int16_t x = 0;
    int16_t y = 0;
    PARTDIR direction = PARTDIR::D;
};

// WEMGRAPN (unit drawing and the edit map).
class UnitDrawing {
  public:
    UnitDrawing(Planes& planes, const WorkScreen& work, const UnitStore& units);

    // Grid-to-pixel tables, port-relative, indexed [scale][grid index + 64] for the grid
    // indices -64 to 191. Use xloc / yloc, which also accept indices outside the table.
    static constexpr int kLocFirst = -64;
    static constexpr int kLocLast = 191;
    static constexpr int kLocCount = kLocLast - kLocFirst + 1;  // 256
    static const std::array<std::array<int16_t, kLocCount>, 5> XLOC;
    static const std::array<std::array<int16_t, kLocCount>, 5> YLOC;
    // Pin mark half-size per scale.
    static constexpr std::array<int16_t, 5> BOXW = {1, 1, 2, 4, 8};

    // Port-relative pixel of grid index I at scale S. Within -64..191 this is the table;
    // beyond it (a unit read from a file may hold such pins) the same linear rule is
    // computed, so a far pin lands off the port and is clipped instead of reading past
    // the table.
    static int xloc(int s, int i);
    static int yloc(int s, int i);

    // One pin mark centred on grid point (X, Y). The caller brackets a run of marks with
    // begin_lines / end_lines.
    void pin_mark(int x, int y, int c);  // BOX
    // The outline enclosing the pixels of grid points (X1, Y1) and (X2, Y2), N pixels
    // outside them; each border pixel once. Opens and closes its own line run.
    void grid_box(int x1, int y1, int x2, int y2, int n, int c);  // ABOX
    // Draws the pins of unit SLOT at (X, Y) plus each pin turned to DIRECTION, pin 1 in
    // first_pin_colour and the others in COLOUR, then a white outline 5 pixels outside the
    // extent. A slot out of range, a slot without a record and a unit of 0 pins draw nothing.
    void draw_unit(int x, int y, PARTDIR direction, int slot, int colour);  // UNITDISP
    // Extent of unit SLOT turned to DIRECTION into extent_right, extent_left, extent_bottom,
    // extent_top. False (and the four set to 0) when the slot has no record or the unit has no
    // pins.
    bool measure_unit(int slot, PARTDIR direction);  // GETUNITMINMAX3

    // Extent of the unit measure_unit measured last (read only).
    // PXMAX, PXMIN, PYMAX, PYMIN.
    int16_t extent_right = 0, extent_left = 0, extent_bottom = 0, extent_top = 0;

    // Edit map: the index of the pin on each grid point, or -1.
    static constexpr int kMapWidth = 120;
    static constexpr int kMapHeight = 80;
    std::array<int16_t, kMapWidth * kMapHeight> LANDMAP{};
    static const std::array<int16_t, 240> YMAPINX;  // row starts, 120 y
    // Empties the edit map.
    void clear_map();  // UNITMAPINIT
    // -1 outside 0..119 x 0..79.
    int16_t map_at(int x, int y) const;  // GETUNITMAP
    // Writes nothing outside 0..119 x 0..79.
    void put_map(int x, int y, int c);  // PUTUNITMAP

    // Pin labels: "P000" to "P255", then "****", "GND ", "VCC ", "NC  " (no length byte).
    static constexpr int kPinStrCount = 260;
    static const std::array<std::array<char, 4>, kPinStrCount> PINSTR;
    // Copies the 4 characters of entry N to ADRS; an N outside 0..259 gives "****".
    static void pin_label(int n, char* adrs);  // GETPINSTR

    // A pin location turned to DIRECTION (the offset table of draw_unit).
    static void turn(PARTDIR direction, int x, int y, int& ox, int& oy);

  private:
    // Scale in force, kept within 0..4.
    int scale() const;

    Planes& m_planes;
    const WorkScreen& m_work;
    const UnitStore& m_units;
};

}  // namespace korv
