// korvlib show: one data file a record a line, its kind found from its name or its
// contents, the unit names from tezo.nam beside it unless told not to.
#include "cli/show.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <thread>

#include "cli_fixture.h"

namespace korv {
namespace {

using test::Folder;
using test::run_korvlib;

// The test data writes pins as pairs of numbers; show prints this unit as "3 pins: 0,0 2,0 4,0".
const std::vector<std::pair<int, int>> kTo92 = {{0, 0}, {2, 0}, {4, 0}};

// One unit serves two entries: 2SC1815 and LM 358 both point to slot 3, while -1 leaves SW4P with
// no unit. LM 358 also brings a name with a blank inside into the listing.
void write_small(const Folder& dir) {
    test::write_data_set(dir, {{"2SC1815", 3}, {"SW4P", -1}, {"LM 358", 3}}, {{3, "TO92", kTo92}});
}

TEST(Show, EachKindOneRecordALine) {
    Folder dir;
    write_small(dir);
    const auto lib = run_korvlib({"show", dir / "tezo.lib"});
    EXPECT_EQ(lib.status, 0);
    const std::string entries = lib.out.substr(lib.out.find("entry "));
    // No position on a line: an entry inserted or removed changes no other line.
    EXPECT_EQ(entries,
              "entry 2SC1815          CAMPAT     unit 3 TO92\n"
              "entry SW4P             CAMPAT     no unit\n"
              "entry LM 358           CAMPAT     unit 3 TO92\n");
    EXPECT_EQ(lib.out.substr(0, lib.out.find('\n')), "word  W1               CAMCOM     1");
    const auto bare = run_korvlib({"show", "--no-names", dir / "tezo.lib"});
    EXPECT_NE(bare.out.find("entry 2SC1815          CAMPAT     unit 3\n"), std::string::npos);
    // For people, the numbers the editor shows.
    const auto numbered = run_korvlib({"show", "--numbers", dir / "tezo.lib"});
    EXPECT_EQ(numbered.out.substr(numbered.out.find("entry ")),
              "entry    1 2SC1815          CAMPAT     unit 3 TO92\n"
              "entry    2 SW4P             CAMPAT     no unit\n"
              "entry    3 LM 358           CAMPAT     unit 3 TO92\n");
    EXPECT_EQ(numbered.out.substr(0, numbered.out.find('\n')),
              "word     1 W1               CAMCOM     1");

    const auto units = run_korvlib({"show", dir / "tezo.unt"});
    EXPECT_EQ(units.out, "unit   3 TO92           3 pins: 0,0 2,0 4,0\n");
    EXPECT_EQ(run_korvlib({"show", dir / "tezo.unt", "--no-names"}).out,
              "unit   3   3 pins: 0,0 2,0 4,0\n");
    EXPECT_EQ(run_korvlib({"show", dir / "tezo.nam"}).out, "unit   3 TO92\n");
    const auto sys = run_korvlib({"show", dir / "tezo.sys"});
    EXPECT_EQ(sys.out.substr(0, sys.out.find("line  5")),
              "line  1: KORVANEX TEST\nline  2: board\\\nline  3: err\\\nline  4: net\\\n");
}

TEST(Show, TheKindFromTheNameOrTheContents) {
    Folder dir;
    write_small(dir);
    struct Case {
        const char* name;  // the copy's name
        const char* from;  // the file copied
        std::optional<DataFile> kind;
    };
    const Case cases[] = {
        {"TEZO.LIB", "tezo.lib", DataFile::library},
        {"old.unt", "tezo.unt", DataFile::units},
        {"a1b2c3_tezo.nam", "tezo.nam", DataFile::names},  // as git names a side it writes
        {"parts", "tezo.lib", DataFile::library},
        {"pins", "tezo.unt", DataFile::units},
        {"names", "tezo.nam", DataFile::names},
        {"settings", "tezo.sys", std::nullopt},  // a system file is known by its name alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write(c.name, dir.read(c.from));
        EXPECT_EQ(named_file_kind(dir / c.name, dir.read(c.name)), c.kind);
    }
}

// As git's textconv, show never fails a diff: a file that does not load is shown as its
// lines after one line saying why, its conflict markers named, with status 0.
TEST(Show, AsATextconvAFileThatDoesNotLoadIsShownAsItIs) {
    Folder dir;
    write_small(dir);
    const std::string lib = dir.read("tezo.lib");
    const std::size_t first_entry = lib.find("2SC1815");
    const std::size_t line_start = lib.rfind('\n', first_entry) + 1;
    const std::size_t line_end = lib.find('\n', first_entry) + 1;
    // Two branches renamed the first part differently: git leaves both lines in markers.
    const std::string conflicted = lib.substr(0, line_start) + "<<<<<<< HEAD\r\n" +
                                   lib.substr(line_start, line_end - line_start) + "=======\r\n" +
                                   lib.substr(line_start, line_end - line_start)
                                       .replace(first_entry - line_start, 7, "BC547  ") +
                                   ">>>>>>> rename\r\n" + lib.substr(line_end);
    dir.write("conflicted.lib", conflicted);
    dir.write("broken.lib", "    9\r\n      27       1 ONLY\r\n");
    const int marker = 1 + static_cast<int>(std::count(
                               lib.begin(), lib.begin() + static_cast<long>(line_start), '\n'));
    struct Case {
        std::string file;
        std::string first_line;
        std::vector<std::string> shown;  // lines that follow, among others
    };
    const Case cases[] = {
        {dir / "broken.lib",
         "korvlib show: " + (dir / "broken.lib") +
             ":2: the file ends after 1 entry, but its count line (9) announces 8; its lines as "
             "they are:",
         {"    9", "      27       1 ONLY"}},
        {dir / "conflicted.lib",
         "korvlib show: " + (dir / "conflicted.lib") + ":" + std::to_string(marker) +
             ": merge conflict at line " + std::to_string(marker) +
             ": HEAD; its lines as they are:",
         {"merge conflict: ours begins: <<<<<<< HEAD",
          "merge conflict: theirs begins: =======", "merge conflict: theirs ends: >>>>>>> rename"}},
        {dir / "gone.lib",
         "korvlib show: " + (dir / "gone.lib") +
             ": No such file or directory; its lines as "
             "they are:",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto r = run_korvlib({"show", "--textconv", "--no-names", c.file});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out.substr(0, r.out.find('\n')), c.first_line);
        for (const std::string& line : c.shown) {
            EXPECT_NE(r.out.find("\n" + line + "\n"), std::string::npos) << line;
        }
    }
    // Both names of the conflict are on lines of their own, readable in a diff.
    const auto both = run_korvlib({"show", "--textconv", dir / "conflicted.lib"});
    EXPECT_NE(both.out.find("2SC1815"), std::string::npos);
    EXPECT_NE(both.out.find("BC547"), std::string::npos);
    // A file that loads is shown as without --textconv.
    EXPECT_EQ(run_korvlib({"show", "--textconv", dir / "tezo.lib"}).out,
              run_korvlib({"show", dir / "tezo.lib"}).out);
}

// A pipe (git show ... |, <(...), /dev/stdin) is read to its end, its kind from what it
// holds, for show and for either side of diff.
TEST(Show, APipeIsReadAndItsKindFoundFromItsContents) {
    Folder dir;
    write_small(dir);
    for (const char* from : {"tezo.lib", "tezo.unt", "tezo.nam"}) {
        SCOPED_TRACE(from);
        const std::string pipe = dir / "pipe";
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
        const std::string bytes = dir.read(from);
        std::thread writer([&] { std::ofstream(pipe, std::ios::binary) << bytes; });
        const auto shown = run_korvlib({"show", "--no-names", pipe});
        writer.join();
        EXPECT_EQ(shown.status, 0) << shown.err;
        EXPECT_EQ(shown.out, run_korvlib({"show", "--no-names", dir / from}).out);

        std::thread again([&] { std::ofstream(pipe, std::ios::binary) << bytes; });
        const auto same = run_korvlib({"diff", pipe, dir / from});
        again.join();
        EXPECT_EQ(same.status, 0) << same.err;
        EXPECT_EQ(same.out, "");
        ::unlink(pipe.c_str());
    }
}

TEST(Show, AFileThatCannotBeShownEndsWithTwo) {
    Folder dir;
    write_small(dir);
    dir.write("broken.lib", "    9\r\n      27       1 ONLY\r\n");
    dir.write("notes.txt", "hello\n");
    struct Case {
        std::string file;
        std::string err;
    };
    const Case cases[] = {
        {dir / "gone.lib", "korvlib show: " + (dir / "gone.lib") + ": No such file or directory\n"},
        {dir / "broken.lib",
         "korvlib show: " + (dir / "broken.lib") +
             ":2: the file ends after 1 entry, but its count line (9) announces 8\n"},
        {dir / "notes.txt",
         "korvlib show: " + (dir / "notes.txt") + ": it is no data file of a known kind\n"},
        {dir.path(),
         "korvlib show: " + dir.path() + ": it is a folder; show takes one data file\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto r = run_korvlib({"show", c.file});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
    }
}

// A blank inside a name needs no quotes, but a blank in front, a quote, a byte outside ASCII or an
// empty name does, as it would be misread or lost in a column. Inside the quotes, a quote gets a
// backslash and such a byte becomes \x with two capital hex digits: the two bytes B1 DE come out
// as ten characters, quotes included.
TEST(Show, OddNamesAreQuoted) {
    EXPECT_EQ(shown_name("74LS00"), "74LS00");
    EXPECT_EQ(shown_name("LM 358"), "LM 358");
    EXPECT_EQ(shown_name(" X"), "\" X\"");
    EXPECT_EQ(shown_name("A\"B"), "\"A\\\"B\"");
    EXPECT_EQ(shown_name(std::string("\xB1\xDE", 2)), "\"\\xB1\\xDE\"");
    EXPECT_EQ(shown_name(""), "\"\"");
}

}  // namespace
}  // namespace korv
