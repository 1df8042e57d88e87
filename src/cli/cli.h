// The command line of korvlib: the editor on a data folder, and the subcommands that a
// library maintainer runs without a window (init, check, list, export).
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/export.h"

namespace korv {

struct Command {
    enum class Action {
        editor,           // korvlib [DIR]
        help,             // -h, --help
        version,          // -V, --version
        usage_error,      // an unknown option, a missing argument, one argument too many
        init,             // init [DIR]
        check,            // check [DIR] [--format text|json]
        list_library,     // list library [DIR] [-o FILE]
        list_units,       // list units [DIR] [-o FILE]
        export_kicad,     // export kicad [DIR] -o OUT.pretty [--pitch MM] [--drill MM] [--pad MM]
        export_csv,       // export csv [DIR] -o FILE.csv
        export_equ,       // export equ [DIR] -o FILE.equ --library NAME
        import_kicad,     // import kicad FOOTPRINT.kicad_mod|LIB.pretty [DIR] [--pitch MM]
        subcommand_help,  // export --help, import --help: the text in help
    };
    Action action = Action::editor;
    std::string dir = ".";  // the data folder as given
    std::string output;     // -o, "" for standard output
    bool json = false;      // check --format json
    FootprintSizes sizes;
    std::string error;     // what was wrong, for usage_error
    bool dry_run = false;  // export kicad, import kicad: only say what would be written
    std::string library;   // export equ --library
    std::string source;    // import kicad: the footprint file or folder
    std::string help;      // subcommand_help
};

// Reads the arguments after the program's name.
Command parse_command_line(const std::vector<std::string>& args);
Command parse_command_line(int argc, char** argv);

// The short usage said after a usage error.
std::string usage_text();

// Runs a subcommand, or reports a usage error; returns the exit status. The editor, the
// help and the version are the program's own (main).
int run_command(const Command& cmd, std::ostream& out, std::ostream& err);

// The check of the data set in dir, as `korvlib check` prints it; the exit status: 0 no
// findings, 1 findings, 2 the data set cannot be loaded.
int run_check(const std::string& dir, bool json, std::ostream& out, std::ostream& err);

}  // namespace korv
