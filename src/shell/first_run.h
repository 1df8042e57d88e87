// A start from the desktop: no terminal, and either no folder named in a folder without a
// data set (a launcher starts programs in the home folder), or a folder named that holds
// none. The editor then opens the data folder it opened last (when none was named), or
// asks in a frame of its own what to start with: a copy of the demo, a new data set, a
// data set opened with the folder browser, one of the last data sets opened, or nothing.
// From a terminal everything stays as it was: the console lines, the advice, status 1.
#pragma once

#include <string>
#include <vector>

#include "platform/settings.h"
#include "shell/system.h"
#include "store/dataset_maker.h"

namespace korv {

// Not started from a terminal: neither standard input nor standard output is one (a
// launcher gives /dev/null and a log). A terminal with one of them redirected still
// counts as a terminal.
bool started_from_terminal();

// The folder to open for what the command line names: a data file (tezo.lib, in any case
// of its name) stands for its folder; anything else is the folder itself.
std::string data_folder_of(const std::string& named);

// True when folder (absolute) lies in the backup folder, where discarded sets and kept
// copies are: such a folder is never remembered as one opened.
bool in_backup_folder(const std::string& folder);

// The folders the choices work with.
struct FirstRunPlaces {
    std::string here;             // the data folder named, where no data set was found
    std::string home;             // the home folder, "" when unknown
    std::string documents;        // the desktop's documents folder (the home when unknown)
    std::string demo_source;      // the installed demo data set, "" when there is none
    std::string template_source;  // the template of a new data set, "" when there is none
    std::string demo_copy;        // where "Try the demo" copies the demo (or finds its copy)
    std::string new_data_set;     // where "New data set" makes one: a folder without one
    // The last data sets opened that still hold one, the newest first (at most five).
    std::vector<std::string> recent;
};
// exe is the program's own path: the demo and the template are looked for beside it
// (share/korvlib/demo, share/korvlib/template), then in the source tree. here is the data
// folder named, absolute (empty: the current directory).
FirstRunPlaces first_run_places(const EnvLookup& env, const std::string& exe,
                                const std::string& here = std::string());

// Which frame asks.
enum class FirstRunFrame {
    first_start,    // no folder named: "Try the demo", "New data set", "Open a data set", "Quit"
    no_data_named,  // a folder named without a data set: "New data set here", "Open another",
                    // "Quit"
};

// The operator's answer in the frame.
enum class FirstRunChoice { try_demo, new_data_set, new_here, open, recent, quit };
struct FirstRunAnswer {
    FirstRunChoice choice = FirstRunChoice::quit;
    int recent = -1;  // FirstRunChoice::recent: the index into places.recent
};

// The frame with its buttons over the working screen, and the recent data sets below them;
// the buttons' first letters and the recent ones' numbers 1-5 choose as a click does, ESC
// or the right button is Quit. The working screen is drawn again afterwards. Graphics and
// the pointer must be started.
FirstRunAnswer ask_first_run(System& sys, const FirstRunPlaces& places, FirstRunFrame frame);

// Carries out a choice that makes a folder: copies the demo (its files not yet in
// demo_copy) or makes the new data set (in new_data_set, or for new_here in here). The
// folder to open, or "" after saying why not on standard error (why, when given, holds the
// message frame's text).
std::string carry_out(FirstRunChoice choice, const FirstRunPlaces& places, std::string* why);

// What the editor does after the first-run step.
enum class FirstRunOutcome {
    as_usual,  // run in the data folder (which now may be another one)
    quit,      // the operator chose Quit: end with status 0
};

// The first-run step of the editor: does nothing when started from a terminal, or when the
// data folder (sys.data.folder) holds a data file. Otherwise, with no folder named, it makes
// the last data folder of the settings the data folder when that holds one, else asks (the
// window opens for the frame) and takes the folder of the choice; with a folder named, it asks what
// to do instead. When no window can be opened it does nothing either: start-up then fails as it
// always did. A data folder in the backup folder is not remembered as one opened.
FirstRunOutcome first_run(System& sys, bool folder_named, bool from_terminal, const EnvLookup& env,
                          const std::string& exe);

}  // namespace korv
