/*
 * Checks the unit store in memory: one buffer to which records are appended, and an index with the
 * position of each slot's current record. Replacing or forgetting a slot changes the index and
 * leaves the old bytes behind. When a new record finds no room at the end, put_unit packs the
 * current records together and tries to append again; if that is still not enough, it refuses and
 * leaves everything as it was. The tests follow records_end, the append position, together with
 * the index and the raw bytes to tell these cases apart.
 */
#include "store/unit_store.h"

#include <gtest/gtest.h>

#include <cstring>

#include "store_fixture.h"

namespace korv::test {
namespace {

// A record of num pins at (k, k + 1), with the slot's low byte in DMY[1].
BYTETYP make_record(int num, int slot = 0, int base = 0) {
    UNITREC r{};
    r.NUM = static_cast<uint8_t>(num);
    r.DMY[1] = static_cast<uint8_t>(slot);
    for (int k = 0; k < num; ++k) {
        // The base makes two records of the same slot distinguishable: the first pin's X is byte 8
        // of the record, so that byte equals the base. Sums above 255 wrap, so with base 3 the pin
        // k = 254 becomes (1, 2).
        r.LOC[static_cast<std::size_t>(k)] = {static_cast<uint8_t>(base + k),
                                              static_cast<uint8_t>(base + k + 1)};
    }
    return unitrec_to_bytes(r);
}

// The bytes slot s holds in the store, as get_unit copies them.
std::vector<uint8_t> record_bytes(const UnitStore& u, int16_t s) {
    const uint8_t* p = u.record_of_slot(s);
    if (p == nullptr) return {};
    // The record carries its own length: the first byte is the pin count, from which the size is
    // worked out.
    return std::vector<uint8_t>(p, p + unit_record_size(p[0]));
}

class UnitStoreTest : public StoreTest {
  protected:
    void SetUp() override {
        // The base fixture is set up first, then the store is emptied, so the positions expected
        // in the tests can count from 0.
        StoreTest::SetUp();
        u().clear_units();
    }
    UnitStore& u() { return units; }
};

TEST_F(UnitStoreTest, InitEmptiesEveryIndexEntryAndTheCounters) {
    u().put_unit(3, make_record(2));
    u().set_unit_count(7);
    u().clear_units();
    for (int16_t s = 0; s < UINXMAX; ++s) {
        ASSERT_EQ(u().unit_position(s), 0xFFFF) << s;
        ASSERT_EQ(u().record_of_slot(s), nullptr) << s;
    }
    EXPECT_EQ(u().records_end(), 0);
    EXPECT_EQ(u().unit_count(), 0);
}

TEST_F(UnitStoreTest, GetUnitCopiesExactlyTheRecordAndLeavesTheRestOfTheBuffer) {
    const BYTETYP rec = make_record(3, 5);
    ASSERT_TRUE(u().put_unit(5, rec));
    EXPECT_EQ(u().records_end(), 14);
    BYTETYP out;
    // The fill value shows how far get_unit writes. Three pins make 8 + 2 * 3 = 14 bytes, so byte
    // 14 must be the first one left untouched.
    out.fill(0xEE);
    ASSERT_TRUE(u().get_unit(5, out));
    EXPECT_EQ(0, std::memcmp(out.data(), rec.data(), 14));
    EXPECT_EQ(out[14], 0xEE);
    EXPECT_EQ(out[519], 0xEE);
    const UNITREC r = bytes_to_unitrec(out);
    EXPECT_EQ(r.NUM, 3);
    EXPECT_EQ(r.LOC[2].X, 2);
    EXPECT_EQ(r.LOC[2].Y, 3);
}

TEST_F(UnitStoreTest, StoringASlotAgainIndexesTheNewCopyAndKeepsTheOld) {
    ASSERT_TRUE(u().put_unit(5, make_record(3, 5, 0)));
    ASSERT_TRUE(u().put_unit(5, make_record(2, 5, 40)));
    // The first record takes bytes 0 to 13, so the second starts at 14 and adds 12 bytes for its
    // two pins.
    EXPECT_EQ(u().unit_position(5), 14);
    EXPECT_EQ(u().records_end(), 14 + 12);
    EXPECT_EQ(u().record_storage()[0], 3) << "the old record stays in the buffer";
    EXPECT_EQ(record_bytes(u(), 5)[8], 40);
}

TEST_F(UnitStoreTest, ForgettingASlotKeepsItsBytesAndTheAppendPosition) {
    ASSERT_TRUE(u().put_unit(5, make_record(3)));
    // Setting the position to 0xFFFF is all it takes to forget a record; the buffer is not
    // touched.
    u().set_unit_position(5, 0xFFFF);
    EXPECT_EQ(u().record_of_slot(5), nullptr);
    BYTETYP out{};
    EXPECT_FALSE(u().get_unit(5, out));
    EXPECT_EQ(u().records_end(), 14);
    EXPECT_EQ(u().record_storage()[0], 3);
}

TEST_F(UnitStoreTest, RecordSizeIsEightPlusTwoPerPin) {
    const struct {
        int pins;
        int bytes;
    } cases[] = {{0, 8}, {1, 10}, {3, 14}, {255, 518}};
    for (const auto& c : cases) {
        // Without clearing, records_end would add up the sizes of the earlier cases instead of
        // giving the size of this one.
        u().clear_units();
        ASSERT_TRUE(u().put_unit(9, make_record(c.pins)));
        EXPECT_EQ(u().records_end(), c.bytes) << c.pins;
    }
}

TEST_F(UnitStoreTest, AnIndexThatPointsPastTheEndGivesNoRecord) {
    // The store is empty, its bytes 0: a record head of no pins still takes 8 bytes.
    ASSERT_EQ(u().record_storage()[UNITMAX - 1], 0);
    // Only one byte is left at this position, too few for the 8-byte head. The next position
    // tried, 0x9000, is 36,864 and lies outside the buffer altogether.
    u().set_unit_position(5, UNITMAX - 1);
    EXPECT_EQ(u().record_of_slot(5), nullptr);
    u().set_unit_position(5, 0x9000);
    EXPECT_EQ(u().record_of_slot(5), nullptr);
    // An empty record that ends exactly at the end.
    u().set_unit_position(5, UNITMAX - 8);
    EXPECT_NE(u().record_of_slot(5), nullptr);
    EXPECT_EQ(u().unit_position(-1), 0xFFFF);
    EXPECT_EQ(u().unit_position(1000), 0xFFFF);
}

// Fills the store by replacing slot 0 over and over: little live data, a full buffer.
void fill_with_replaced(UnitStore& u, std::size_t leave_free) {
    // Each turn appends 518 bytes and makes the copy before it dead. After the caller's 16 and 10
    // bytes, 63 turns bring the end to 32,660, and the 108 bytes left are too few for another
    // turn.
    while (UNITMAX - u.records_end() >= static_cast<int>(518 + leave_free)) {
        ASSERT_TRUE(u.put_unit(0, make_record(255, 0, 1)));
    }
}

TEST_F(UnitStoreTest, TheRecordsStayBelow32768BytesSoThatTheirFileLoads) {
    // 63 records of 518 bytes and one of 134 would end exactly at 32,768, which no loader
    // takes; one of 132 ends 2 bytes before it.
    for (int16_t s = 0; s < 63; ++s) ASSERT_TRUE(u().put_unit(s, make_record(255, s)));
    // A refused record must not move the append position, which is why it still stands at the end
    // of the 63 records.
    EXPECT_FALSE(u().put_unit(63, make_record(63, 63)));
    EXPECT_EQ(u().records_end(), UNITMAX - 134);
    ASSERT_TRUE(u().put_unit(63, make_record(62, 63)));
    EXPECT_EQ(u().records_end(), UNITMAX - 2);
    EXPECT_EQ(u().unit_position(63), UNITMAX - 134);
    // Position 0 alone would also fit a packed buffer; together with the unchanged end it shows
    // that the 132 bytes were simply appended.
    EXPECT_EQ(u().unit_position(0), 0) << "nothing was moved";
    // Saved and loaded again: the same records.
    u().set_unit_count(64);
    const std::string file = u().unit_file_bytes();
    ASSERT_TRUE(data.save_unit_file());
    ASSERT_TRUE(data.load_units());
    EXPECT_EQ(u().bytes_used(), UNITMAX - 2);
    EXPECT_EQ(u().unit_file_bytes(), file);
}

TEST_F(UnitStoreTest, WhenTheBufferIsFullReplacedRecordsAreReclaimed) {
    ASSERT_TRUE(u().put_unit(7, make_record(4, 7, 9)));
    // 132 is the low byte of slot 900, 900 - 768.
    ASSERT_TRUE(u().put_unit(900, make_record(1, 132, 50)));
    const auto rec7 = record_bytes(u(), 7);
    const auto rec900 = record_bytes(u(), 900);
    fill_with_replaced(u(), 0);
    const auto rec0 = record_bytes(u(), 0);
    // Makes sure that the next record of 518 bytes cannot be appended without packing first.
    ASSERT_LT(UNITMAX - u().records_end(), 518);

    const BYTETYP rec500 = make_record(255, 500, 3);
    ASSERT_TRUE(u().put_unit(500, rec500));
    // Slots 0, 7 and 900 keep their records; the buffer holds the current records only.
    EXPECT_EQ(record_bytes(u(), 0), rec0);
    EXPECT_EQ(record_bytes(u(), 7), rec7);
    EXPECT_EQ(record_bytes(u(), 900), rec900);
    // What remains is one record for each of the slots 0, 7, 900 and 500; the 62 dead copies of
    // slot 0 are gone.
    EXPECT_EQ(u().records_end(), 518 + 16 + 10 + 518);
    EXPECT_EQ(record_bytes(u(), 500), std::vector<uint8_t>(rec500.begin(), rec500.begin() + 518));
    for (int16_t s = 1; s < UINXMAX; ++s) {
        if (s == 7 || s == 900 || s == 500) continue;
        ASSERT_EQ(u().unit_position(s), 0xFFFF) << s;
    }
}

TEST_F(UnitStoreTest, ForgottenRecordsAreReclaimedAndTheirSlotsStayEmpty) {
    for (int16_t s = 0; s < 63; ++s) ASSERT_TRUE(u().put_unit(s, make_record(255, s)));
    // Ten records become dead while the append position stays at 32,634. Only 134 bytes are free
    // there, so storing slot 70 has to pack the buffer; slot 71 then fits behind it.
    for (int16_t s = 10; s < 20; ++s) u().set_unit_position(s, 0xFFFF);
    ASSERT_TRUE(u().put_unit(70, make_record(255, 70)));
    ASSERT_TRUE(u().put_unit(71, make_record(255, 71)));
    for (int16_t s = 10; s < 20; ++s) EXPECT_EQ(u().record_of_slot(s), nullptr) << s;
    for (int16_t s : {0, 9, 20, 62, 70, 71}) {
        const auto bytes = record_bytes(u(), s);
        ASSERT_EQ(bytes.size(), 518u) << s;
        // Byte 2 holds the slot's low byte from make_record. It shows that after the move each
        // index entry still leads to its own record and not to a neighbour's.
        EXPECT_EQ(bytes[2], static_cast<uint8_t>(s)) << s;
    }
    EXPECT_EQ(u().records_end(), (63 - 10 + 2) * 518);
}

TEST_F(UnitStoreTest, ARecordThatCannotFitIsRefusedAndNothingChanges) {
    // 63 live records of 518 bytes and one of 130: 32,764 bytes in use.
    for (int16_t s = 0; s < 63; ++s) ASSERT_TRUE(u().put_unit(s, make_record(255, s)));
    ASSERT_TRUE(u().put_unit(63, make_record(61, 63)));
    // These are copies, since auto drops a reference; they keep the state before the refused calls
    // for the comparison below.
    const auto before = u().record_storage();
    const auto index_before = u().unit_positions();
    const uint16_t ptr_before = u().records_end();

    EXPECT_FALSE(u().put_unit(64, make_record(0, 64))) << "8 bytes do not fit into 4";
    // A slot's old record counts as free space when it is replaced: 130 + 4 = 134 bytes, still
    // short of the 138 that 65 pins need.
    EXPECT_FALSE(u().put_unit(63, make_record(65, 63))) << "its own old record of 130 + 4 < 138";
    EXPECT_EQ(u().record_storage(), before);
    EXPECT_EQ(u().unit_positions(), index_before);
    EXPECT_EQ(u().records_end(), ptr_before);
    EXPECT_EQ(record_bytes(u(), 63).size(), 130u) << "the slot keeps its old record";

    // Replacing a slot's record by one that fits into its own old space plus the rest works,
    // as long as the records stay below 32,768 bytes.
    EXPECT_FALSE(u().put_unit(63, make_record(63, 63, 7))) << "134 would make 32,768";
    // Only 4 bytes are free at the end, so this works only by giving up the old 130 bytes first:
    // 32,634 + 132 = 32,766.
    ASSERT_TRUE(u().put_unit(63, make_record(62, 63, 7)));
    EXPECT_EQ(u().records_end(), UNITMAX - 2);
    EXPECT_EQ(record_bytes(u(), 63)[8], 7);
}

TEST_F(UnitStoreTest, SlotsOutsideTheTableAreRefused) {
    // Slots run from 0 to 999. Both neighbours of that range are refused before a byte is
    // appended.
    EXPECT_FALSE(u().put_unit(-1, make_record(1)));
    EXPECT_FALSE(u().put_unit(1000, make_record(1)));
    EXPECT_EQ(u().records_end(), 0);
}

}  // namespace
}  // namespace korv::test
