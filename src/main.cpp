// korvlib: the library editor on the real window, and the subcommands that need none.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <new>

#include "base/quote.h"
#include "cli/cli.h"
#include "cli/init.h"
#include "cli/paths.h"
#include "platform/sdl/message_box.h"
#include "platform/sdl/sdl_platform.h"
#include "shell/first_run.h"
#include "shell/system.h"

namespace {

// Says why start-up failed: on standard error, and in a message box when no terminal
// shows the console (a desktop launcher).
void report_failure(const std::string& console_text, const std::string& advice) {
    std::fflush(stdout);
    // The console text ends without a line end; the advice starts on a line of its own.
    std::fprintf(stderr, "%s%s\n", isatty(STDOUT_FILENO) && !console_text.empty() ? "\n" : "",
                 advice.c_str());
    if (!korv::started_from_terminal()) {
        korv::show_message_box("KORVANEX LIBRARY EDITOR - start-up failed",
                               korv::failure_box_text(console_text, advice));
    }
}

int run_editor(const korv::Command& cmd, bool folder_named) {
    // The data files, and the work folder of the error lists, are read relative to the
    // current folder: the editor works in the data folder.
    korv::FolderVisit visit;
    std::string error;
    if (!visit.enter(cmd.dir, error)) {
        const std::string dir = korv::absolute_path(cmd.dir);
        // The folder's name is the operator's, but may hold any byte: shown quoted.
        report_failure(
            "", korv::quoted_for_terminal("korvlib: cannot open the folder " + dir + ": " + error +
                                          "; korvlib init " + korv::shell_word(dir) +
                                          " creates a new data set there"));
        return 1;
    }
    korv::SdlPlatform platform;
    korv::System sys(platform);
    // Started from the desktop menu without a data set here: the folder opened last, or
    // the operator's choice in a frame (shell/first_run.h).
    if (korv::first_run(sys, folder_named, korv::started_from_terminal(), korv::process_env(),
                        korv::own_program_path()) == korv::FirstRunOutcome::quit)
        return 0;
    korv::StartupFailure failure;
    const int status = korv::run_program(sys, &failure);
    if (status != 0) {
        report_failure(failure.console_text(),
                       korv::startup_advice(failure, korv::absolute_path(".")));
    }
    return status;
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
