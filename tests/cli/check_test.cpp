// korvlib check: every finding at its file and line, the summary, the exit status, the
// JSON form, and the data sets that cannot be loaded.
#include "inspect/check.h"

#include <gtest/gtest.h>

#include "cli_fixture.h"
#include "store/token_reader.h"

namespace korv {
namespace {

using test::crlf;
using test::field;
using test::Folder;
using test::lib_line;
using test::run_korvlib;
using test::TestPart;
using test::TestUnit;
using test::unit_line;

// The first pair is pin 1, since the findings count pins from 1. No two pins share a grid point
// and all lie within x 0 to 35 and y 0 to 39, so this unit adds no pin finding to a case that
// looks for something else.
const std::vector<std::pair<int, int>> kDip8 = {{0, 0}, {0, 2}, {0, 4}, {0, 6},
                                                {6, 6}, {6, 4}, {6, 2}, {6, 0}};
// Also serves as the shape of filler units such as SPARE. Only the slot and name differ there,
// because a shape used twice is no finding.
const std::vector<std::pair<int, int>> kTo92 = {{0, 0}, {2, 0}, {4, 0}};

// Two parts bound to the two units: nothing to find. tezo.lib: the count on line 1, the
// reserved words on lines 2 to 50, the parts from line 51; tezo.unt: a unit a line from
// line 2; tezo.nam: slot and name lines from line 2.
const std::vector<TestPart> kParts = {{"NE555", 0}, {"2SC1815", 3}};
const std::vector<TestUnit> kUnits = {{0, "DIP8", kDip8}, {3, "TO92", kTo92}};

// The last element of check's JSON array.
std::string summary_json(int errors, int warnings, bool strict, int status) {
    // KORV_VERSION is a string literal joined to its neighbours at compile time. There is no comma
    // after the closing braces because nothing follows this element; the caller adds the brackets
    // of the array.
    return "  {\"summary\": {\"errors\": " + std::to_string(errors) +
           ", \"warnings\": " + std::to_string(warnings) +
           ", \"strict\": " + (strict ? "true" : "false") +
           ", \"status\": " + std::to_string(status) + ", \"version\": \"" KORV_VERSION "\"}}\n";
}

// The baseline for the other tests: the fixture's data set must give no finding, or every expected
// list below would be off. In JSON the array is not empty even then, as it still holds the summary
// element.
TEST(Check, ACleanDataSetHasNoFindingsAndEndsWithZero) {
    Folder dir;
    test::write_data_set(dir, kParts, kUnits);
    const auto r = run_korvlib({"check", dir.path()});
    EXPECT_EQ(r.out, "checked " + dir.path() + ": no findings\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
    const auto j = run_korvlib({"check", dir.path(), "--format", "json"});
    EXPECT_EQ(j.out, "[\n" + summary_json(0, 0, false, 0) + "]\n");
    EXPECT_EQ(j.status, 0);
}

TEST(Check, EachFindingNamesItsFileAndLine) {
    // The parts and units always produce a complete data set; files then replaces single files
    // byte for byte, for shapes the fixture's writer cannot produce, such as a wrong count line.
    struct Case {
        const char* what;
        std::vector<TestPart> parts;
        std::vector<TestUnit> units;
        // Files written over the data set's own, when the case needs a shape of its own.
        std::map<std::string, std::string> files;
        // The order counts, as the text is compared whole. Findings come by file, tezo.lib before
        // tezo.unt before tezo.nam, and within a file by line.
        std::vector<std::string> findings;  // the lines before the summary
        const char* summary;                // after "checked DIR: "
    };
    // Only its length is used, to cut the two characters "D/" off each expected line before the
    // real folder is put in front.
    const std::string d = "D/";  // stands for the folder; replaced below
    const Case cases[] = {
        {"an entry bound to a slot without a unit, one outside the slots",
         {{"NE555", 0}, {"2SC1815", 3}, {"LM358", 7}, {"BIG", 1000}, {"NEG", -5}},
         kUnits,
         {},
         {"D/tezo.lib:53: error: entry 3 \"LM358\" is bound to unit slot 7, which holds no unit",
          "D/tezo.lib:54: error: entry 4 \"BIG\" is bound to unit slot 1000, outside 0 to 999",
          "D/tezo.lib:55: error: entry 5 \"NEG\" is bound to unit slot -5, outside 0 to 999"},
         "3 errors, 0 warnings"},
        {"a unit no entry uses",
         kParts,
         {{0, "DIP8", kDip8}, {3, "TO92", kTo92}, {5, "SPARE", kTo92}},
         {},
         {"D/tezo.nam:6: warning: unit 5 \"SPARE\" is used by no library entry"},
         "0 errors, 1 warning"},
        {"the same name twice, also differing in case or taken from a reserved word",
         {{"NE555", 0}, {"2SC1815", 3}, {"NE555", 3}, {"2sc1815", 0}, {"W7", 0}},
         kUnits,
         {},
         {"D/tezo.lib:53: error: entry 3 \"NE555\" has the name of entry 1 \"NE555\" (line 51)",
          "D/tezo.lib:54: warning: entry 4 \"2sc1815\" can never be matched by ERROR ADD: it "
          "has lower-case letters, and error lists are read in upper case",
          "D/tezo.lib:54: warning: entry 4 \"2sc1815\" differs only in case from entry 2 "
          "\"2SC1815\" (line 52)",
          "D/tezo.lib:55: error: entry 5 \"W7\" has the name of reserved word 7 \"W7\" (line 8)"},
         "2 errors, 2 warnings"},
        {"names the error-list import cannot read",
         {{"NE555", 0},
          {"2SC1815", 3},
          {"R 1K", 0},
          {"_TP1", 3},
          {"C.1", 0},
          {"LED+", 3},
          {"*", 0},
          {"A/B-C_D", 3}},
         kUnits,
         {},
         {"D/tezo.lib:53: warning: entry 3 \"R 1K\" can never be matched by ERROR ADD: it "
          "holds a blank, which ends a name in an error list",
          "D/tezo.lib:54: warning: entry 4 \"_TP1\" can never be matched by ERROR ADD: it "
          "begins with '_', which no name in an error list begins with",
          "D/tezo.lib:55: warning: entry 5 \"C.1\" can never be matched by ERROR ADD: it holds "
          "'.', which ends a name in an error list",
          "D/tezo.lib:56: warning: entry 6 \"LED+\" can never be matched by ERROR ADD: it "
          "holds '+', which ends a name in an error list"},
         "0 errors, 4 warnings"},
        {"a slot named without a unit, a unit without a name",
         {{"NE555", 0}, {"2SC1815", 3}, {"GHOSTPART", 9}},
         kUnits,
         {{"tezo.nam", crlf({"    3", "    0", "DIP8", "    3", "TO92", "    9", "GHOST"})},
          {"tezo.unt",
           crlf({"    3", unit_line(0, kDip8), unit_line(3, kTo92), unit_line(4, kTo92)})}},
         {"D/tezo.unt:4: warning: the unit of slot 4 is not named in tezo.nam, so the editor "
          "does not show it",
          "D/tezo.nam:6: error: slot 9 \"GHOST\" is named, but tezo.unt holds no unit for it"},
         "1 error, 1 warning"},
        {"two pins on one grid point, the pins spread over lines",
         kParts,
         kUnits,
         {{"tezo.unt", "    2\r\n" + unit_line(0, kDip8) +
                           "\r\n  3  0  3  0  0  0  0  0\r\n  0  0\r\n"
                           "  2  0\r\n  0  0\r\n"}},
         {"D/tezo.unt:6: error: unit 3 \"TO92\": pin 3 is on the grid point (0, 0) of pin 1"},
         "1 error, 0 warnings"},
        {"pins the pin editor cannot reach; x 35 and y 39 it reaches",
         kParts,
         {{0, "DIP8", {{0, 0}, {35, 39}, {36, 0}, {0, 40}, {120, 80}, {1, 41}, {2, 42}}},
          {3, "TO92", kTo92}},
         {},
         {"D/tezo.unt:2: warning: unit 0 \"DIP8\": pin 3 at (36, 0), pin 4 at (0, 40), pin 5 "
          "at (120, 80), pin 6 at (1, 41) and 1 more lie outside the grid the pin editor "
          "reaches (x 0 to 35, y 0 to 39)"},
         "0 errors, 1 warning"},
        {"count lines that announce fewer entries than follow",
         kParts,
         kUnits,
         {{"tezo.lib",
           [] {
               // The 49 reserved words alone, still without a count line.
               std::vector<std::string> l = test::reserved_lines();
               l.insert(l.begin(), field(51, 8));
               l.push_back(lib_line(28, 0, "NE555"));
               l.push_back(lib_line(28, 3, "2SC1815"));
               return crlf(l);
           }()},
          {"tezo.unt", crlf({"    1", unit_line(0, kDip8), unit_line(3, kTo92)})},
          {"tezo.nam", crlf({"    1", "    0", "DIP8", "    3", "TO92", ""})}},
         {"D/tezo.lib:1: error: the count line says 51 (50 entries), but 1 more line follows "
          "from line 52: it is not loaded, and saving from the editor drops it",
          "D/tezo.unt:1: error: the count line says 1 (1 unit), but 1 more line follows from "
          "line 3: it is not loaded, and saving from the editor drops it",
          "D/tezo.nam:1: error: the count line says 1 (1 name), but 2 more lines follow from "
          "line 4: they are not loaded, and saving from the editor drops them"},
         "3 errors, 0 warnings"},
        {"a slot given twice in each unit file",
         kParts,
         kUnits,
         {{"tezo.unt",
           crlf({"    3", unit_line(0, kDip8), unit_line(3, kTo92), unit_line(3, kTo92)})},
          {"tezo.nam", crlf({"    3", "    0", "DIP8", "    3", "TO92", "    0", "DIP8"})}},
         {"D/tezo.unt:4: warning: a second unit for slot 3 (the first on line 3): this one is "
          "used, the count line counts both",
          "D/tezo.nam:6: warning: slot 0 is named a second time (first on line 2): this name "
          "is used, the count line counts both"},
         "0 errors, 2 warnings"},
    };
    // A fresh folder for each case keeps files written over in one case out of the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folder dir;
        test::write_data_set(dir, c.parts, c.units);
        // This must come after write_data_set, which writes all four files and would otherwise
        // undo the replacement.
        for (const auto& [name, bytes] : c.files) dir.write(name, bytes);
        std::string want;
        // The line is taken by value, and "D/tezo.lib:53: ..." becomes the folder's path, a slash
        // and "tezo.lib:53: ...". The findings are printed under the folder as it was given on the
        // command line.
        for (std::string line : c.findings) want += dir.path() + "/" + line.substr(d.size()) + "\n";
        want += "checked " + dir.path() + ": " + c.summary + "\n";
        const auto r = run_korvlib({"check", dir.path()});
        EXPECT_EQ(r.out, want);
        EXPECT_EQ(r.err, "");
        // rfind with position 0 looks only at the start of the text, so this is true unless the
        // summary begins with "0 errors". "1 error, 1 warning" gives true and status 1; "0 errors,
        // 4 warnings" gives false and status 0.
        const bool errors = std::string(c.summary).rfind("0 errors", 0) != 0;
        EXPECT_EQ(r.status, errors ? 1 : 0) << "errors end with 1, warnings alone with 0";
        // Each case has at least one finding, so no case is expected to end with 0 here. The flag
        // stands before the folder, which also shows that the order of the two does not matter.
        EXPECT_EQ(run_korvlib({"check", "--strict", dir.path()}).status, 1)
            << "with --strict every finding ends with 1";
    }
}

// The findings give the path as the user typed the folder, while the summary gives the full path.
// With no folder named, the file stands alone, "TEZO.LIB"; with "..", it is "../TEZO.LIB". The
// name keeps the upper case it has on disk.
TEST(Check, FilesAreNamedAsTheFolderWasAndFoundInAnyCase) {
    Folder dir;
    test::write_data_set(dir, {{"NE555", 0}, {"2SC1815", 3}, {"LM358", 7}}, kUnits);
    // The part bound to the empty slot 7 gives a finding in the renamed file, which is needed for
    // its name to be printed at all.
    std::filesystem::rename(dir / "tezo.lib", dir / "TEZO.LIB");
    // Here the test itself changes the working directory, because a command without a folder
    // argument works on the current one.
    std::filesystem::current_path(dir.path());
    const auto here = run_korvlib({"check"});
    // The lambda is called at once, so the folder "sub" is made and entered only after the first
    // run has finished. Both paths are built from dir, so they do not depend on where the first
    // run left the process.
    const auto sub = [&] {
        std::filesystem::create_directories(dir / "sub");
        std::filesystem::current_path(dir / "sub");
        return run_korvlib({"check", ".."});
    }();
    // The working directory belongs to the whole process, so it is moved out of this test's folder
    // before that folder goes away and later tests run.
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    const std::string finding =
        ":53: error: entry 3 \"LM358\" is bound to unit slot 7, which "
        "holds no unit\n";
    EXPECT_EQ(here.out, "TEZO.LIB" + finding + "checked " + dir.path() + ": 1 error, 0 warnings\n");
    EXPECT_EQ(sub.out,
              "../TEZO.LIB" + finding + "checked " + dir.path() + ": 1 error, 0 warnings\n");
}

TEST(Check, JsonGivesTheSameFindingsAsAnArray) {
    Folder dir;
    // The third part gives two findings on the same line, an error for its slot and a warning for
    // the quote mark in its name, so the order of error before warning is tested too. Unit 5 adds
    // a finding in another file.
    test::write_data_set(dir, {{"NE555", 0}, {"2SC1815", 3}, {"LM\"358\\", 7}},
                         {{0, "DIP8", kDip8}, {3, "TO92", kTo92}, {5, "SPARE", kTo92}});
    // The joined form "--format=json"; the other tests pass the format as an argument of its own,
    // so both spellings are covered.
    const auto r = run_korvlib({"check", dir.path(), "--format=json"});
    const std::string p = dir.path();
    EXPECT_EQ(
        r.out,
        "[\n"
        "  {\"file\": \"" +
            p +
            "/tezo.lib\", \"line\": 53, \"severity\": \"error\", "
            "\"check\": \"slot-empty\", \"message\": \"entry 3 \\\"LM\\\\\\\"358\\\\\\\\\\\" is "
            "bound to unit slot 7, which holds no unit\"},\n"
            "  {\"file\": \"" +
            p +
            "/tezo.lib\", \"line\": 53, \"severity\": \"warning\", "
            "\"check\": \"name-unmatchable\", \"message\": \"entry 3 \\\"LM\\\\\\\"358\\\\\\\\\\\" "
            "can never be matched by ERROR ADD: it holds '\\\"', which ends a name in an error "
            "list\"},\n"
            "  {\"file\": \"" +
            p +
            "/tezo.nam\", \"line\": 6, \"severity\": \"warning\", "
            "\"check\": \"unit-unused\", \"message\": \"unit 5 \\\"SPARE\\\" is used by no "
            "library entry\"},\n" +
            summary_json(1, 2, false, 1) + "]\n");
    // The format does not change the exit status: one error still ends with 1.
    EXPECT_EQ(r.status, 1);
}

// A load failure is reported on both streams: as a finding with a file and line on standard
// output, and as advice on standard error. Status 2 sets it apart from a data set that loads but
// has errors, which ends with 1.
TEST(Check, ADataSetThatCannotBeLoadedEndsWithTwoAndSaysWhy) {
    struct Case {
        const char* what;
        const char* file;
        std::string bytes;  // nullptr-like: "" with remove = true
        bool remove;
        // Unlike the advice, this has "error: not loaded:" between the place and the reason, in
        // the form of any other finding.
        std::string finding;  // after the folder and "/"
        std::string console;  // the start-up text, for a missing file only
        std::string advice;   // after "korvlib: " (or "korvlib check: ") and the folder
    };
    const Case cases[] = {
        {"no system file", "tezo.sys", "", true, "tezo.sys: error: not loaded: not found",
         "[ ERROR ]  System File Not Found .. ",
         "/tezo.sys not found; the data set in DIR is incomplete: put the file back, or create "
         "a new data set in an empty folder with korvlib init DIR"},
        {"a library that ends early", "tezo.lib", crlf({"      60", lib_line(27, 1, "W1")}), false,
         "tezo.lib:2: error: not loaded: the file ends after 1 entry, but its count line "
         "(60) announces 59",
         "", "/tezo.lib:2: the file ends after 1 entry, but its count line (60) announces 59"},
        {"a library count out of range", "tezo.lib", crlf({"    1999"}), false,
         "tezo.lib:1: error: not loaded: the count 1999 is not within 0 to 1998", "",
         "/tezo.lib:1: the count 1999 is not within 0 to 1998"},
        {"a library line without a number", "tezo.lib",
         crlf({"       3", lib_line(27, 1, "W1"), "  xx  1 NAME"}), false,
         "tezo.lib:3: error: not loaded: 'xx' is not a number (the kind of an entry)", "",
         "/tezo.lib:3: 'xx' is not a number (the kind of an entry)"},
        {"a unit in a slot past 999", "tezo.unt",
         crlf({"    1", "  1  0 1000  0  0  0  0  0  0  0"}), false,
         "tezo.unt:2: error: not loaded: slot 1000 is not within 0 to 999", "",
         "/tezo.unt:2: slot 1000 is not within 0 to 999"},
        {"a unit cut short", "tezo.unt", crlf({"    1", "  3  0  1  0  0  0  0  0  0  0  1"}),
         false,
         "tezo.unt:2: error: not loaded: the file ends inside the unit that starts on line 2", "",
         "/tezo.unt:2: the file ends inside the unit that starts on line 2"},
        {"a negative unit count", "tezo.unt", crlf({"   -1"}), false,
         "tezo.unt:1: error: not loaded: the count -1 is negative", "",
         "/tezo.unt:1: the count -1 is negative"},
        {"a name file without its last name", "tezo.nam", crlf({"    2", "    0", "DIP8", "    3"}),
         false, "tezo.nam:4: error: not loaded: the file ends before the name of slot 3", "",
         "/tezo.nam:4: the file ends before the name of slot 3"},
        {"an empty name file", "tezo.nam", "", false,
         "tezo.nam:1: error: not loaded: the file is empty; its first line is the count", "",
         "/tezo.nam:1: the file is empty; its first line is the count"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folder dir;
        // All files are good at first and one is then removed or replaced, so the failure can only
        // come from that file.
        test::write_data_set(dir, kParts, kUnits);
        if (c.remove) {
            std::filesystem::remove(dir / c.file);
        } else {
            dir.write(c.file, c.bytes);
        }
        // Taken after the damage is done, so the comparison at the end shows what the command
        // changed and not what the test did.
        const auto before = dir.files();
        const auto r = run_korvlib({"check", dir.path()});
        std::string advice = c.advice;
        // Only a "DIR" followed by " is" stands for the folder. The "korvlib init DIR" at the end
        // of the same advice is printed literally and must stay. In the text of the first case one
        // replacement is made, and then the search finds nothing more.
        for (std::size_t at; (at = advice.find("DIR is")) != std::string::npos;) {
            advice.replace(at, 3, dir.path());
        }
        // The finding is followed by a summary without counts, since the contents were not
        // checked.
        EXPECT_EQ(r.out, dir.path() + "/" + c.finding + "\nchecked " + dir.path() +
                             ": the data set cannot be loaded\n");
        // A missing file: the start-up text, then the advice; a file that is there but does
        // not load: its line and reason alone.
        EXPECT_EQ(r.err, c.console.empty() ? "korvlib check: " + dir.path() + advice + "\n"
                                           : "korvlib check: " + c.console +
                                                 "\nkorvlib: " + dir.path() + advice + "\n");
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(dir.files(), before) << "nothing written";
    }
}

// An empty folder gets other advice than one with only tezo.sys missing: nothing is there to put
// back, so init is offered for this very folder. The line is null in JSON, as a file that does not
// exist has none.
TEST(Check, AnEmptyFolderIsNoDataSetAndInitIsTheAdvice) {
    Folder dir;
    const auto r = run_korvlib({"check", dir.path(), "--format", "json"});
    EXPECT_EQ(r.out, "[\n  {\"file\": \"" + dir.path() +
                         "/tezo.sys\", \"line\": null, "
                         "\"severity\": \"error\", \"check\": \"not-loaded\", \"message\": \"not "
                         "loaded: not found\"},\n" +
                         summary_json(1, 0, false, 2) + "]\n");
    // The advice stays plain text on standard error even with the JSON format, so standard output
    // holds nothing but the array.
    EXPECT_EQ(r.err, "korvlib check: [ ERROR ]  System File Not Found .. \nkorvlib: " + dir.path() +
                         "/tezo.sys not found, there is no data set in " + dir.path() +
                         "; korvlib init " + dir.path() + " creates a new data set\n");
    EXPECT_EQ(r.status, 2);
    // A folder that does not exist is a different failure from an empty one: there is no finding
    // and no summary, only the system's reason on standard error.
    const auto missing = run_korvlib({"check", dir / "nowhere"});
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err, "korvlib check: cannot enter the folder " + (dir / "nowhere") +
                               ": No such file or directory\n");
    EXPECT_EQ(missing.status, 2);
}

// With --strict a warning would also end with 1, so status 0 means that the data sets have no
// finding of either kind.
TEST(Check, TheShippedDataSetsPassStrict) {
    for (const std::string& folder :
         {test::demo_folder(), std::string(KORV_SOURCE_DIR) + "/examples/template"}) {
        SCOPED_TRACE(folder);
        const auto r = run_korvlib({"check", "--strict", folder});
        EXPECT_EQ(r.out, "checked " + folder + ": no findings\n");
        EXPECT_EQ(r.status, 0);
    }
}

// What a CI job sees: errors fail, warnings pass unless --strict, -q leaves the rest out.
TEST(Check, StrictAndQuietDecideTheStatusAndWhatIsPrinted) {
    Folder both;  // an error (slot 7 is empty) and a warning (unit 5 is unused)
    test::write_data_set(both, {{"NE555", 0}, {"2SC1815", 3}, {"LM358", 7}},
                         {{0, "DIP8", kDip8}, {3, "TO92", kTo92}, {5, "SPARE", kTo92}});
    Folder warned;  // the warning alone
    test::write_data_set(warned, kParts,
                         {{0, "DIP8", kDip8}, {3, "TO92", kTo92}, {5, "SPARE", kTo92}});
    // Begins at the colon after the file name; the folder and "/tezo.lib" are put in front when it
    // is searched for.
    const std::string error_line =
        ":53: error: entry 3 \"LM358\" is bound to unit slot 7, "
        "which holds no unit\n";
    const std::string warning_line = ":6: warning: unit 5 \"SPARE\" is used by no library entry\n";
    // The folders are held by pointer, so both and warned must outlive the table.
    struct Case {
        const Folder* dir;
        std::vector<std::string> flags;
        int status;
        bool error_shown, warning_shown, summary_shown;
    };
    // -q drops the summary and whatever does not fail the run. A warning is therefore hidden by -q
    // alone but shown by -q with --strict, where it decides the status; an error is shown in each
    // row that has one.
    const Case cases[] = {
        {&both, {}, 1, true, true, true},
        {&both, {"-q"}, 1, true, false, false},
        {&both, {"--strict"}, 1, true, true, true},
        {&both, {"--strict", "--quiet"}, 1, true, true, false},
        {&warned, {}, 0, false, true, true},
        {&warned, {"-q"}, 0, false, false, false},
        {&warned, {"--strict"}, 1, false, true, true},
        {&warned, {"--strict", "-q"}, 1, false, true, false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"check", c.dir->path()};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        // Joined only to name the failing row in the test's output.
        std::string shown;
        for (const std::string& a : args) shown += a + " ";
        SCOPED_TRACE(shown);
        const auto r = run_korvlib(args);
        EXPECT_EQ(r.status, c.status);
        const std::string p = c.dir->path();
        // Both sides are bools, so this checks that the line is absent where it should be as well
        // as present where it should be.
        EXPECT_EQ(r.out.find(p + "/tezo.lib" + error_line) != std::string::npos, c.error_shown);
        EXPECT_EQ(r.out.find(p + "/tezo.nam" + warning_line) != std::string::npos, c.warning_shown);
        EXPECT_EQ(r.out.find("checked " + p) != std::string::npos, c.summary_shown);
        // The same arguments run again as JSON; the status must not depend on the format.
        args.insert(args.end(), {"--format", "json"});
        const auto j = run_korvlib(args);
        EXPECT_EQ(j.status, c.status);
        const bool strict = std::find(c.flags.begin(), c.flags.end(), "--strict") != c.flags.end();
        const int errors = c.dir == &both ? 1 : 0;
        // Quiet hides findings but not the counts: both folders have one warning, and the JSON
        // summary reports it even when -q leaves the warning's own element out.
        EXPECT_NE(j.out.find(summary_json(errors, 1, strict, c.status)), std::string::npos)
            << j.out;
        EXPECT_EQ(j.out.find("\"severity\": \"warning\"") != std::string::npos, c.warning_shown);
    }
}

// why_import_never_matches predicts what the token reader does with a name. Each name goes through
// both, so a change to the reader's rules that is not carried over to the prediction fails here.
TEST(ImportMatch, TheNamesAnErrorListCanGive) {
    struct Case {
        std::string name;
        const char* why;  // "" when the import can match it
    };
    // Several rows sit on either side of a limit: 15 characters pass and 16 do not; "*" alone
    // passes and "**" does not; "+12" may begin with a sign, but "R+1" ends at it. For a name with
    // two foreign bytes, only the first is named.
    const Case cases[] = {
        {"74LS00", ""},
        {"R-1", ""},
        {"A/B", ""},
        {"-5", ""},
        {"+12", ""},
        {"007", ""},
        {"100", ""},
        {"IC_12", ""},
        {"ABCDEFGHIJKLMNO", ""},
        {"*", ""},
        {".", ""},
        {":", ""},
        {"", "the name is empty"},
        {"ABCDEFGHIJKLMNOP", "only the first 15 characters of a name are read"},
        {" R1", "it begins with blanks"},
        {"\tR1", "it begins with blanks"},
        {"R1  ", "it ends in blanks"},
        {"r1", "it has lower-case letters, and error lists are read in upper case"},
        {"_R1", "it begins with '_', which no name in an error list begins with"},
        {"/R1", "it begins with '/', which no name in an error list begins with"},
        {"**", "it begins with '*', which no name in an error list begins with"},
        {"R+1", "it holds '+', which ends a name in an error list"},
        {"R1.5", "it holds '.', which ends a name in an error list"},
        {"R 1", "it holds a blank, which ends a name in an error list"},
        {"R\x8e\xa0", "it holds the byte \\x8E, which ends a name in an error list"},
    };
    // No data set is loaded into it, so the names are read without any entries from a library
    // file.
    Library empty;
    for (const Case& c : cases) {
        EXPECT_EQ(why_import_never_matches(c.name), c.why) << quoted_name(c.name);
        // The token reader itself: a name it can give is read back whole from its own text.
        TokenReader tokens(empty);
        tokens.token_init_bytes(c.name);
        std::string text;
        int16_t value = 0;
        int16_t word = 0;
        const SYMBOL_SET first = tokens.next_token(text, value, word);
        // The order matters: text is compared before the second call, which is given the same
        // variable to write to. The second call must find the end, or the name was only the first
        // part of what was read. The test of first is for the empty name, where text would equal
        // the name without any token having been read.
        const bool whole =
            first != EOFSYM && text == c.name && tokens.next_token(text, value, word) == EOFSYM;
        // The two must agree in both directions: a name read back whole has no reason against it,
        // and a name with a reason is not read back whole.
        EXPECT_EQ(whole, std::string(c.why).empty()) << quoted_name(c.name);
    }
}

}  // namespace
}  // namespace korv
