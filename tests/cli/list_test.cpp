// korvlib list: the listing as the printer gets it, on standard output or in a file that
// it replaces; never into a data file.
#include <gtest/gtest.h>

#include "cli_fixture.h"

namespace korv {
namespace {

using test::Folder;
using test::run_korvlib;

// Compared byte for byte, so the padding blanks, the CR LF line ends and the closing form feed all
// count. A part without a unit shows -1 and a row of dashes. The rows match write_small, so the
// two have to be changed together.
const std::string kLibrary =
    "KORVANEX Master Library  Symbol List    \r\n"
    "Lib No. Library Name  Unit No. Unit Name\r\n"
    "=====================================================\r\n"
    "     1 NE555                0 DIP8      \r\n"
    "     2 2SC1815              3 TO92      \r\n"
    "     3 TESTPOINT           -1 --------------\r\n"
    "     \r\n"
    "     TOTAL      3   SYMBOLS\r\n"
    "\f";
// The second column is the pin count. Slots 1 and 2 are free and get no row, so the total is the
// units in use and not the highest number.
const std::string kUnits =
    "KORVANEX    Unit List                   \r\n"
    "UnitNo.  PIN Unit Name\r\n"
    "=====================================================\r\n"
    "     0     8 DIP8           \r\n"
    "     3     3 TO92           \r\n"
    "     \r\n"
    "     TOTAL      2   UNITS\r\n"
    "\f";

// Slot 3 is given before slot 0, while the unit list must come out in slot order. The parts cover
// both kinds of row: two with a unit and one, TESTPOINT, with -1 for none.
void write_small(const Folder& dir) {
    test::write_data_set(
        dir, {{"NE555", 0}, {"2SC1815", 3}, {"TESTPOINT", -1}},
        {{3, "TO92", {{0, 0}, {2, 0}, {4, 0}}},
         {0, "DIP8", {{0, 0}, {0, 2}, {0, 4}, {0, 6}, {6, 6}, {6, 4}, {6, 2}, {6, 0}}}});
}

TEST(List, WritesTheListingBytesToStandardOutput) {
    Folder dir;
    write_small(dir);
    // Taken before both listings, so the comparison at the end covers the two together.
    const auto before = dir.files();
    const auto lib = run_korvlib({"list", "library", dir.path()});
    EXPECT_EQ(lib.out, kLibrary);
    EXPECT_EQ(lib.err, "");
    EXPECT_EQ(lib.status, 0);
    const auto units = run_korvlib({"list", "units", dir.path()});
    EXPECT_EQ(units.out, kUnits);
    EXPECT_EQ(units.status, 0);
    EXPECT_EQ(dir.files(), before) << "no file written";
}

TEST(List, ReplacesTheOutputFileAndNeverWritesADataFile) {
    Folder dir;
    write_small(dir);
    Folder out;
    out.write("list.txt",
              std::string(5000, 'x'));  // longer than the listing: replaced, not appended
    const auto r = run_korvlib({"list", "library", dir.path(), "-o", out / "list.txt"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(out.read("list.txt"), kLibrary);
    // The long form with "=" and an option placed before the folder must work just as -o at the
    // end does.
    const auto u = run_korvlib({"list", "units", "--output=" + (out / "units.txt"), dir.path()});
    EXPECT_EQ(u.status, 0);
    EXPECT_EQ(out.read("units.txt"), kUnits);

    // A relative -o is taken from the folder korvlib runs in, not from the data folder.
    std::filesystem::current_path(out.path());
    const auto rel = run_korvlib({"list", "units", dir.path(), "-o", "here.txt"});
    // The current folder belongs to the whole test process, so it is moved out of the test's own
    // folder again before anything else depends on it.
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    EXPECT_EQ(rel.status, 0);
    EXPECT_EQ(out.read("here.txt"), kUnits);
    EXPECT_FALSE(dir.exists("here.txt"));

    const auto before = dir.files();
    // The targets reach the data files by other spellings: different letter case, and a detour
    // through a subfolder. Comparing the text of the path alone would miss some of them.
    for (const std::string& target :
         {dir / "tezo.lib", dir / "TEZO.NAM", dir / "sub/../tezo.unt", dir / "Tezo.Sys"}) {
        SCOPED_TRACE(target);
        // The subfolder has to exist for sub/../tezo.unt to lead to a file. It is made anew in
        // each round because the end of the round removes it.
        std::filesystem::create_directories(dir / "sub");
        const auto refused = run_korvlib({"list", "library", dir.path(), "-o", target});
        EXPECT_EQ(refused.status, 1);
        EXPECT_NE(refused.err.find(" is a data file of the data set; it is never written\n"),
                  std::string::npos)
            << refused.err;
        // The snapshot was taken without sub, so it has to go before the folders are compared.
        std::filesystem::remove(dir / "sub");
        EXPECT_EQ(dir.files(), before);
    }
}

TEST(List, AnEmptyLibraryListsNoEntriesAndSaysSo) {
    Folder dir;
    test::write_data_set(dir, {}, {});
    const auto lib = run_korvlib({"list", "library", dir.path()});
    EXPECT_EQ(lib.status, 0);
    // Everything before the first row of kLibrary is the heading, which an empty library still
    // gets, followed by a total of 0 and the form feed.
    EXPECT_EQ(lib.out, kLibrary.substr(0, kLibrary.find("     1 ")) +
                           "     \r\n     TOTAL      0   SYMBOLS\r\n\f");
    // The remark goes to the error output, so the listing itself holds nothing but the printer's
    // bytes, and the status stays 0.
    EXPECT_EQ(lib.err,
              "korvlib list library: the library has no part names (the editor's menu "
              "prints nothing for it)\n");
    const auto units = run_korvlib({"list", "units", dir.path()});
    EXPECT_EQ(units.out, kUnits.substr(0, kUnits.find("     0 ")) +
                             "     \r\n     TOTAL      0   UNITS\r\n\f");
    EXPECT_EQ(units.err,
              "korvlib list units: no unit is in use (the editor's menu prints "
              "nothing for it)\n");
}

TEST(List, ADataSetThatCannotBeLoadedListsNothing) {
    Folder dir;
    write_small(dir);
    // The other files stay good, so the missing unit file is the only reason for the failure.
    std::filesystem::remove(dir / "tezo.unt");
    Folder out;
    const auto r = run_korvlib({"list", "units", dir.path(), "-o", out / "units.txt"});
    EXPECT_EQ(r.status, 2) << "a data set that cannot be read ends with 2, as in check";
    EXPECT_EQ(r.out, "");
    // Two lines are expected: the load error under the name of the command, then one that gives
    // the path and the way out.
    EXPECT_EQ(r.err, "korvlib list units: [ ERROR ]  PartsUnit File Not Found .. \nkorvlib: " +
                         dir.path() + "/tezo.unt not found; the data set in " + dir.path() +
                         " is incomplete: put the file back, or create a new data set in an "
                         "empty folder with korvlib init DIR\n");
    // The output file must not be created, not even empty, when there is no listing to put in it.
    EXPECT_FALSE(out.exists("units.txt"));
}

}  // namespace
}  // namespace korv
