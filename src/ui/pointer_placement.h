// The pointer placement operations: limits and positions in 12-pixel steps, the pointer
// on an icon entry, and the grid <-> pixel conversion of the unit area.
#pragma once

#include <array>
#include <cstdint>

#include "gfx/work_screen.h"
#include "ui/icon_table.h"
#include "ui/pointer.h"

namespace korv {

// The crosshair pointer image (16 rows of 2 bytes, then 32 zero bytes), hot spot 8, 8.
extern const uint8_t USERMOUSECURSOR[64];

// WEMSCREN (pointer placement and grid conversion).
class PointerPlacement {
  public:
    PointerPlacement(Pointer& pointer, const IconTable& icons, const WorkScreen& work)
        : m_pointer(pointer), m_icons(icons), m_work(work) {}

    // Per-scale tables of the grid conversion.
    static constexpr std::array<int16_t, 5> XCT = {5, 9, 13, 24, 48};
    static constexpr std::array<int16_t, 5> YCT = {5, 9, 13, 24, 48};
    static constexpr std::array<int16_t, 5> TCT = {2, 8, 6, 11, -2};
    static constexpr std::array<int16_t, 5> UCT = {-5, 1, 0, 4, 12};
    static constexpr std::array<int16_t, 5> VCT = {0, -4, 0, 0, 2};
    static constexpr std::array<int16_t, 5> WCT = {0, 2, 0, 0, 2};

    // Keeps the pointer inside a rectangle of pixels.
    void limit_pointer(int tx, int ty, int ex, int ey);  // SETMOUSEERIA
    // Keeps the pointer inside a rectangle of 12-pixel steps.
    void limit_pointer_steps(int tx, int ty, int ex, int ey);  // SETMOUSEERIASTEP
    // Puts the pointer at (12 x + o, 12 y + o).
    void pointer_to_step(int x, int y, int o);  // SETMOUSESTEP
    // Puts the pointer at (x, y) and records it as the last event position.
    void pointer_to(int x, int y, int o);  // SETMOUSEXY
    // Puts the pointer on grid point (x, y) of the unit area.
    void pointer_to_grid(int x, int y, int o);  // SETMOUSEXYSTEP
    // Frees the pointer over the whole screen, centres it on icon entry N and shows it.
    void pointer_on_entry(int n);  // MOUSESETON
    // Converts a grid point to pixels.
    void grid_to_pixel(int& x, int& y) const;  // GETGRAPHAXIS
    // Converts pixels to a grid point, shifted form.
    void pixel_to_grid(int& x, int& y) const;  // GETBOARDAXIS
    // Converts pixels to a grid point, the exact inverse.
    void pixel_to_grid_exact(int& x, int& y) const;  // GETBOARDAXIS2

  private:
    int scale() const;
    Pointer& m_pointer;
    const IconTable& m_icons;
    const WorkScreen& m_work;
};

}  // namespace korv
