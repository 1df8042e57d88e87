// The composition root: one object owns every module of the program and wires each to the
// collaborators it uses. Nothing below shell/ sees it. Tests build a fresh System on the
// scripted platform; nothing is global.
#pragma once

#include <optional>
#include <string>

#include "gfx/font.h"
#include "gfx/planes.h"
#include "gfx/work_screen.h"
#include "libedit/library_screen.h"
#include "listing/listing.h"
#include "platform/platform.h"
#include "screens/list_finder.h"
#include "screens/screen_kit.h"
#include "screens/title_band.h"
#include "screens/unit_drawing.h"
#include "shell/main_menu.h"
#include "store/dataset.h"
#include "store/history.h"
#include "store/token_reader.h"
#include "ui/file_selector.h"
#include "ui/frames.h"
#include "ui/function_menu.h"
#include "ui/icon_table.h"
#include "ui/keyboard.h"
#include "ui/menu_tables.h"
#include "ui/pointer.h"
#include "ui/pointer_placement.h"
#include "unitedit/pin_editor.h"
#include "unitedit/unit_list_screen.h"

namespace korv {

struct System {
    explicit System(Platform& p);
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    // Makes folder the data folder: the data set's files, the error lists of the work
    // folder and what the platform remembers are taken from it.
    void use_folder(DataFolder folder);

    Platform& platform;

    // Graphics and text output.
    Planes planes;
    Palette palette;
    Font font;
    WorkScreen work_screen;

    // Data stores and files: the data set, and its stores under the names the modules know
    // them by.
    DataSet data;
    UnitStore& units;
    Library& library;
    SystemFile& system_file;
    TokenReader tokens;
    // What the editors changed, for undo and redo across their visits.
    LibraryHistory library_history{library};
    UnitHistory unit_history{units};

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
    // The toolkit every screen is given.
    ScreenKit kit{planes, font,   work_screen,   pointer, keys,         icons, placement,
                  menus,  frames, function_menu, title,   unit_drawing, finder};

    // Editors, listings, the main menu.
    PinEditor pin_editor;
    UnitListScreen unit_editor;    // each visit runs on a fresh copy
    LibraryScreen library_editor;  // each visit runs on a fresh copy
    Listings listings;
    MainMenu main_menu;
};

// Why start-up failed: the stage, and for a data file the file and its problem.
struct StartupFailure {
    enum class Stage { graphics, pointer, data_file };
    Stage stage = Stage::graphics;
    std::optional<LoadFailure> load;  // for Stage::data_file

    // The console text start-up wrote (the old system's, byte for byte).
    std::string console_text() const;
};

// The program: start-up, main menu, shutdown. Returns the exit code: 0 after the main menu,
// 1 when start-up failed; failure, when given, then says why.
int run_program(System& sys, StartupFailure* failure = nullptr);

// The first stages of start-up: graphics start, then the pointer check and set-up. Returns
// the console text of the stage that failed, or nullptr when both are ready.
const char* start_devices(System& sys);

// The line said after a failed start-up, naming what failed and what to do; folder is the
// data folder (absolute) as the advice names it.
std::string startup_advice(const StartupFailure& failure, const std::string& folder);

// The text of the message box that says the same when no terminal shows the console: the
// console text, a blank line, then each part of the advice on a line of its own (a box does
// not wrap its text).
std::string failure_box_text(const std::string& console_text, const std::string& advice);

}  // namespace korv
