/*
 * Checks the text form of the unit store: the bytes save_unit_file writes to tezo.unt, and what
 * load_units reads, skips or refuses. Tests start from records put into memory and compare the
 * saved file, or from a hand-written file and inspect the records, positions and counters it
 * leaves. The file is a count line followed by one line for each unit: the pin count, seven more
 * head numbers of which the second is the slot, then two numbers for each pin. A record keeps only
 * single bytes, so the store's index, not the record, says which slot it belongs to.
 */
#include <gtest/gtest.h>

#include "store/disk_copy.h"
#include "store/folder.h"
#include "store/unit_store.h"
#include "store_fixture.h"

namespace korv::test {
namespace {

// The file of the two-unit example: slot 3 with (0, 0) and (0, 1), slot 12 with (2, 5).
const std::string kTwoUnits =
    "    2\r\n"
    "  2  0  3  0  0  0  0  0  0  0  0  1\r\n"
    "  1  0 12  0  0  0  0  0  2  5\r\n";

class UnitFile : public StoreTest {
  protected:
    UnitStore& u() { return units; }
    // An empty vector stands for a slot without a record. Otherwise the length follows from the
    // first byte, the pin count.
    std::vector<uint8_t> rec(int16_t s) {
        const uint8_t* p = u().record_of_slot(s);
        if (p == nullptr) return {};
        return std::vector<uint8_t>(p, p + unit_record_size(p[0]));
    }
    void put(int16_t slot, std::vector<std::pair<int, int>> pins) {
        // The head bytes after the pin count stay 0, so the slot numbers seen in a saved file must
        // come from the index and not from the record.
        UNITREC r{};
        r.NUM = static_cast<uint8_t>(pins.size());
        for (std::size_t k = 0; k < pins.size(); ++k) {
            r.LOC[k] = {static_cast<uint8_t>(pins[k].first), static_cast<uint8_t>(pins[k].second)};
        }
        ASSERT_TRUE(u().put_unit(slot, unitrec_to_bytes(r)));
    }
};

TEST_F(UnitFile, TheTwoUnitExampleIsWrittenByteForByteAndReadsBack) {
    u().clear_units();
    // Slot 12 is stored before slot 3 on purpose: the file must come out in slot order, not in the
    // order of storing.
    put(12, {{2, 5}});
    put(3, {{0, 0}, {0, 1}});
    u().set_unit_count(2);
    ASSERT_TRUE(data.save_unit_file());
    EXPECT_EQ(read_file("tezo.unt"), kTwoUnits);

    ASSERT_TRUE(data.load_units());
    EXPECT_EQ(u().unit_count(), 2);
    // A record takes 8 bytes and 2 more for each pin: 12 for the two pins of slot 3 and 10 for the
    // one pin of slot 12.
    EXPECT_EQ(u().bytes_used(), 12 + 10);
    EXPECT_EQ(u().records_end(), 22) << "records lie one after the other from the start";
    EXPECT_EQ(u().unit_position(3), 0) << "ascending slot order";
    EXPECT_EQ(rec(3), (std::vector<uint8_t>{2, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(rec(12), (std::vector<uint8_t>{1, 0, 12, 0, 0, 0, 0, 0, 2, 5}));
    // Position 0xFFFF marks a slot without a record; each slot the file does not name must have
    // it.
    for (int16_t s = 0; s < UINXMAX; ++s) {
        if (s != 3 && s != 12) {
            ASSERT_EQ(u().unit_position(s), 0xFFFF) << s;
        }
    }
    ASSERT_TRUE(data.save_unit_file());
    EXPECT_EQ(read_file("tezo.unt"), kTwoUnits);
}

TEST_F(UnitFile, NumbersOfThreeCharactersOrMoreGetABlankBeforeThem) {
    u().clear_units();
    put(150, {{1, 1}});
    // Numbers are padded to three places, and one that fills them gets a blank so that it does not
    // run into its neighbour. As signed bytes, 200 is written as 200 - 256 = -56 and 255 as -1.
    put(700, {{119, 100}, {200, 255}});  // location bytes of 128 and more are signed
    u().set_unit_count(2);
    ASSERT_TRUE(data.save_unit_file());
    const std::string expected =
        "    2\r\n"
        "  1  0 150  0  0  0  0  0  1  1\r\n"
        "  2  0 700  0  0  0  0  0 119 100 -56 -1\r\n";
    EXPECT_EQ(read_file("tezo.unt"), expected);
    ASSERT_TRUE(data.load_units());
    EXPECT_EQ(rec(150), (std::vector<uint8_t>{1, 0, 150, 0, 0, 0, 0, 0, 1, 1}));
    // The head byte holds only the low byte of the slot, 700 - 512 = 188, yet the record is found
    // under 700 and saved with 700 again.
    EXPECT_EQ(rec(700), (std::vector<uint8_t>{2, 0, 188, 0, 0, 0, 0, 0, 119, 100, 200, 255}));
    ASSERT_TRUE(data.save_unit_file());
    EXPECT_EQ(read_file("tezo.unt"), expected);
}

TEST_F(UnitFile, TheHeadWrittenIsAlwaysTheSameWhateverTheRecordHolds) {
    // Head numbers are cut to a byte when read: 300 becomes 300 - 256 = 44 and -1 becomes 255.
    // Saving writes none of them back; only the pin count, the slot and the pins survive.
    write_file("tezo.unt", "1\r\n1 9 3 300 4 5 6 -1 7 8\r\n");
    ASSERT_TRUE(data.load_units());
    EXPECT_EQ(rec(3), (std::vector<uint8_t>{1, 9, 3, 44, 4, 5, 6, 255, 7, 8}))
        << "DMY holds the low bytes of the head numbers";
    ASSERT_TRUE(data.save_unit_file());
    EXPECT_EQ(read_file("tezo.unt"), "    1\r\n  1  0  3  0  0  0  0  0  7  8\r\n");
}

TEST_F(UnitFile, AnEmptyStoreIsTheCountLineAlone) {
    write_file("tezo.unt", "    0\r\n");
    ASSERT_TRUE(data.load_units());
    EXPECT_EQ(u().unit_count(), 0);
    EXPECT_EQ(u().records_end(), 0);
    ASSERT_TRUE(data.save_unit_file());
    EXPECT_EQ(read_file("tezo.unt"), "    0\r\n");
}

// Line ends count as blank space while a unit's numbers are being read, so its head and pins may
// be split anywhere. Text after the count or after the last pin is skipped up to the end of that
// line.
TEST_F(UnitFile, BlankSpaceBetweenNumbersIsFreeAndUnitsMayRunOverLines) {
    const std::string spread =
        "2 trailing text\n"
        "\t2\t0   3 0 0\t0 0 0\n0 0\r\n0    1\r\n"
        "1 0 12 0 0 0 0 0 2 5 these words are skipped\r\n";
    write_file("tezo.unt", spread);
    ASSERT_TRUE(data.load_units());
    ASSERT_TRUE(data.save_unit_file());
    EXPECT_EQ(read_file("tezo.unt"), kTwoUnits);
}

TEST_F(UnitFile, TheRestOfAUnitLineIsSkipped) {
    // The count of 2 is met by slots 4 and 6, because what follows the first unit on its line is
    // passed over.
    write_file("tezo.unt",
               "2\r\n1 0 4 0 0 0 0 0 1 1 1 0 5 0 0 0 0 0 2 2\r\n1 0 6 0 0 0 0 0 3 3\r\n");
    ASSERT_TRUE(data.load_units());
    EXPECT_EQ(u().record_of_slot(5), nullptr) << "the second unit on line 2 is not read";
    EXPECT_EQ(rec(6), (std::vector<uint8_t>{1, 0, 6, 0, 0, 0, 0, 0, 3, 3}));
}

TEST_F(UnitFile, ALaterLineForTheSameSlotWins) {
    write_file("tezo.unt", "2\r\n1 0 4 0 0 0 0 0 1 1\r\n1 0 4 0 0 0 0 0 2 2\r\n");
    ASSERT_TRUE(data.load_units());
    // Both lines are stored, 10 bytes each. The index points to the second copy at 10, while the
    // first still takes up space.
    EXPECT_EQ(u().unit_position(4), 10);
    EXPECT_EQ(u().bytes_used(), 20);
}

// Builds a unit file with one unit for each pin count, in slots 0, 1, 2 and so on, with each pin
// at (1, 2).
std::string units_of(const std::vector<int>& pin_counts) {
    std::string f = std::to_string(pin_counts.size()) + "\r\n";
    int slot = 0;
    for (int n : pin_counts) {
        f += std::to_string(n) + " 0 " + std::to_string(slot++) + " 0 0 0 0 0";
        for (int k = 0; k < n; ++k) f += " 1 2";
        f += "\r\n";
    }
    return f;
}

TEST_F(UnitFile, RecordsMustStayBelowTheStoreSize) {
    std::vector<int> pins(63, 255);  // 63 x 518 = 32,634 bytes
    pins.push_back(62);              // + 132 = 32,766
    write_file("tezo.unt", units_of(pins));
    ASSERT_TRUE(data.load_units());
    EXPECT_EQ(u().bytes_used(), 32766);
    EXPECT_EQ(u().records_end(), 32766);
    EXPECT_EQ(rec(0).size(), 518u);

    // The limit is strict: a total of 32,766 bytes loads, but one that reaches 32,768 is refused
    // and the last unit gets no record.
    pins.back() = 63;  // + 134 = exactly 32,768
    write_file("tezo.unt", units_of(pins));
    EXPECT_FALSE(data.load_units());
    EXPECT_EQ(u().record_of_slot(63), nullptr);
}

TEST_F(UnitFile, LoadsThatFailAndWhatTheyLeave) {
    struct Case {
        const char* what;
        std::string bytes;
        // Units read completely before the failure stay in the store; the one being read when it
        // fails does not appear.
        std::vector<int16_t> slots_with_records;  // after the failed load
    };
    const Case cases[] = {
        {"count not a number", "two\r\n", {}},
        {"empty file", "", {}},
        {"negative count", "-1\r\n", {}},
        {"slot 1000", "1\r\n1 0 1000 0 0 0 0 0 1 1\r\n", {}},
        {"slot -1", "1\r\n1 0 -1 0 0 0 0 0 1 1\r\n", {}},
        {"text in the pins", "1\r\n2 0 1 0 0 0 0 0 1 1 A 2\r\n", {}},
        {"file ends before the count of units",
         "3\r\n1 0 4 0 0 0 0 0 1 1\r\n1 0 5 0 0 0 0 0 2 2\r\n",
         {4, 5}},
        {"file ends inside a unit", "2\r\n1 0 4 0 0 0 0 0 1 1\r\n3 0 5 0 0 0 0 0 2 2\r\n", {4}},
        {"file ends inside a head", "2\r\n1 0 4 0 0 0 0 0 1 1\r\n3 0 5\r\n", {4}},
        {"character 26 ends the file",
         "2\r\n1 0 4 0 0 0 0 0 1 1\r\n\x1a"
         "1 0 5 0 0 0 0 0 2 2\r\n",
         {4}},
    };
    // The cases share one store without clearing it, so each load must also remove what the case
    // before left. Slots 4 and 5 survive one case, and the next must show slot 4 alone.
    for (const Case& c : cases) {
        write_file("tezo.unt", c.bytes);
        EXPECT_FALSE(data.load_units()) << c.what;
        std::vector<int16_t> with;
        for (int16_t s = 0; s < UINXMAX; ++s) {
            if (u().record_of_slot(s) != nullptr) with.push_back(s);
        }
        EXPECT_EQ(with, c.slots_with_records) << c.what << ": no record the file lacks";
    }
    ::unlink("tezo.unt");
    EXPECT_FALSE(data.load_units());
}

TEST_F(UnitFile, AFailedLoadLeavesNoOldDataBehind) {
    write_file("tezo.unt", kTwoUnits);
    ASSERT_TRUE(data.load_units());
    ::unlink("tezo.unt");
    // The store is emptied even when there is no file to open, so units of an earlier load cannot
    // pass for the current ones.
    EXPECT_FALSE(data.load_units());
    EXPECT_EQ(u().record_of_slot(3), nullptr);
    EXPECT_EQ(u().unit_count(), 0);
}

TEST_F(UnitFile, TheCountLineIsTheNumberOfUnitLinesSoTheFileAlwaysLoadsAgain) {
    // A unit in use whose record was never stored (a refused put_unit): the unit count is one more
    // than the records. The count written is the number of lines that follow.
    u().clear_units();
    put(3, {{0, 0}, {0, 1}});
    put(12, {{2, 5}});
    u().set_unit_count(3);
    ASSERT_TRUE(data.save_unit_file());
    EXPECT_EQ(read_file("tezo.unt"), kTwoUnits);
    // A written count of 3 would make this load fail, since the file would end before the third
    // unit.
    EXPECT_TRUE(data.load_units());
}

TEST_F(UnitFile, AFileNamedInUpperCaseIsReadAndWrittenUnderThatName) {
    write_file("TEZO.UNT", kTwoUnits);
    ASSERT_TRUE(data.load_units());
    EXPECT_EQ(rec(12).size(), 10u);
    put(12, {{4, 4}});
    ASSERT_TRUE(data.save_unit_file());
    // The single name proves that saving reused the existing file and did not create a lower-case
    // one beside it.
    EXPECT_EQ(dir_names(), std::vector<std::string>{"TEZO.UNT"});
    EXPECT_EQ(
        read_file("TEZO.UNT"),
        "    2\r\n  2  0  3  0  0  0  0  0  0  0  0  1\r\n  1  0 12  0  0  0  0  0  4  4\r\n");
}

}  // namespace
}  // namespace korv::test
