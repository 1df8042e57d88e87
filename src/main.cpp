// korvlib: the subcommands, which need no window, and the library editor on the real
// window, whose module (with SDL and CUPS) is loaded only when the editor starts.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <new>

#include "base/run_time_module.h"
#include "cli/cli.h"
#include "cli/init.h"
#include "shell/editor_module.h"

namespace {

int run_editor(const korv::Command& cmd, bool folder_named) {
    std::string error;
    const auto editor = reinterpret_cast<korv::EditorMain>(korv::open_module_entry(
        korv::own_program_path(), korv::kEditorModule, korv::kEditorEntry, error));
    if (editor == nullptr) {
        std::fprintf(stderr, "korvlib: cannot start the editor: %s\n", error.c_str());
        return 1;
    }
    return editor(cmd.dir.c_str(), folder_named ? 1 : 0);
}

// What ran out of memory, for the message: "korvlib", "korvlib check", "korvlib import
// kicad". Built before anything runs, so that saying it needs no memory then.
std::string command_words(int argc, char** argv) {
    std::string words = "korvlib";
    for (int i = 1; i < argc && i < 3; ++i) {
        const std::string word = argv[i];
        if (word.empty() || word[0] == '-' || word.find_first_of("/.") != std::string::npos) break;
        words += " " + word;
        if (word != "list" && word != "export" && word != "import") break;
    }
    return words;
}

int run(int argc, char** argv) {
    const korv::Command cmd = korv::parse_command_line(argc, argv);
    switch (cmd.action) {
        case korv::Command::Action::editor:
            return run_editor(cmd, argc > 1);
        default:
            return korv::run_command(cmd, std::cout, std::cerr);
    }
}

}  // namespace

// Out of memory anywhere (a huge file, a tight ulimit -v) ends the program with a reason
// and status 2 instead of an abort. Every file is written through a temporary renamed into
// place, so the unwinding leaves each file old or new whole, and writes nothing more.
int main(int argc, char** argv) {
    std::string what;
    try {
        what = command_words(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("korvlib: out of memory\n", stderr);
        return 2;
    }
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fflush(stdout);
        std::fprintf(stderr, "%s%s: out of memory\n", isatty(STDOUT_FILENO) ? "\n" : "",
                     what.c_str());
        return 2;
    }
}
