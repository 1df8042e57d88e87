// Title texts of the working screen and the pointer placement operations: limits and
// positions in 12-pixel steps, the pointer on an icon entry, grid <-> pixel conversion
// and the cursor read-out in the title band.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace korv {

struct System;

// The crosshair pointer image (16 rows of 2 bytes, then 32 zero bytes), hot spot 8, 8.
extern const uint8_t USERMOUSECURSOR[64];

class WEMSCREN {
  public:
    explicit WEMSCREN(System& sys);

    std::string TITLE = "[ KORVANEX ]";
    std::string TITLE0 = "  LIBRARY EDITOR ";
    std::string TITLE1 = "  SYMBOL[       ]  UNIT MEMORY[      ]";
    std::string TITLE2 = "    UNIT[       ]       PIN No[      ]  CURSOR[   ,   ]";
    bool FIRSTONE = true;      // the next STATBOX repaints the whole title band
    std::string VSTR = "   ";  // cursor read-out, length 3
    std::string PRMT = ">";    // prompt mark of the name prompt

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
    void MOUSECSRX(int X);                     // X mod 256 at (576, 16)
    void MOUSECSRY(int Y);                     // Y mod 256 at (608, 16)

  private:
    int scale() const;
    System& m_sys;
};

}  // namespace korv
