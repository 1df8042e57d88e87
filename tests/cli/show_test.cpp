// korvlib show: one data file a record a line, its kind found from its name or its
// contents, the unit names from tezo.nam beside it unless told not to.
#include "cli/show.h"

#include <gtest/gtest.h>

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
    // The listing starts with word lines, so the comparison begins at the first entry. Without
    // one, find gives npos and substr throws, which fails the test.
    const std::string entries = lib.out.substr(lib.out.find("entry "));
    EXPECT_EQ(entries,
              "entry    1 2SC1815          CAMPAT     unit 3 TO92\n"
              "entry    2 SW4P             CAMPAT     no unit\n"
              "entry    3 LM 358           CAMPAT     unit 3 TO92\n");
    EXPECT_EQ(lib.out.substr(0, lib.out.find('\n')), "word     1 W1               CAMCOM     1");
    // The newline straight after "unit 3" in the text searched for is what proves that the name
    // TO92 is gone.
    const auto bare = run_korvlib({"show", "--no-names", dir / "tezo.lib"});
    EXPECT_NE(bare.out.find("entry    1 2SC1815          CAMPAT     unit 3\n"), std::string::npos);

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
    // The first three names still carry a telling ending, whatever their case or prefix. parts,
    // pins and names have none, so only the contents can give their kind away.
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
        EXPECT_EQ(data_file_kind(dir / c.name), c.kind);
    }
}

TEST(Show, AFileThatCannotBeShownEndsWithTwo) {
    Folder dir;
    write_small(dir);
    // The count of 9 calls for eight entries, since entry 0 has no line of its own, but only one
    // follows. The ending .lib still settles the kind, so the refusal comes from the library's
    // loader.
    dir.write("broken.lib", "    9\r\n      27       1 ONLY\r\n");
    dir.write("notes.txt", "hello\n");
    struct Case {
        std::string file;
        std::string err;
    };
    const Case cases[] = {
        {dir / "gone.lib", "korvlib show: " + (dir / "gone.lib") + ": No such file or directory\n"},
        {dir / "broken.lib",
         "korvlib show: " + (dir / "broken.lib") + ": the loader of tezo.lib refuses it\n"},
        {dir / "notes.txt",
         "korvlib show: " + (dir / "notes.txt") + ": it is no data file of a known kind\n"},
        {dir.path(),
         "korvlib show: " + dir.path() + ": it is a folder; show takes one data file\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto r = run_korvlib({"show", c.file});
        EXPECT_EQ(r.status, 2);
        // Standard output must stay empty: a refused file leaves no partial listing behind.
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
