#include "platform/hangup.h"
#include "shell/system.h"

namespace korv {

namespace {
// Console texts of start-up, as UTF-8.
const char* const kLoadSystem = "システム　ファイルローディング........";
const char* const kLoadLibrary = "ライブラリファイルローディング........";
const char* const kLoadUnit = "ユニット　ファイルローディング........";
const char* const kLoadUnitName = "ユニットネーム　ファイルローディング........";
const char* const kErrGraph = "Error GraphMode MisMatch...";
const char* const kErrMouse = "[ ERROR ]  MouseMode MisMatch...";
const char* const kErrSystem = "[ ERROR ]  System File Not Found .. ";
const char* const kErrLibrary = "[ ERROR ]  Library File Not Found .. ";
const char* const kErrUnit = "[ ERROR ]  PartsUnit File Not Found .. ";
const char* const kErrUnitName = "[ ERROR ]  PartsName File Not Found .. ";

// Loads the four files in their fixed order, each after its loading line. Returns the
// error text of the first that fails, or nullptr when all are loaded.
const char* load_files(System& sys) {
    Platform& p = sys.platform;
    p.console_write(std::string(kLoadSystem) + "\n");
    if (!sys.system_file.SYSLOAD()) return kErrSystem;
    p.console_write(std::string(kLoadLibrary) + "\n");
    if (!sys.library.LIBLOADM()) return kErrLibrary;
    p.console_write(std::string(kLoadUnit) + "\n");
    if (!sys.units.UNITLOAD(IDSTR)) return kErrUnit;
    p.console_write(std::string(kLoadUnitName) + "\n");
    if (!sys.units.UNAMELOAD()) return kErrUnitName;
    return nullptr;
}
}  // namespace

const char* start_devices(System& sys) {
    // Display check and graphics start.
    if (!sys.work_screen.start_graphics()) return kErrGraph;
    sys.planes.init();
    sys.palette.init();

    // Pointer check and set-up.
    if (!sys.pointer.open()) return kErrMouse;
    sys.pointer.clear_event();
    sys.pointer.set_speed(8);
    sys.pointer.set_display_mode(1);
    sys.pointer.set_shape(8, 8, USERMOUSECURSOR);
    sys.pointer.install_handler();
    return nullptr;
}

int run_program(System& sys, std::string* failure) {
    Platform& p = sys.platform;
    // A hang-up ends the session through the main menu, which keeps the changes.
    const HangupWatch hangup;
    sys.menus.pushed = 0;

    // A start-up that fails ends with status 1, so that scripts and launchers can tell.
    if (const char* error = start_devices(sys)) {
        p.console_write(error);
        // Nothing was opened when graphics failed; after a missing pointer, the window.
        if (error == kErrMouse) p.close_display();
        if (failure != nullptr) *failure = error;
        return 1;
    }
    p.console_clear();

    int status = 0;
    sys.units.UNAMEINIT();
    if (const char* error = load_files(sys)) {
        p.console_write(error);
        if (failure != nullptr) *failure = error;
        status = 1;
    } else {
        sys.icons.load(CADICON.data(), 0, 199);
        p.console_clear();
        sys.main_menu.run();
        p.console_clear();
    }

    sys.planes.clear(0);
    sys.pointer.close();
    p.close_display();
    return status;
}

}  // namespace korv
