// The data set as the subcommands load it (store/dataset.h), and what a subcommand says
// when it does not load.
#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "cli/paths.h"
#include "store/dataset.h"

namespace korv {

// The lines a subcommand writes to standard error when the data set of folder does not
// load, each after "korvlib COMMAND: " or "korvlib: ". A missing file: the console text of
// start-up, then the advice; a file that is there but does not load: the file, its line
// and the reason (FILE:LINE: reason), never the console text, which says "Not Found".
std::string load_failure_text(const std::string& command, const LoadFailure& failure,
                              const DataFolder& folder);

// The exit status of a subcommand whose data set cannot be read.
constexpr int kCannotRead = 2;

// The data set of the folder dir, loaded as the editor loads it, for the subcommand
// command; nullptr after saying why on err (load_failure_text). layout, when given, gets
// the files' names and where their records lie.
std::unique_ptr<DataSet> load_data_in(const char* command, const std::string& dir,
                                      std::ostream& err, DataLayout* layout = nullptr);
// The folder dir opened for the subcommand command; nothing after saying why on err.
std::optional<DataFolder> open_data_folder(const char* command, const std::string& dir,
                                           std::ostream& err);

}  // namespace korv
