// The title band of the working screen: the program's title texts, the counters of the
// library and the units, and the pin editor's cursor read-out.
#pragma once

#include <string>

#include "gfx/font.h"
#include "gfx/planes.h"
#include "store/library.h"
#include "store/unit_store.h"
#include "ui/pointer.h"

namespace korv {

// WEMSCREN (title texts) and STATBOX of the main module.
class TitleBand {
  public:
    TitleBand(Planes& planes, Font& font, Pointer& pointer, const Library& library,
              const UnitStore& units)
        : m_planes(planes), m_font(font), m_pointer(pointer), m_library(library), m_units(units) {}

    std::string TITLE = "[ KORVANEX ]";
    std::string TITLE0 = "  LIBRARY EDITOR ";
    std::string TITLE1 = "  SYMBOL[       ]  UNIT MEMORY[      ]";
    std::string TITLE2 = "    UNIT[       ]       PIN No[      ]  CURSOR[   ,   ]";
    bool repaint_all = true;      // the next draw repaints the whole title band (FIRSTONE)
    std::string readout = "   ";  // VSTR: cursor read-out, length 3

    // Draws the title band (all of it when repaint_all is set, else only the counters).
    void draw();  // STATBOX
    // Shows the cursor's x in the title band.
    void show_x(int x);  // X mod 256 at (576, 16) (MOUSECSRX)
    // Shows the cursor's y in the title band.
    void show_y(int y);  // Y mod 256 at (608, 16) (MOUSECSRY)

  private:
    Planes& m_planes;
    Font& m_font;
    Pointer& m_pointer;
    const Library& m_library;
    const UnitStore& m_units;
};

}  // namespace korv
