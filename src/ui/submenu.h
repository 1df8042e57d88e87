// The pop-up function menu of the list screens, and the name cell of a list row.
#pragma once

#include <cstdint>
#include <string>

#include "ui/menutable.h"

namespace korv {

struct System;

class FunctionMenu {
  public:
    explicit FunctionMenu(System& sys) : m_sys(sys) {}

    // Shows the menu MENUADRS over the screen; the chosen choice's number minus 1, or -1
    // when cancelled. The screen, the pointer set-up and the current menu table are
    // restored on return.
    int16_t SUBSELECT(MenuTable MENUADRS);
    // One name cell: entry CODE filled with C (-1: its BCL), FNAME at (TX + 8, centred).
    void DISPPARTPLATE(int CODE, int C, const std::string& FNAME);

  private:
    void MENUDISP();
    void MENUDSP(int T, int SW);
    void MENUBAR(int T, int L);
    void MOVECURSOL();
    bool SEARCHMENU(uint16_t CW, int16_t& EXT_);
    int icon_of(int T) const;

    System& m_sys;
    int YMAX = 0;  // number of choices
    int CY = 1;
    int OY = 1;
    int16_t EXT = -1;
    bool ESCAPE = false;
};

}  // namespace korv
