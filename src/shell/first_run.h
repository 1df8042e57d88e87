// A start from the desktop menu: no folder named, no terminal, and no data set in the
// current folder (a launcher starts programs in the home folder). The editor then opens
// the data folder it opened last, or asks in a frame of its own what to start with: a
// copy of the demo or a new data set, each in a folder under the desktop's documents
// folder, or nothing. From a terminal everything stays as it was: the console lines, the
// advice, status 1.
#pragma once

#include <string>

#include "platform/settings.h"
#include "shell/system.h"
#include "store/dataset_maker.h"

namespace korv {

// Not started from a terminal: neither standard input nor standard output is one (a
// launcher gives /dev/null and a log). A terminal with one of them redirected still
// counts as a terminal.
bool started_from_terminal();

// The folders the choices work with.
struct FirstRunPlaces {
    std::string here;             // the current folder, where no data set was found
    std::string demo_source;      // the installed demo data set, "" when there is none
    std::string template_source;  // the template of a new data set, "" when there is none
    std::string demo_copy;        // where "Try the demo" copies the demo (or finds its copy)
    std::string new_data_set;     // where "New data set" makes one: a folder without one
};
// exe is the program's own path: the demo and the template are looked for beside it
// (share/korvlib/demo, share/korvlib/template), then in the source tree.
FirstRunPlaces first_run_places(const EnvLookup& env, const std::string& exe);

// The operator's answer in the first-run frame.
enum class FirstRunChoice { try_demo, new_data_set, quit };

// The frame with the three buttons "Try the demo", "New data set" and "Quit" over the
// working screen; T, N and Q choose as the buttons do, ESC or the right button is Quit.
// The screen under the frame is restored. Graphics and the pointer must be started.
FirstRunChoice ask_first_run(System& sys, const FirstRunPlaces& places);

// Carries out a choice: copies the demo (its files not yet in demo_copy) or makes the new
// data set. The folder to open, or "" after saying why not on standard error (why, when
// given, holds the message frame's text).
std::string carry_out(FirstRunChoice choice, const FirstRunPlaces& places, std::string* why);

// What the editor does after the first-run step.
enum class FirstRunOutcome {
    as_usual,  // run in the current folder (which now may be another one)
    quit,      // the operator chose Quit: end with status 0
};

// The first-run step of the editor: does nothing when a folder was named, when started
// from a terminal, or when the current folder holds a data file. Otherwise it enters the
// last data folder of the settings when that holds one, else asks (the window opens for
// the frame) and enters the folder of the choice. When no window can be opened it does
// nothing either: start-up then fails as it always did.
FirstRunOutcome first_run(System& sys, bool folder_named, bool from_terminal, const EnvLookup& env,
                          const std::string& exe);

}  // namespace korv
