// What the command line asks for: the subcommand and everything its options and operands
// say, as the reading of the command line (cli/cli.h) fills it in from the one table of
// subcommands and options (cli/help.h).
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/export.h"

namespace korv {

struct Command {
    enum class Action {
        editor,           // korvlib [DIR]
        help,             // -h, --help, korvlib help
        subcommand_help,  // korvlib SUBCOMMAND --help, korvlib help SUBCOMMAND
        version,          // -V, --version
        usage_error,      // an unknown option, a missing argument, one argument too many
        init,             // init [DIR]
        check,            // check [DIR] [--strict] [-q] [--format text|json]
        list_library,     // list library [DIR] [-o FILE]
        list_units,       // list units [DIR] [-o FILE]
        export_kicad,     // export kicad [DIR] -o OUT.pretty [--pitch|--drill|--pad MM] [--dry-run]
        export_csv,       // export csv [DIR] [-o FILE]
        diff,             // diff A B [--format text|json] [--numbers]
        show,             // show FILE [--no-names] [--numbers] [--textconv]
        export_equ,       // export equ [DIR] [-o FILE.equ] --library NAME
        import_kicad,     // import kicad SOURCE [DIR] [--pitch MM] [--name NAME] [--replace]
        merge,            // merge BASE OURS THEIRS [PATH]
        catalogue,  // catalogue [DIR] [-o FILE|DIR/] [--format pdf|svg|html] [--paper] [--print]
    };
    Action action = Action::editor;
    std::string dir = ".";              // the data folder as given
    std::vector<std::string> operands;  // every word after the subcommand's name, as given
    std::string output;                 // -o: "" when not given, "-" for standard output
    bool json = false;                  // --format json
    bool strict = false;                // check --strict
    bool quiet = false;                 // check -q
    bool unit_names = true;             // show: names from tezo.nam beside the file
    bool numbers = false;               // show: entries with their numbers, for people
    bool textconv = false;              // show: never fail, for git's textconv
    FootprintSizes sizes;
    std::string subcommand;    // the subcommand's name: for subcommand_help, and the one a
                               // usage error concerns ("" for none)
    std::string error;         // what was wrong, for usage_error
    bool dry_run = false;      // export kicad, import kicad: only say what would be written
    std::string library;       // export equ --library
    std::string source;        // import kicad: the footprint file or folder
    std::string unit_name;     // import kicad --name
    bool replace = false;      // import kicad --replace
    std::string format;        // catalogue --format: pdf, svg or html ("" from the output's name)
    std::string paper = "a4";  // catalogue --paper: a4 or letter
    bool print = false;        // catalogue --print
};

// How the command line reads an option's value: the kind says what is taken and how it
// is checked before the option's row puts it into the command.
enum class OptionKind {
    flag,          // no value
    file,          // a file or folder name, not empty
    format,        // the output's format: one of the words its row's value names
    length,        // millimetres above 0, at most 1000
    library_name,  // a KiCad library name (library_name_problem)
    choice,        // one of the words its row's value names ("pdf|svg|html")
};

// An option's value as its kind read it.
struct OptionValue {
    std::string text;  // as written
    double mm = 0;     // a length
};

// Runs a subcommand; returns its exit status.
using RunSubcommand = int (*)(const Command& cmd, std::ostream& out, std::ostream& err);

}  // namespace korv
