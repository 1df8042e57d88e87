/*
 * Exercises the unit name table through the file tezo.nam, which holds a count line and then a
 * slot line and a name line for each entry. The tests write chosen bytes, load them into the
 * table, look at slots and names, and save again to compare the file byte for byte. The fixture's
 * data object does the loading and saving, while the units store holds the table that both work
 * on. A changed table reaches the disk only through a save.
 */
#include <gtest/gtest.h>

#include "store/unit_store.h"
#include "store_fixture.h"

namespace korv::test {
namespace {

// Numbers stand right-aligned in five columns with CRLF ends, the form a save writes, so the same
// string serves as input and expected output.
const std::string kTwoNames = "    2\r\n    7\r\nABC\r\n   12\r\n74LS00\r\n";

class NameTable : public StoreTest {
  protected:
    UnitStore& u() { return units; }
    std::vector<int> slots_in_use() {
        std::vector<int> v;
        // The probe runs well past slot 1000, which a load refuses, so a mark set too high shows
        // up as well.
        for (int s = 0; s < 2000; ++s) {
            if (u().slot_in_use(s)) v.push_back(s);
        }
        return v;
    }
};

TEST_F(NameTable, TheTwoNameExampleLoadsAndSavesByteForByte) {
    write_file("tezo.nam", kTwoNames);
    ASSERT_TRUE(data.load_names());
    EXPECT_EQ(slots_in_use(), (std::vector<int>{7, 12}));
    EXPECT_EQ(u().slot_name(7), "ABC");
    EXPECT_EQ(u().slot_name(12), "74LS00");
    EXPECT_EQ(u().units_in_use(), 2);
    EXPECT_TRUE(u().name_in_use("ABC"));
    EXPECT_FALSE(u().name_in_use("abc"));
    EXPECT_FALSE(u().name_in_use("ABC "));
    EXPECT_FALSE(u().name_in_use(""));
    u().set_unit_count(2);
    ASSERT_TRUE(data.save_name_file());
    EXPECT_EQ(read_file("tezo.nam"), kTwoNames);
}

TEST_F(NameTable, ADeletedUnitIsNoLongerFoundNorWritten) {
    write_file("tezo.nam", kTwoNames);
    ASSERT_TRUE(data.load_names());
    // The name stays in the slot and only the second field becomes -1, so a lookup comparing names
    // alone would still find ABC.
    u().set_name_entry(7, {u().slot_name(7), -1});
    u().set_unit_count(u().units_in_use());
    EXPECT_FALSE(u().name_in_use("ABC"));
    ASSERT_TRUE(data.save_name_file());
    EXPECT_EQ(read_file("tezo.nam"), "    1\r\n   12\r\n74LS00\r\n");
}

TEST_F(NameTable, NoSlotInUseIsTheCountLineAloneAndLoadsEmpty) {
    u().clear_names();
    u().set_unit_count(0);
    ASSERT_TRUE(data.save_name_file());
    EXPECT_EQ(read_file("tezo.nam"), "    0\r\n");
    // Set after the save, so only the load can make this entry disappear.
    u().set_name_entry(3, {"OLD", 0});
    ASSERT_TRUE(data.load_names());
    EXPECT_TRUE(slots_in_use().empty());
    EXPECT_EQ(u().slot_name(3), "") << "the load empties the table first";
}

TEST_F(NameTable, AnEmptyNameIsFoundOnlyWhenASlotInUseHasIt) {
    // The empty third line is slot 5's name, not a missing one.
    write_file("tezo.nam", "1\r\n5\r\n\r\n");
    ASSERT_TRUE(data.load_names());
    EXPECT_EQ(slots_in_use(), std::vector<int>{5});
    EXPECT_TRUE(u().name_in_use(""));
}

TEST_F(NameTable, NameLinesKeepTheirFirstTwelveCharactersBlanksIncluded) {
    const struct {
        std::string line;
        std::string name;
    } cases[] = {
        {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKL"},
        {"  R400", "  R400"},
        {"DIP8   ", "DIP8   "},
        {"A\tB", "A\tB"},
    };
    for (const auto& c : cases) {
        write_file("tezo.nam", "1\r\n  9\r\n" + c.line + "\r\n");
        ASSERT_TRUE(data.load_names()) << c.line;
        EXPECT_EQ(u().slot_name(9), c.name);
    }
}

TEST_F(NameTable, LineEndsOfEveryKindAndAMissingLastEndAreRead) {
    write_file("tezo.nam", "2\n7\nABC\n12\r\n74LS00");
    ASSERT_TRUE(data.load_names());
    u().set_unit_count(2);
    ASSERT_TRUE(data.save_name_file());
    EXPECT_EQ(read_file("tezo.nam"), kTwoNames);
}

TEST_F(NameTable, LoadsThatFailMarkNoSlotTheFileDoesNotName) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<int> in_use;
    };
    // A count of 1999 is refused before slot 7 is read, while 1998 is accepted and fails only when
    // the entries run out, leaving 7 and 12 marked.
    const Case cases[] = {
        {"empty file", "", {}},
        {"count not a number", "x\r\n", {}},
        {"negative count", "-1\r\n", {}},
        {"count 1999", "1999\r\n    7\r\nABC\r\n", {}},
        {"slot not a number", "1\r\nseven\r\nABC\r\n", {}},
        {"slot 1000", "1\r\n 1000\r\nABC\r\n", {}},
        {"slot -1", "1\r\n   -1\r\nABC\r\n", {}},
        {"count 1998, two entries", "1998\r\n    7\r\nABC\r\n   12\r\n74LS00\r\n", {7, 12}},
        {"the last name line missing", "2\r\n    7\r\nABC\r\n   12\r\n", {7}},
        {"the last slot line without its name", "2\r\n    7\r\nABC\r\n   12", {7}},
    };
    for (const Case& c : cases) {
        // The cases share one store: 12, marked by the 1998 case, must be gone in the next, so a
        // failing load drops earlier marks too.
        write_file("tezo.nam", c.bytes);
        EXPECT_FALSE(data.load_names()) << c.what;
        EXPECT_EQ(slots_in_use(), c.in_use) << c.what;
    }
    ::unlink("tezo.nam");
    EXPECT_FALSE(data.load_names());
}

TEST_F(NameTable, ALaterEntryForTheSameSlotReplacesTheEarlier) {
    write_file("tezo.nam", "2\r\n7\r\nABC\r\n7\r\nXYZ\r\n");
    ASSERT_TRUE(data.load_names());
    EXPECT_EQ(u().slot_name(7), "XYZ");
    EXPECT_EQ(u().units_in_use(), 1);
    u().set_unit_count(2);  // the count said 2; the file written says what follows
    ASSERT_TRUE(data.save_name_file());
    EXPECT_EQ(read_file("tezo.nam"), "    1\r\n    7\r\nXYZ\r\n");
}

}  // namespace
}  // namespace korv::test
