// The unit picker: a list of the 1000 unit slots over the right-hand part of the library
// screen, with the pattern of the slot under the cursor drawn as a preview. Only a slot
// in use can be chosen. One picker is made per call.
#pragma once

#include <cstdint>
#include <string>

#include "unitedit/unitdraw.h"

namespace korv {

struct System;

constexpr int PICKFRAME = 93;  // picker frame
constexpr int PICKTITLE = 70;  // title plate "UNIT MENU"
constexpr int PICKROW0 = 70;   // row r is entry PICKROW0 + r
constexpr int PICKBARCOLOR = 9;

class UnitPicker {
  public:
    explicit UnitPicker(System& sys) : m_sys(sys) {}

    // The chosen slot (always one in use), or -1 when the operator left without a choice.
    // The caller's write mode and pointer set-up are kept; the picker's rectangle is left
    // cleared to colour 0.
    int16_t PARTSELECT();

  private:
    void PARTLIST();
    void PARTBARSUB(int N, int C);
    void PARTBAR();
    void PARTCURSOR();
    void MOVECURSOL();
    // Scrolls the list by STEP slots (1 or -1) with the cursor kept in row Y.
    void scroll(int step);
    void EXECCURSOL();
    void ESCCURSOL();
    bool in_use(int slot) const;
    // Draws (or, drawn again, erases) the pattern of slot s when it is in use.
    void preview(int slot);

    System& m_sys;
    int K = 0;
    int Y = 1;
    int OY = 1;
    int YMAX = 16;
    int SMAX = 17;
    int PX = 0, PY = 0;
    PARTDIR DIR = PARTDIR::D;
    bool ESCAPE = false;
    int16_t m_result = -1;
};

}  // namespace korv
