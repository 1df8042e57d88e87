// The subcommands as the table of the command line (cli/help.h) runs them: each takes the
// command as read and returns its exit status.
#pragma once

#include <ostream>

#include "cli/command.h"

namespace korv {

int run_init(const Command& cmd, std::ostream& out, std::ostream& err);
// The check of the data set in cmd.dir, as `korvlib check` prints it; the exit status: 0 no
// error (no finding at all with strict), 1 an error (or a warning with strict) or the output
// could not be written, 2 the data set cannot be loaded.
int run_check(const Command& cmd, std::ostream& out, std::ostream& err);
int run_list(const Command& cmd, std::ostream& out, std::ostream& err);
int run_export_kicad(const Command& cmd, std::ostream& out, std::ostream& err);
int run_export_csv(const Command& cmd, std::ostream& out, std::ostream& err);
int run_export_equ(const Command& cmd, std::ostream& out, std::ostream& err);
int run_import_kicad_command(const Command& cmd, std::ostream& out, std::ostream& err);
int run_diff_command(const Command& cmd, std::ostream& out, std::ostream& err);
int run_show_command(const Command& cmd, std::ostream& out, std::ostream& err);
// git's merge driver for one data file: 0 merged, 1 a conflict (written into OURS), 2 a
// usage error or a side that cannot be read.
int run_merge(const Command& cmd, std::ostream& out, std::ostream& err);

}  // namespace korv
