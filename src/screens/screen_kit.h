// The toolkit every screen uses, bundled once by the composition root: a screen's
// constructor takes the kit and then only what is particular to it.
#pragma once

#include "gfx/font.h"
#include "gfx/graph98.h"
#include "gfx/wemgrapn.h"
#include "screens/listfind.h"
#include "screens/titleband.h"
#include "screens/unitdraw.h"
#include "ui/frames.h"
#include "ui/iconlib.h"
#include "ui/keylib.h"
#include "ui/menutable.h"
#include "ui/mousen.h"
#include "ui/submenu.h"
#include "ui/wemscren.h"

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
