// The command line of korvlib: the editor on a data folder, and the subcommands that a
// library maintainer runs without a window (init, check, list, export, diff, show).
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/help.h"

namespace korv {

// Reads the arguments after the program's name.
Command parse_command_line(const std::vector<std::string>& args);
Command parse_command_line(int argc, char** argv);

// Runs a subcommand through its row of the table (cli/help.h), the help, the version, or
// reports a usage error; returns the exit status. The editor is the program's own (main).
int run_command(const Command& cmd, std::ostream& out, std::ostream& err);

}  // namespace korv
