// The whole program state: one object owns every module, and is passed by reference.
// Tests build a fresh System on the scripted platform; nothing is global.
#pragma once

#include "gfx/font.h"
#include "gfx/graph98.h"
#include "gfx/wemgrapn.h"
#include "libedit/libedit.h"
#include "listing/listing.h"
#include "platform/platform.h"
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
#include "unitedit/unitdraw.h"
#include "unitedit/unitedit.h"

namespace korv {

struct System {
    explicit System(Platform& p);
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    Platform& platform;

    // Graphics and text output.
    GRAPH98N gfx;
    PALET98 palet;
    FONTLIB font;
    WEMGRAPN wemgrapn;

    // Data stores and files.
    UnitStore unitlib;
    Library symbol;
    TokenReader token;
    SystemFile comlib;

    // User-interface toolkit.
    MOUSEN mousen;
    KEYLIB keylib;
    ICONLIB iconlib;
    WEMSCREN wemscren;  // title texts, pointer placement operations
    Frames frames;      // message frames and the name prompt
    MenuTables menus;   // menu tables and the menu stack
    FunctionMenu submenu;
    FileSelector filesel;

    // Editors, listings, shell.
    UnitDrawing unitdraw;
    PinEditor pineditor;
    UnitEditor uniteditor;
    LibraryEditor libeditor;
    Listings listings;
    MainMenu mainmenu;

    // The exit questions are being asked: a close request no longer acts as ESC.
    bool asking_exit = false;
};

// The program: start-up, main menu, shutdown. Returns the exit code (always 0).
int run_program(System& sys);

// The first stages of start-up: graphics start, then the pointer check and set-up. Returns
// the console text of the stage that failed, or nullptr when both are ready.
const char* start_devices(System& sys);

}  // namespace korv

namespace korv {
// The text of korvlib --help.
const char* help_text();
}  // namespace korv
