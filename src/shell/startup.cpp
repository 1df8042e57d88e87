#include <cstdlib>

#include "base/display_advice.h"
#include "platform/hangup.h"
#include "shell/system.h"

namespace korv {

namespace {
// Console texts of the device checks of start-up.
const char* const kErrGraph = "Error GraphMode MisMatch...";
const char* const kErrMouse = "[ ERROR ]  MouseMode MisMatch...";
}  // namespace

std::string StartupFailure::console_text() const {
    switch (stage) {
        case Stage::graphics:
            return kErrGraph;
        case Stage::pointer:
            return kErrMouse;
        case Stage::data_file:
            break;
    }
    return load ? load->console_text() : std::string();
}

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

int run_program(System& sys, StartupFailure* failure) {
    Platform& p = sys.platform;
    // A hang-up ends the session through the main menu, which keeps the changes.
    const HangupWatch hangup;
    sys.menus.pushed = 0;

    // A start-up that fails ends with status 1, so that scripts and launchers can tell.
    if (const char* error = start_devices(sys)) {
        p.console_write(error);
        // Nothing was opened when graphics failed; after a missing pointer, the window.
        const bool no_pointer = error == kErrMouse;
        if (no_pointer) p.close_display();
        if (failure != nullptr) {
            *failure = StartupFailure{};
            failure->stage =
                no_pointer ? StartupFailure::Stage::pointer : StartupFailure::Stage::graphics;
        }
        return 1;
    }
    p.console_clear();

    int status = 0;
    // The four files in their fixed order, each after its loading line.
    const std::optional<LoadFailure> failed = sys.data.load(
        [&](DataFile f) { p.console_write(std::string(data_file_loading_text(f)) + "\n"); });
    if (failed) {
        p.console_write(failed->console_text());
        if (failure != nullptr) *failure = StartupFailure{StartupFailure::Stage::data_file, failed};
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

std::string startup_advice(const StartupFailure& failure, const std::string& folder) {
    switch (failure.stage) {
        case StartupFailure::Stage::graphics:
            return no_display_advice(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"),
                                     std::getenv("SDL_VIDEODRIVER"));
        case StartupFailure::Stage::pointer:
            return "korvlib: no pointer could be set up for the window";
        case StartupFailure::Stage::data_file:
            break;
    }
    return failure.load ? load_advice(*failure.load, folder) : std::string();
}

std::string failure_box_text(const std::string& console_text, const std::string& advice) {
    std::string text = console_text.empty() ? "" : console_text + "\n\n";
    for (std::size_t at = 0;;) {
        const std::size_t end = advice.find("; ", at);
        if (end == std::string::npos) return text + advice.substr(at);
        text += advice.substr(at, end - at + 1) + "\n";
        at = end + 2;
    }
}

}  // namespace korv
