// Units set up and deleted as the unit commands ask the store: the name table, the count,
// the records and the two files saved afterwards, and refusals that change nothing.
#include <gtest/gtest.h>

#include <vector>

#include "store/unit_store.h"
#include "store_fixture.h"

namespace korv::test {
namespace {

// Slot 3 "DIP2" with the pins (0, 0) and (0, 1), slot 12 "R1" with the pin (2, 5).
const std::string kNames = "    2\r\n    3\r\nDIP2\r\n   12\r\nR1\r\n";
const std::string kUnits =
    "    2\r\n"
    "  2  0  3  0  0  0  0  0  0  0  0  1\r\n"
    "  1  0 12  0  0  0  0  0  2  5\r\n";

// A record of the given pins, with the slot's low byte in DMY[1] as the pin editor makes it.
BYTETYP record(int slot, const std::vector<std::pair<int, int>>& pins) {
    UNITREC r{};
    r.NUM = static_cast<uint8_t>(pins.size());
    r.DMY[1] = static_cast<uint8_t>(slot);
    for (std::size_t k = 0; k < pins.size(); ++k) {
        r.LOC[k] = {static_cast<uint8_t>(pins[k].first), static_cast<uint8_t>(pins[k].second)};
    }
    return unitrec_to_bytes(r);
}

class UnitSetup : public StoreTest {
  protected:
    void load(const std::string& names = kNames, const std::string& units_file = kUnits) {
        write_file("tezo.nam", names);
        write_file("tezo.unt", units_file);
        ASSERT_TRUE(data.load_names());
        ASSERT_TRUE(data.load_units());
    }
    // The name file and the unit file as the exit writes them.
    std::pair<std::string, std::string> saved() {
        EXPECT_TRUE(data.save_name_file());
        EXPECT_TRUE(data.save_unit_file());
        return {read_file("tezo.nam"), read_file("tezo.unt")};
    }
    std::vector<uint8_t> record_of(int16_t slot) {
        BYTETYP out{};
        if (!units.get_unit(slot, out)) return {};
        return std::vector<uint8_t>(out.begin(),
                                    out.begin() + static_cast<long>(unit_record_size(out[0])));
    }
    // Everything the unit store holds, to see that a refusal changes nothing.
    struct Snapshot {
        std::vector<std::pair<std::string, int16_t>> names;
        std::array<uint8_t, UNITMAX> buff;
        std::array<uint16_t, UINXMAX> index;
        uint16_t ptr;
        int16_t count;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot snapshot() const {
        Snapshot s{{},
                   units.record_storage(),
                   units.unit_positions(),
                   units.records_end(),
                   units.unit_count()};
        for (int slot = 0; slot < UINXMAX; ++slot) {
            const NAMEREC& e = units.name_entry(slot);
            s.names.push_back({e.SYM, e.TYP});
        }
        return s;
    }
};

TEST_F(UnitSetup, ANewUnitIsNamedCountedAndStoredAndBothFilesHoldIt) {
    load();
    ASSERT_TRUE(units.create_unit(7, "NEW", record(7, {{4, 4}})));
    EXPECT_EQ(units.slot_name(7), "NEW");
    EXPECT_EQ(units.name_entry(7).TYP, 0);
    EXPECT_EQ(units.unit_count(), 3);
    EXPECT_TRUE(units.name_in_use("NEW"));
    EXPECT_EQ(record_of(7), (std::vector<uint8_t>{1, 0, 7, 0, 0, 0, 0, 0, 4, 4}));
    const auto [names, unit_file] = saved();
    EXPECT_EQ(names, "    3\r\n    3\r\nDIP2\r\n    7\r\nNEW\r\n   12\r\nR1\r\n");
    EXPECT_EQ(unit_file,
              "    3\r\n"
              "  2  0  3  0  0  0  0  0  0  0  0  1\r\n"
              "  1  0  7  0  0  0  0  0  4  4\r\n"
              "  1  0 12  0  0  0  0  0  2  5\r\n");
}

TEST_F(UnitSetup, AnySlotAndAnyNameOfUpToTwelveCharactersCanBeSetUp) {
    const struct {
        int16_t slot;
        std::string name;
        int pins;
    } cases[] = {
        {0, "A", 1},
        {999, "ABCDEFGHIJKL", 255},
        {500, "", 0},  // the name prompt can give an empty name
        {4, "DIP 2", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        load();
        std::vector<std::pair<int, int>> pins;
        for (int k = 0; k < c.pins; ++k) pins.push_back({k % 100, k / 100});
        const BYTETYP rec = record(c.slot, pins);
        ASSERT_TRUE(units.create_unit(c.slot, c.name, rec));
        EXPECT_EQ(units.slot_name(c.slot), c.name);
        EXPECT_EQ(units.units_in_use(), 3);
        EXPECT_EQ(units.unit_count(), 3);
        EXPECT_EQ(record_of(c.slot),
                  std::vector<uint8_t>(rec.begin(), rec.begin() + 8 + 2 * c.pins));
        // Loaded again from the files saved, the unit is there with its name.
        saved();
        load(read_file("tezo.nam"), read_file("tezo.unt"));
        EXPECT_EQ(units.slot_name(c.slot), c.name);
        EXPECT_EQ(record_of(c.slot).size(), unit_record_size(static_cast<uint8_t>(c.pins)));
    }
}

TEST_F(UnitSetup, ASetUpThatTheStoreCannotTakeIsRefusedAndChangesNothing) {
    const struct {
        const char* what;
        int16_t slot;
        std::string name;
    } cases[] = {
        {"slot -1", -1, "NEW"},
        {"slot 1000", 1000, "NEW"},
        {"a slot in use", 3, "NEW"},
        {"a name of 13 characters", 7, "ABCDEFGHIJKLM"},
    };
    for (const auto& c : cases) {
        load();
        const Snapshot before = snapshot();
        EXPECT_FALSE(units.create_unit(c.slot, c.name, record(7, {{1, 1}}))) << c.what;
        EXPECT_TRUE(snapshot() == before) << c.what;
        EXPECT_EQ(saved(), std::make_pair(kNames, kUnits)) << c.what;
    }
}

TEST_F(UnitSetup, WhenTheRecordDoesNotFitTheNameEntryAndTheCountArePutBack) {
    // 63 units of 255 pins and one of 61 in slots 0 to 63: 32,764 bytes, 4 left.
    units.clear_units();
    units.clear_names();
    for (int16_t s = 0; s < 64; ++s) {
        std::vector<std::pair<int, int>> pins(s < 63 ? 255 : 61, {1, 2});
        ASSERT_TRUE(units.create_unit(s, "U" + std::to_string(s), record(s, pins)));
    }
    ASSERT_EQ(units.records_end(), UNITMAX - 4);
    // Slot 100 had a unit once: its old name text is still in the entry.
    units.set_name_entry(100, {"OLD", -1});
    const Snapshot before = snapshot();
    const auto files = saved();

    EXPECT_FALSE(units.create_unit(100, "NEW", record(100, {{1, 1}})));
    EXPECT_TRUE(snapshot() == before);
    EXPECT_EQ(units.slot_name(100), "OLD");
    EXPECT_EQ(units.name_entry(100).TYP, -1);
    EXPECT_EQ(units.unit_count(), 64);
    EXPECT_FALSE(units.name_in_use("NEW"));
    EXPECT_EQ(saved(), files);

    // With one unit deleted its space is taken back, and the set-up goes through.
    units.delete_unit(20);
    ASSERT_TRUE(units.create_unit(100, "NEW", record(100, {{1, 1}})));
    EXPECT_EQ(units.unit_count(), 64);
    EXPECT_EQ(record_of(100), (std::vector<uint8_t>{1, 0, 100, 0, 0, 0, 0, 0, 1, 1}));
}

TEST_F(UnitSetup, ADeletedUnitLeavesBothFilesAndKeepsItsNameTextInTheTable) {
    load();
    const uint16_t ptr = units.records_end();
    units.delete_unit(3);
    EXPECT_EQ(units.name_entry(3).TYP, -1);
    EXPECT_EQ(units.slot_name(3), "DIP2") << "the name text stays";
    EXPECT_EQ(units.unit_position(3), UNIT_NONE);
    EXPECT_EQ(units.records_end(), ptr) << "its bytes stay in the store until the next load";
    EXPECT_EQ(units.unit_count(), 1);
    EXPECT_FALSE(units.name_in_use("DIP2"));
    EXPECT_EQ(saved(), std::make_pair(std::string("    1\r\n   12\r\nR1\r\n"),
                                      std::string("    1\r\n  1  0 12  0  0  0  0  0  2  5\r\n")));
}

TEST_F(UnitSetup, DeletingRecountsTheUnitsInUse) {
    load();
    units.set_unit_count(9);  // a count out of step with the table
    units.delete_unit(12);
    EXPECT_EQ(units.unit_count(), 1);
    units.delete_unit(3);
    EXPECT_EQ(units.unit_count(), 0);
    EXPECT_EQ(saved(), std::make_pair(std::string("    0\r\n"), std::string("    0\r\n")));
}

TEST_F(UnitSetup, ADeletedSlotCanBeSetUpAgain) {
    load();
    units.delete_unit(3);
    ASSERT_TRUE(units.create_unit(3, "DIP2", record(3, {{5, 6}, {7, 8}})));
    EXPECT_EQ(units.unit_count(), 2);
    const std::string unit_file =
        "    2\r\n"
        "  2  0  3  0  0  0  0  0  5  6  7  8\r\n"
        "  1  0 12  0  0  0  0  0  2  5\r\n";
    EXPECT_EQ(saved(), std::make_pair(kNames, unit_file));
}

TEST_F(UnitSetup, DeletingASlotOutsideTheTableChangesNothing) {
    load();
    const Snapshot before = snapshot();
    units.delete_unit(-1);
    units.delete_unit(1000);
    EXPECT_TRUE(snapshot() == before);
}

}  // namespace
}  // namespace korv::test
