// The toolkit every screen uses, bundled once by the composition root: a screen's
// constructor takes the kit and then only what is particular to it.
#pragma once

#include "gfx/font.h"
#include "gfx/planes.h"
#include "gfx/work_screen.h"
#include "screens/list_finder.h"
#include "screens/title_band.h"
#include "screens/unit_drawing.h"
#include "ui/frames.h"
#include "ui/function_menu.h"
#include "ui/icon_table.h"
#include "ui/keyboard.h"
#include "ui/menu_tables.h"
#include "ui/pointer.h"
#include "ui/pointer_placement.h"

namespace korv {

struct ScreenKit {
    Planes& planes;
    Font& font;
    WorkScreen& work;
    Pointer& pointer;
    Keyboard& keys;
    IconTable& icons;
    PointerPlacement& placement;
    MenuTables& menus;
    Frames& frames;
    FunctionMenu& function_menu;
    TitleBand& title;
    UnitDrawing& drawing;
    ListFinder& finder;  // FIND in the lists, and the text looked for last
};

}  // namespace korv
