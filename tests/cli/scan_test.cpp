// The lines a finding names come from reading each file the way its loader reads it: the
// reading refuses exactly the files the loader refuses, and finds every entry, unit and
// pin on the line where it stands, also when numbers run over lines.
#include <gtest/gtest.h>

#include "cli/dataset.h"
#include "cli_fixture.h"
#include "store/filelib.h"

namespace korv {
namespace {

using test::crlf;
using test::lib_line;

bool library_loads(const std::string& bytes) {
    TextReader in;
    in.open_bytes(bytes);
    auto lib = std::make_unique<Library>();
    return lib->lib_load_from(in);
}

bool units_load(const std::string& bytes) {
    TextReader in;
    in.open_bytes(bytes);
    auto units = std::make_unique<UnitStore>();
    return units->unit_load_from(in);
}

bool names_load(const std::string& bytes) {
    TextReader in;
    in.open_bytes(bytes);
    auto units = std::make_unique<UnitStore>();
    return units->uname_load_from(in);
}

TEST(Scan, RefusesExactlyWhatTheLoadersRefuse) {
    const std::string w1 = lib_line(27, 1, "W1");
    const std::string libraries[] = {
        "",
        "   \r\n",
        "       1\r\n",
        "       0\r\n",
        "      -1\r\n",
        "    1998\r\n",
        "    1999\r\n",
        "       2\r\n" + w1 + "\r\n",
        "       3\r\n" + w1 + "\r\n",
        "       2\r\n      27\r\n",
        "       2\r\n      27      xx  NAME\r\n",
        "       2\r\n" + w1,                         // no final line end
        "       2\r\n\r\n\t" + w1 + "\r\n",          // blank line, TAB
        "       2\r\n" + w1 + "\r\n" + w1 + "\r\n",  // one line more
        "  abc\r\n",
        "       2\x1a" + w1 + "\r\n",  // 26 ends the file
        "+2\n" + w1 + "\n",
        "2\r" + w1 + "\r",
    };
    for (const std::string& b : libraries) {
        LibraryLayout layout;
        EXPECT_EQ(!scan_library(b, layout).has_value(), library_loads(b)) << b;
    }
    const std::string units[] = {
        "",
        "    0\r\n",
        "   -1\r\n",
        "40000\r\n",
        "    1\r\n",
        "    1\r\n  0  0  5  0  0  0  0  0\r\n",
        "    1\r\n  1  0  5  0  0  0  0  0  3\r\n",
        "    1\r\n  1  0  5  0  0  0  0  0  3  4\r\n",
        "    1\r\n  1  0 1000  0  0  0  0  0  3  4\r\n",
        "    1\r\n  1  0 -1  0  0  0  0  0  3  4\r\n",
        "    1\r\n  1  0  5  0  0  0  0  0  3  x\r\n",
        "    1\r\n  1\r\n  0\r\n  5 0 0 0 0 0\r\n 3 4",
        "    2\r\n  1  0  5  0  0  0  0  0  3  4\r\n",
        [] {  // 64 units of 255 pins: 33,152 bytes, more than the store holds
            std::string s = "   64\r\n";
            for (int u = 0; u < 64; ++u) {
                s += "255 0 " + std::to_string(u) + " 0 0 0 0 0";
                for (int k = 0; k < 255; ++k) s += " 1 1";
                s += "\r\n";
            }
            return s;
        }(),
    };
    for (const std::string& b : units) {
        UnitFileLayout layout;
        EXPECT_EQ(!scan_unit_file(b, layout).has_value(), units_load(b)) << b.substr(0, 60);
    }
    const std::string names[] = {
        "",
        "    0\r\n",
        "    0\r\n    7\r\nABC\r\n",
        "   -1\r\n",
        " 1999\r\n",
        " 1998\r\n",
        "    1\r\n    7\r\nABC\r\n",
        "    1\r\n    7\r\n",
        "    1\r\n    7",
        "    1\r\n 1000\r\nX\r\n",
        "    1\r\n  abc\r\nX\r\n",
        "    2\r\n    7\r\nABC\r\n",
        "    1\r\n    7  trailing\r\nABC",
    };
    for (const std::string& b : names) {
        NameFileLayout layout;
        EXPECT_EQ(!scan_name_file(b, layout).has_value(), names_load(b)) << b;
    }
}

TEST(Scan, FindsEachEntryUnitAndPinOnItsLine) {
    // Library: a blank line and a TAB before entry 2.
    LibraryLayout lib;
    ASSERT_FALSE(scan_library(
        "       3\r\n" + lib_line(27, 1, "W1") + "\r\n\r\n\t" + lib_line(27, 2, "W2") + "\r\n",
        lib));
    EXPECT_EQ(lib.count_line, 1);
    EXPECT_EQ(lib.count, 3);
    EXPECT_EQ(lib.entry_line, (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(lib.left_over.count, 0);

    // Units: the second unit's numbers run over three lines, ended by lone LFs and CRs.
    UnitFileLayout units;
    ASSERT_FALSE(
        scan_unit_file("    2\r\n  1  0  4  0  0  0  0  0  7  8\r\n"
                       "  2  0  9  0  0  0  0  0\n  1  1\r  2  2\r\n\r\n",
                       units));
    ASSERT_EQ(units.units.size(), 2u);
    EXPECT_EQ(units.units[0].slot, 4);
    EXPECT_EQ(units.units[0].line, 2);
    EXPECT_EQ(units.units[0].pin_line, (std::vector<int>{2}));
    EXPECT_EQ(units.units[1].slot, 9);
    EXPECT_EQ(units.units[1].line, 3);
    EXPECT_EQ(units.units[1].pin_line, (std::vector<int>{4, 5}));
    EXPECT_EQ(units.left_over.count, 0) << "an empty last line is nothing left over";

    // Names: slot lines and name lines; what follows the count's entries is left over.
    NameFileLayout names;
    ASSERT_FALSE(scan_name_file(crlf({"    1", "    7", "ABC", "", "   12", "XYZ"}), names));
    ASSERT_EQ(names.entries.size(), 1u);
    EXPECT_EQ(names.entries[0].slot, 7);
    EXPECT_EQ(names.entries[0].slot_line, 2);
    EXPECT_EQ(names.entries[0].name_line, 3);
    EXPECT_EQ(names.left_over.count, 2);
    EXPECT_EQ(names.left_over.first_line, 5);
}

}  // namespace
}  // namespace korv
