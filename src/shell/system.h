// The composition root: one object owns every module of the program and wires each to the
// collaborators it uses. Nothing below shell/ sees it. Tests build a fresh System on the
// scripted platform; nothing is global.
#pragma once

#include "gfx/font.h"
#include "gfx/graph98.h"
#include "gfx/wemgrapn.h"
#include "libedit/libscreen.h"
#include "listing/listing.h"
#include "platform/platform.h"
#include "screens/listfind.h"
#include "screens/titleband.h"
#include "screens/unitdraw.h"
#include "shell/mainmenu.h"
#include "store/comlib.h"
#include "store/symbol.h"
#include "store/unitlib.h"
#include "store/wemtoken.h"
#include "ui/filesel.h"
#include "ui/frames.h"
#include "ui/iconlib.h"
#include "ui/keylib.h"
#include "ui/menutable.h"
#include "ui/mousen.h"
#include "ui/submenu.h"
#include "ui/wemscren.h"
#include "unitedit/pineditor.h"
#include "unitedit/unitlist.h"

namespace korv {

struct System {
    explicit System(Platform& p);
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    Platform& platform;

    // Graphics and text output.
    Planes planes;
    Palette palette;
    Font font;
    WorkScreen work_screen;

    // Data stores and files.
    UnitStore units;
    Library library;
    TokenReader tokens;
    SystemFile system_file;

    // User-interface toolkit.
    Pointer pointer;
    Keyboard keys;
    IconTable icons;
    PointerPlacement placement;
    Frames frames;
    MenuTables menus;
    FunctionMenu function_menu;
    FileSelector file_selector;

    // Screens shared by both editors.
    TitleBand title;
    UnitDrawing unit_drawing;
    ListFinder finder;  // FIND in the three lists, and the text looked for last

    // Editors, listings, the main menu.
    PinEditor pin_editor;
    UnitListScreen unit_editor;    // each visit runs on a fresh copy
    LibraryScreen library_editor;  // each visit runs on a fresh copy
    Listings listings;
    MainMenu main_menu;
};

// The program: start-up, main menu, shutdown. Returns the exit code: 0 after the main menu,
// 1 when start-up failed; failure, when given, then holds the console text of the failure.
int run_program(System& sys, std::string* failure = nullptr);

// The first stages of start-up: graphics start, then the pointer check and set-up. Returns
// the console text of the stage that failed, or nullptr when both are ready.
const char* start_devices(System& sys);

}  // namespace korv
