// The command line as korvlib reads it: the editor on a folder, the subcommands and their
// options, and the usage errors that end with status 2 before anything is done.
#include <gtest/gtest.h>

#include "cli_fixture.h"

namespace korv {
namespace {

using Action = Command::Action;
using test::run_korvlib;

// This calls the parser alone, so none of the named folders or files needs to exist. Each case
// gives every field, which also checks that options not given keep their defaults: the folder ".",
// no output, text format, and 1.27, 0.8 and 1.6 mm.
TEST(CommandLine, ReadsTheActionTheFolderAndTheOptions) {
    struct Case {
        std::vector<std::string> args;
        Action action;
        std::string dir;
        std::string output;
        bool json;
        double pitch, drill, pad;
    };
    // A word that names a subcommand is read as one, so a folder called check is reached as
    // ./check, and one that begins with a dash after "--". Help and version end the reading: the
    // unknown words after them raise no error. The operands of diff and show do not go into dir,
    // which stays ".".
    const Case cases[] = {
        {{}, Action::editor, ".", "", false, 1.27, 0.8, 1.6},
        {{"lib"}, Action::editor, "lib", "", false, 1.27, 0.8, 1.6},
        {{"--", "-odd"}, Action::editor, "-odd", "", false, 1.27, 0.8, 1.6},
        {{"./check"}, Action::editor, "./check", "", false, 1.27, 0.8, 1.6},
        {{"-h"}, Action::help, ".", "", false, 1.27, 0.8, 1.6},
        {{"check", "--help"}, Action::subcommand_help, ".", "", false, 1.27, 0.8, 1.6},
        {{"export", "kicad", "-h", "-x"}, Action::subcommand_help, ".", "", false, 1.27, 0.8, 1.6},
        {{"--help", "frobnicate"}, Action::help, ".", "", false, 1.27, 0.8, 1.6},
        {{"--version"}, Action::version, ".", "", false, 1.27, 0.8, 1.6},
        {{"-V", "--frobnicate"}, Action::version, ".", "", false, 1.27, 0.8, 1.6},
        {{"init", "new"}, Action::init, "new", "", false, 1.27, 0.8, 1.6},
        {{"check"}, Action::check, ".", "", false, 1.27, 0.8, 1.6},
        {{"check", "--format", "json", "lib"}, Action::check, "lib", "", true, 1.27, 0.8, 1.6},
        {{"check", "--format=text"}, Action::check, ".", "", false, 1.27, 0.8, 1.6},
        {{"list", "library", "-o", "l.txt"},
         Action::list_library,
         ".",
         "l.txt",
         false,
         1.27,
         0.8,
         1.6},
        {{"list", "units", "lib", "-ou.txt"},
         Action::list_units,
         "lib",
         "u.txt",
         false,
         1.27,
         0.8,
         1.6},
        {{"export", "kicad", "--output=x.pretty", "lib", "--pitch", "1.27", "--drill=1.0", "--pad",
          "2"},
         Action::export_kicad,
         "lib",
         "x.pretty",
         false,
         1.27,
         1.0,
         2.0},
        {{"export", "csv", "-o", "t.csv"}, Action::export_csv, ".", "t.csv", false, 1.27, 0.8, 1.6},
        {{"export", "csv", "lib"}, Action::export_csv, "lib", "", false, 1.27, 0.8, 1.6},
        {{"list", "units", "-o", "-"}, Action::list_units, ".", "-", false, 1.27, 0.8, 1.6},
        {{"diff", "a", "b", "--format", "json"}, Action::diff, ".", "", true, 1.27, 0.8, 1.6},
        {{"show", "lib/tezo.lib"}, Action::show, ".", "", false, 1.27, 0.8, 1.6},
    };
    for (const Case& c : cases) {
        // The joined words label a failure, since the cases carry no description of their own.
        std::string shown;
        for (const std::string& a : c.args) shown += a + " ";
        SCOPED_TRACE(shown);
        const Command cmd = parse_command_line(c.args);
        // If a case is wrongly refused, the parser's own error is printed beside the action.
        EXPECT_EQ(cmd.action, c.action) << cmd.error;
        EXPECT_EQ(cmd.dir, c.dir);
        EXPECT_EQ(cmd.output, c.output);
        EXPECT_EQ(cmd.json, c.json);
        EXPECT_DOUBLE_EQ(cmd.sizes.pitch_mm, c.pitch);
        EXPECT_DOUBLE_EQ(cmd.sizes.drill_mm, c.drill);
        EXPECT_DOUBLE_EQ(cmd.sizes.pad_mm, c.pad);
    }
}

TEST(CommandLine, ReadsTheOperandsAndSwitchesOfDiffShowAndCheck) {
    // After "--" a word with a dash is an operand, and the "--" itself is not kept among them.
    const Command diff = parse_command_line({"diff", "old", "--", "-new"});
    EXPECT_EQ(diff.action, Action::diff);
    EXPECT_EQ(diff.operands, (std::vector<std::string>{"old", "-new"}));
    const Command show = parse_command_line({"show", "--no-names", "TEZO.UNT"});
    EXPECT_EQ(show.operands, (std::vector<std::string>{"TEZO.UNT"}));
    // Names are shown unless the switch turns them off, so the field is true by default, unlike
    // quiet and strict.
    EXPECT_FALSE(show.unit_names);
    EXPECT_TRUE(parse_command_line({"show", "x"}).unit_names);
    // Switches may stand before and after the folder.
    const Command check = parse_command_line({"check", "-q", "lib", "--strict"});
    EXPECT_EQ(check.dir, "lib");
    EXPECT_TRUE(check.quiet);
    EXPECT_TRUE(check.strict);
    const Command plain = parse_command_line({"check"});
    EXPECT_FALSE(plain.quiet || plain.strict);
    EXPECT_EQ(parse_command_line({"check", "--help"}).subcommand, "check");
    // For a subcommand of a group both words are kept, so that help can be given for "list units"
    // and not just for "list".
    EXPECT_EQ(parse_command_line({"list", "units", "--help"}).subcommand, "list units");
}

// Unlike the tests above, this runs the whole command, so it covers the status and both streams as
// well as the wording of the error.
TEST(CommandLine, AUsageErrorSaysWhatAndShowsTheUsageWithStatusTwo) {
    struct Case {
        std::vector<std::string> args;
        const char* concerns;  // the subcommand (or group) named before the error
        const char* error;
    };
    // An option that belongs to another subcommand gets "takes no option", while one known nowhere
    // is "unknown". Short switches are not taken apart, so -qx is refused as a whole. The word
    // after --pitch is its value even with a dash, hence the message about '-1'. A length must be
    // a number to its last character, which rules out 1mm. The drill is compared with the default
    // pad when none is given, and 1.6 against 1.6 fails because it must be smaller.
    const Case cases[] = {
        {{"--frobnicate"}, "", "unknown option '--frobnicate'"},
        {{"-x"}, "", "unknown option '-x'"},
        {{"check", "--format"}, "check", "option --format needs an argument"},
        {{"list", "units", "-o"}, "list units", "option -o needs an argument"},
        {{"list", "units", "-o", ""}, "list units", "option -o needs a file name"},
        {{"list"}, "list", "list needs what to list: library or units"},
        {{"list", "parts"}, "list", "list takes library or units, not 'parts'"},
        {{"export"}, "export", "export needs what to export: kicad, csv or equ"},
        {{"export", "gerber"}, "export", "export takes kicad, csv or equ, not 'gerber'"},
        {{"export", "kicad"}, "export kicad", "export kicad needs -o OUT.pretty"},
        {{"export", "kicad", "-o", "-"},
         "export kicad",
         "export kicad writes a folder of files, never standard output"},
        {{"diff", "a"}, "diff", "diff needs A B"},
        {{"diff", "a", "b", "c"}, "diff", "unexpected argument 'c'"},
        {{"diff", "a", "b", "-o", "x"}, "diff", "diff takes no option -o"},
        {{"diff", "a", ""}, "diff", "an empty name is no file or folder"},
        {{"show"}, "show", "show needs FILE"},
        {{"show", "tezo.lib", "--strict"}, "show", "show takes no option --strict"},
        {{"check", "--strict=yes"}, "check", "option --strict takes no value"},
        {{"check", "-qx"}, "check", "unknown option '-qx'"},
        {{"check", "--bogus"}, "check", "unknown option '--bogus'"},
        {{"list", "units", "--bogus"}, "list units", "unknown option '--bogus'"},
        {{"help", "frobnicate"}, "", "help takes the name of a subcommand, not 'frobnicate'"},
        {{"export", "kicad", "-o", "x", "--pitch", "0"},
         "export kicad",
         "--pitch takes a length in millimetres above 0, not '0'"},
        {{"export", "kicad", "-o", "x", "--pitch", "-1"},
         "export kicad",
         "--pitch takes a length in millimetres above 0, not '-1'"},
        {{"export", "kicad", "-o", "x", "--pad=1mm"},
         "export kicad",
         "--pad takes a length in millimetres above 0, not '1mm'"},
        {{"export", "kicad", "-o", "x", "--drill", "nan"},
         "export kicad",
         "--drill takes a length in millimetres above 0, not 'nan'"},
        {{"export", "kicad", "-o", "x", "--drill", "1.6"},
         "export kicad",
         "the drill (1.6 mm) must be smaller than the pad (1.6 mm)"},
        {{"check", "--format", "xml"}, "check", "--format takes text or json, not 'xml'"},
        {{"check", "--pitch", "2"}, "check", "check takes no option --pitch"},
        {{"export", "csv", "-o", "t.csv", "--pad", "2"},
         "export csv",
         "export csv takes no option --pad"},
        {{"init", "-o", "x"}, "init", "init takes no option -o"},
        {{"-o", "x"}, "", "the editor takes no option -o"},
        {{"lib", "more"}, "", "unexpected argument 'more'"},
        {{"check", "a", "b"}, "check", "unexpected argument 'b'"},
        {{"list", "library", "a", "b"}, "list library", "unexpected argument 'b'"},
        {{""}, "", "the data folder is an empty name"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) shown += a + " ";
        SCOPED_TRACE(shown);
        const auto r = run_korvlib(c.args);
        EXPECT_EQ(r.status, 2);
        // Errors and usage go to standard error, so a redirected output receives nothing from a
        // refused command.
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, test::usage_error_text(c.concerns, c.error));
        // An error outside any subcommand has no name to put before it, so these two checks do not
        // apply to it.
        if (c.concerns[0] != '\0') {
            // A result of 0 means that the text begins with this prefix; the exact comparison
            // above relies on the fixture's wording, while these two lines spell out what must be
            // in it.
            EXPECT_EQ(r.err.rfind("korvlib " + std::string(c.concerns) + ": ", 0), 0u);
            EXPECT_NE(r.err.find("usage: korvlib " + std::string(c.concerns)), std::string::npos);
        }
    }
    // The usage fits a terminal of 80 columns.
    const std::string usage = usage_text();
    // Each step goes from one line end to the next, so the walk counts on the usage text ending
    // with one.
    for (std::size_t at = 0; at < usage.size();) {
        const std::size_t end = usage.find('\n', at);
        // The length leaves out the line end and must be below 80, so a line of 79 characters is
        // the longest that passes.
        EXPECT_LT(end - at, 80u) << usage.substr(at, end - at);
        at = end + 1;
    }
}

}  // namespace
}  // namespace korv
