// The pointer placement operations: limits and positions in 12-pixel steps, the pointer
// on an icon entry, and the grid <-> pixel conversion of the unit area.
#pragma once

#include <array>
#include <cstdint>

#include "gfx/wemgrapn.h"
#include "ui/iconlib.h"
#include "ui/mousen.h"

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

    void SETMOUSEERIA(int TX, int TY, int EX, int EY);      // limits in pixels
    void SETMOUSEERIASTEP(int TX, int TY, int EX, int EY);  // limits in 12-pixel steps
    void SETMOUSESTEP(int X, int Y, int O);                 // pointer to (12X+O, 12Y+O)
    void SETMOUSEXY(int X, int Y, int O);                   // pointer and MSSIGCURPOSX/Y to (X, Y)
    void SETMOUSEXYSTEP(int X, int Y, int O);               // pointer to grid point (X, Y)
    // Whole screen as limits, pointer centred on icon entry N, pointer shown.
    void MOUSESETON(int N);
    void GETGRAPHAXIS(int& X, int& Y) const;   // grid -> pixel
    void GETBOARDAXIS(int& X, int& Y) const;   // pixel -> grid, shifted form
    void GETBOARDAXIS2(int& X, int& Y) const;  // pixel -> grid, exact inverse

  private:
    int scale() const;
    Pointer& m_pointer;
    const IconTable& m_icons;
    const WorkScreen& m_work;
};

}  // namespace korv
