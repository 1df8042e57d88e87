// The editor as the kill test drives it: the program's System on the scripted platform, in
// the current folder, playing the keys of one session. The files are written by the same
// code as in the window; only the keys come from a script.
//
//   kill_editor save      a unit added and a library entry changed, Y at both exit questions
//   kill_editor discard   the same changes, N at both (the session goes to a discarded set)
//   kill_editor start     start and leave without a change (what a next run does first)
//   kill_editor settings FILE WIDTH   the window's settings written to FILE, WIDTH wide
//
// Exit status: the program's, or 3 when the session could not be played.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/scripted/scripted_platform.h"
#include "platform/settings.h"
#include "shell/system.h"

namespace {

// The changes of the session: a copy of the first unit under a new name in the first free
// slot (tezo.nam and tezo.unt both change, and one without the other does not check), and
// a new text for the first part entry of the library.
void change_the_data(korv::System& sys) {
    korv::BYTETYP record{};
    int16_t from = -1;
    int16_t free_slot = -1;
    for (int16_t slot = 0; slot < korv::UINXMAX; ++slot) {
        if (sys.units.slot_in_use(slot)) {
            if (from < 0 && sys.units.get_unit(slot, record)) from = slot;
        } else if (free_slot < 0) {
            free_slot = slot;
        }
    }
    if (from < 0 || free_slot < 0 || !sys.units.create_unit(free_slot, "KILLCOPY", record)) {
        std::fprintf(stderr, "kill_editor: no unit to copy\n");
        std::exit(3);
    }
    sys.main_menu.units_changed = 1;
    korv::SYMREC entry;
    sys.library.get_entry(50, entry);
    entry.WOD = "KILLED";
    sys.library.put_entry(50, entry);
    sys.main_menu.library_changed = 1;
}

int run_session(const std::string& mode) {
    korv::ScriptedPlatform platform;
    korv::System sys(platform);
    if (mode == "save" || mode == "discard") {
        platform.call([&] { change_the_data(sys); });
        const char answer = mode == "save" ? 'y' : 'n';
        platform.esc().chr(answer).chr(answer);
    } else if (mode == "start") {
        platform.esc();
    } else {
        return 3;
    }
    int status = 0;
    try {
        status = korv::run_program(sys);
    } catch (const korv::ScriptExhausted&) {
        std::fprintf(stderr, "kill_editor: the session asked for more keys\n%s\n",
                     platform.console_log.c_str());
        return 3;
    }
    std::fputs(platform.error_log.c_str(), stderr);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "settings") == 0) {
        korv::Settings settings;
        settings.window = {std::atoi(argv[3]), 600};
        settings.last_folder = "/kill/test";
        return korv::save_settings(argv[2], settings) ? 0 : 1;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: kill_editor save|discard|start | settings FILE WIDTH\n");
        return 3;
    }
    return run_session(argv[1]);
}
