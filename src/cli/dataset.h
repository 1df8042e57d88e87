// The data set as the subcommands load it (store/dataset.h), and what a subcommand says
// when it does not load.
#pragma once

#include <string>

#include "store/dataset.h"

namespace korv {

// The lines a subcommand writes to standard error when the data set of folder does not
// load, each after "korvlib COMMAND: " or "korvlib: ". A missing file: the console text of
// start-up, then the advice; a file that is there but does not load: the file, its line
// and the reason (FILE:LINE: reason), never the console text, which says "Not Found".
std::string load_failure_text(const std::string& command, const LoadFailure& failure,
                              const std::string& folder);

}  // namespace korv
