// The command line of korvlib: the editor on a data folder, and the subcommands that a
// library maintainer runs without a window (init, check, list, export, diff, show).
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/export.h"
#include "cli/help.h"

namespace korv {

struct Command {
    enum class Action {
        editor,           // korvlib [DIR]
        help,             // -h, --help
        subcommand_help,  // korvlib SUBCOMMAND --help
        version,          // -V, --version
        usage_error,      // an unknown option, a missing argument, one argument too many
        init,             // init [DIR]
        check,            // check [DIR] [--strict] [-q] [--format text|json]
        list_library,     // list library [DIR] [-o FILE]
        list_units,       // list units [DIR] [-o FILE]
        export_kicad,     // export kicad [DIR] -o OUT.pretty [--pitch|--drill|--pad MM] [--dry-run]
        export_csv,       // export csv [DIR] [-o FILE]
        diff,             // diff A B [--format text|json]
        show,             // show FILE [--no-names]
        export_equ,       // export equ [DIR] [-o FILE.equ] --library NAME
        import_kicad,     // import kicad SOURCE [DIR] [--pitch MM] [--name NAME] [--replace]
    };
    Action action = Action::editor;
    std::string dir = ".";              // the data folder as given
    std::vector<std::string> operands;  // every word after the subcommand's name, as given
    std::string output;                 // -o: "" when not given, "-" for standard output
    bool json = false;                  // --format json
    bool strict = false;                // check --strict
    bool quiet = false;                 // check -q
    bool unit_names = true;             // show: names from tezo.nam beside the file
    FootprintSizes sizes;
    std::string subcommand;  // the subcommand's name, for subcommand_help
    std::string error;       // what was wrong, for usage_error
    bool dry_run = false;    // export kicad, import kicad: only say what would be written
    std::string library;     // export equ --library
    std::string source;      // import kicad: the footprint file or folder
    std::string unit_name;   // import kicad --name
    bool replace = false;    // import kicad --replace
};

// Reads the arguments after the program's name.
Command parse_command_line(const std::vector<std::string>& args);
Command parse_command_line(int argc, char** argv);

// Runs a subcommand, or reports a usage error; returns the exit status. The editor, the
// help and the version are the program's own (main).
int run_command(const Command& cmd, std::ostream& out, std::ostream& err);

// The check of the data set in cmd.dir, as `korvlib check` prints it; the exit status: 0 no
// error (no finding at all with strict), 1 an error (or a warning with strict) or the output
// could not be written, 2 the data set cannot be loaded.
int run_check(const Command& cmd, std::ostream& out, std::ostream& err);

}  // namespace korv
