// The editor on the real window: the part of korvlib that needs SDL and, for printing, CUPS.
// Built as the editor's run-time module, not as part of the shell layer's library.
#include "shell/editor_module.h"

#include <unistd.h>

#include <cstdio>

#include "base/folders.h"
#include "base/quote.h"
#include "base/text.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "shell/first_run.h"
#include "shell/system.h"
#include "store/dataset_maker.h"

namespace {

// Says why start-up failed: on standard error, and in a message box when no terminal
// shows the console (a desktop launcher).
void report_failure(const std::string& console_text, const std::string& advice) {
    // The advice names the folder and what the environment holds: shown quoted.
    const std::string shown = korv::quoted_for_terminal(advice);
    std::fflush(stdout);
    // The console text ends without a line end; the advice starts on a line of its own.
    std::fprintf(stderr, "%s%s\n", isatty(STDOUT_FILENO) && !console_text.empty() ? "\n" : "",
                 shown.c_str());
    if (!korv::started_from_terminal()) {
        korv::show_message_box("KORVANEX LIBRARY EDITOR - start-up failed",
                               korv::failure_box_text(console_text, shown));
    }
}

int run_editor(const std::string& dir, bool folder_named) {
    // The data files, and the work folder of the error lists, are taken from the data
    // folder. A data file named (a launcher given tezo.lib) stands for its folder.
    const std::string folder = korv::data_folder_of(dir);
    std::string error;
    std::optional<korv::DataFolder> data_folder = korv::DataFolder::open(folder, error);
    if (!data_folder) {
        const std::string dir = korv::absolute_path(folder);
        // The folder's name is the operator's, but may hold any byte: shown quoted.
        report_failure(
            "", korv::quoted_for_terminal("korvlib: cannot open the folder " + dir + ": " + error +
                                          "; korvlib init " + korv::shell_word(dir) +
                                          " creates a new data set there"));
        return 1;
    }
    const std::unique_ptr<korv::Platform> platform = korv::make_window_platform();
    korv::System sys(*platform);
    sys.use_folder(std::move(*data_folder));
    // Started from the desktop menu without a data set here: the folder opened last, or
    // the operator's choice in a frame (shell/first_run.h).
    if (korv::first_run(sys, folder_named, korv::started_from_terminal(), korv::process_env(),
                        korv::own_program_path()) == korv::FirstRunOutcome::quit)
        return 0;
    korv::StartupFailure failure;
    const int status = korv::run_program(sys, &failure);
    if (status != 0) {
        report_failure(failure.console_text(),
                       korv::startup_advice(failure, sys.data.folder.absolute()));
    }
    return status;
}

}  // namespace

extern "C" int korv_editor_main(const char* dir, int folder_named) {
    return run_editor(dir != nullptr ? dir : "", folder_named != 0);
}
