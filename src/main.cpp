// korvlib: the subcommands, which need no window, and the library editor on the real
// window, whose module (with SDL and CUPS) is loaded only when the editor starts.
#include <cstdio>
#include <iostream>

#include "base/run_time_module.h"
#include "cli/cli.h"
#include "cli/init.h"
#include "editor_module.h"

namespace {

int run_editor(const korv::Command& cmd, bool folder_named) {
    std::string error;
    const auto editor = reinterpret_cast<korv::EditorMain>(korv::open_module_entry(
        korv::own_program_path(), korv::kEditorModule, korv::kEditorEntry, error));
    if (editor == nullptr) {
        std::fprintf(stderr, "korvlib: cannot start the editor: %s\n", error.c_str());
        return 1;
    }
    return editor(&cmd, folder_named ? 1 : 0);
}

}  // namespace

int main(int argc, char** argv) {
    const korv::Command cmd = korv::parse_command_line(argc, argv);
    switch (cmd.action) {
        case korv::Command::Action::help:
            return korv::run_command(cmd, std::cout, std::cerr);
        case korv::Command::Action::version:
            std::printf("korvlib %s\n", KORV_VERSION);
            return 0;
        case korv::Command::Action::editor:
            return run_editor(cmd, argc > 1);
        default:
            return korv::run_command(cmd, std::cout, std::cerr);
    }
}
