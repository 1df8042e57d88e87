// Entries of the library proper inserted and deleted at a number, as the library editor's
// INSERT and DELETE ask the store: the entries afterwards, the library file saved, and
// refusals that leave the library as it was.
#include <gtest/gtest.h>

#include <vector>

#include "store/library.h"
#include "store_fixture.h"

namespace korv::test {
namespace {

// One part entry of a test library: its name and unit number. The kind is left out because
// library_file writes CAMPAT for each part.
struct Part {
    std::string name;
    int unit;
};

// The library file of the 49 reserved words followed by the part types.
std::string library_file(const std::vector<Part>& parts) {
    // Eight columns, CR, LF and the closing NUL take 11 of the 16 characters.
    char count[16];
    // The count line holds the number of entries plus one, which is also the next free number:
    // three parts after the 49 reserved words make 52 entries and a count of 53.
    std::snprintf(count, sizeof count, "%8d\r\n", SYSTEMSYM + static_cast<int>(parts.size()));
    std::string f = count;
    for (int n = 1; n < SYSTEMSYM; ++n) f += lib_line(27, n, "RSV" + std::to_string(n));
    for (const Part& p : parts) f += lib_line(CAMPAT, p.unit, p.name);
    return f;
}

const std::vector<Part> kABC = {{"A", 0}, {"B", 1}, {"C", 2}};  // entries 50 to 52
// The name NEW and unit 9 occur in none of the part lists, so a search for NEW can find only the
// inserted entry.
const SYMREC kNew = {CAMPAT, 9, "NEW"};

class LibraryEntries : public StoreTest {
  protected:
    // Has to return void because ASSERT_TRUE leaves by a plain return. A failed load ends only
    // this helper; the calling test goes on with its next line.
    void load(const std::string& file) {
        write_file("tezo.lib", file);
        ASSERT_TRUE(data.load_library());
    }
    // Saves over the file that load() wrote and returns its bytes. EXPECT_TRUE is used since
    // ASSERT_TRUE cannot stand in a function that returns a value.
    std::string saved() {
        EXPECT_TRUE(data.save_library());
        return read_file("tezo.lib");
    }
    // Everything the library holds, to see that a refusal changes nothing.
    struct Snapshot {
        std::array<uint16_t, SYMMAX> index;
        std::array<uint8_t, SYMBUFF_SIZE> buff;
        uint16_t ptr;
        uint16_t count;
        // Compares member by member, so a stray byte in the record storage counts as a change even
        // when no entry points at it.
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot snapshot() const {
        return {library.entry_positions(), library.record_storage(), library.bytes_used(),
                static_cast<uint16_t>(library.next_entry())};
    }
};

// Inserting shifts the numbers from n on up by one. With A, B, C at 50 to 52, NEW at 51 leaves A
// at 50 and puts B at 52 and C at 53.
TEST_F(LibraryEntries, InsertPutsTheEntryAtItsNumberAndMovesTheOthersUp) {
    const struct {
        std::vector<Part> parts;
        int16_t n;
        std::vector<Part> after;
    } cases[] = {
        {kABC, 51, {{"A", 0}, {"NEW", 9}, {"B", 1}, {"C", 2}}},
        {kABC, 50, {{"NEW", 9}, {"A", 0}, {"B", 1}, {"C", 2}}},
        {kABC, 53, {{"A", 0}, {"B", 1}, {"C", 2}, {"NEW", 9}}},  // n = next_entry(): at the end
        {{}, 50, {{"NEW", 9}}},                                  // the empty library
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        load(library_file(c.parts));
        // Taken after the load, since each load sets the used bytes anew.
        const uint16_t ptr = library.bytes_used();
        ASSERT_TRUE(library.insert_entry(c.n, kNew));
        EXPECT_EQ(library.next_entry(), SYSTEMSYM + c.after.size());
        // The growth is the same for each position, first or last: the positions in the index
        // move, the records of the other entries stay where they are.
        EXPECT_EQ(library.bytes_used(), ptr + SYMREC_SIZE) << "one new record";
        int16_t pin = 0;
        SYMBOL_SET kind = UNKNOWN;
        EXPECT_EQ(library.search_name("NEW", pin, kind), c.n);
        EXPECT_EQ(saved(), library_file(c.after));
    }
}

// The numbers accepted run from SYSTEMSYM to next_entry(), both included, so 50 to 53 for three
// parts. The last two cases fail the lower bound on their own: with nine entries, 10 is the next
// free number but still below 50.
TEST_F(LibraryEntries, InsertOutsideTheLibraryProperIsRefusedAndChangesNothing) {
    const std::string abc = library_file(kABC);
    const struct {
        std::string file;
        int16_t n;
    } cases[] = {
        {abc, 49},  // among the reserved words
        {abc, 1},
        {abc, 0},
        {abc, -1},
        {abc, 54},  // past next_entry(): a gap in the list
        {abc, 1998},
        {abc, 1999},
        {abc, INT16_MAX},
        {"       1\r\n", 50},  // a library without its reserved words
        {"      10\r\n" + lib_line(27, 1, "A") + lib_line(27, 2, "B") + lib_line(27, 3, "C") +
             lib_line(27, 4, "D") + lib_line(27, 5, "E") + lib_line(27, 6, "F") +
             lib_line(27, 7, "G") + lib_line(27, 8, "H") + lib_line(27, 9, "I"),
         10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        load(c.file);
        const Snapshot before = snapshot();
        EXPECT_FALSE(library.insert_entry(c.n, kNew));
        EXPECT_TRUE(snapshot() == before);
        // The case files are written in the form that saving produces, padded count included, so
        // the bytes can be compared directly.
        EXPECT_EQ(saved(), c.file);
    }
}

TEST_F(LibraryEntries, AFullLibraryRefusesAnInsertBeforeMovingAnything) {
    // Full at 1,997 entries: next_entry() = 1998, the largest count line the loaders take.
    constexpr int16_t kFull = SYMCTRM_MAX;
    std::vector<Part> parts;
    // Makes 1947 parts, which with the 49 reserved words fill the numbers 1 to 1996 and leave
    // exactly one number free.
    for (int k = 0; k < kFull - SYSTEMSYM - 1; ++k) parts.push_back({"P" + std::to_string(k), k});
    load(library_file(parts));
    // LAST takes that number, 1997. The record storage still has room, so the refusals below come
    // from the entry count alone.
    ASSERT_EQ(library.add_entry({CAMPAT, 5, "LAST"}), kFull - 1);
    const Snapshot before = snapshot();
    // First, middle and last entry, the next free number and one beyond. The casts give the list a
    // single element type, which the range-for needs to deduce it.
    for (const int16_t n : {SYSTEMSYM, int16_t{1000}, int16_t{kFull - 1}, kFull, SYMMAX}) {
        EXPECT_FALSE(library.insert_entry(n, kNew)) << n;
        EXPECT_TRUE(snapshot() == before) << n;
    }
    // One deleted, one fits again.
    ASSERT_TRUE(library.erase_entry(1000));
    // Erasing entry 1000 moved LAST from 1997 to 1996, so 1997 is the next free number and NEW
    // goes behind LAST.
    ASSERT_TRUE(library.insert_entry(kFull - 1, kNew));
    EXPECT_EQ(library.next_entry(), kFull);
    SYMREC last;
    library.get_entry(kFull - 1, last);
    EXPECT_EQ(last.WOD, "NEW");
    library.get_entry(kFull - 2, last);
    EXPECT_EQ(last.WOD, "LAST");
}

TEST_F(LibraryEntries, UsedUpRecordStorageRefusesAnInsertAndNoEntryIsLost) {
    const std::string abc = library_file(kABC);
    load(abc);
    // Every insertion takes a new record, and a deletion gives none back.
    int inserted = 0;
    // Each round leaves the same 52 entries but one more used record, so the storage runs out
    // while the entry count stays far below its limit.
    while (library.can_append()) {
        ASSERT_TRUE(library.insert_entry(51, kNew));
        ASSERT_TRUE(library.erase_entry(51));
        ++inserted;
    }
    // SYSTEMSYM + 2 is 52, the records the load itself took: 49 reserved words and three parts.
    EXPECT_EQ(inserted, static_cast<int>(SYMBUFF_RECORDS) - (SYSTEMSYM + 2));
    const Snapshot before = snapshot();
    EXPECT_FALSE(library.insert_entry(51, kNew));
    // 53 is next_entry(), so the refusal holds at the end of the list as well as in its middle.
    EXPECT_FALSE(library.insert_entry(53, kNew));
    EXPECT_TRUE(snapshot() == before);
    // Only records that an entry points at are written; the abandoned ones do not reach the file.
    EXPECT_EQ(saved(), abc);
    // Saving and loading again gives the space back.
    load(abc);
    EXPECT_TRUE(library.insert_entry(51, kNew));
}

// Erasing n moves the later entries down by one: without B at 51, C goes from 52 to 51 and the
// count line from 53 to 52.
TEST_F(LibraryEntries, EraseRemovesTheEntryAndMovesTheOthersDown) {
    const struct {
        std::vector<Part> parts;
        int16_t n;
        std::vector<Part> after;
    } cases[] = {
        {kABC, 51, {{"A", 0}, {"C", 2}}},
        {kABC, 50, {{"B", 1}, {"C", 2}}},
        {kABC, 52, {{"A", 0}, {"B", 1}}},  // the last entry
        {{{"A", 0}}, 50, {}},              // the only one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        load(library_file(c.parts));
        const uint16_t ptr = library.bytes_used();
        ASSERT_TRUE(library.erase_entry(c.n));
        EXPECT_EQ(library.next_entry(), SYSTEMSYM + c.after.size());
        EXPECT_EQ(library.bytes_used(), ptr) << "the record stays until the next load";
        EXPECT_EQ(saved(), library_file(c.after));
    }
}

// Erasing accepts SYSTEMSYM to next_entry() - 1, one less at the top than inserting: 53 is a place
// to insert but holds no entry to erase. In the last case entry 2 exists, yet lies below 50.
TEST_F(LibraryEntries, EraseOfAnythingButAnEntryOfTheLibraryProperIsRefused) {
    const std::string abc = library_file(kABC);
    const struct {
        std::string file;
        int16_t n;
    } cases[] = {
        {abc, 49},
        {abc, 1},
        {abc, 0},
        {abc, -1},
        {abc, 53},
        {abc, 54},
        {abc, 1999},
        {library_file({}), 50},  // no entry to delete
        {"       3\r\n" + lib_line(27, 1, "A") + lib_line(27, 2, "B"), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        load(c.file);
        const Snapshot before = snapshot();
        EXPECT_FALSE(library.erase_entry(c.n));
        EXPECT_TRUE(snapshot() == before);
        EXPECT_EQ(saved(), c.file);
    }
}

TEST_F(LibraryEntries, AnEntryDeletedAndInsertedAgainAtItsNumberGivesTheSameFile) {
    const std::string file = library_file({{"A", 0}, {"B", 1}, {"C", 2}, {"D", 3}});
    for (const int16_t n : {int16_t{50}, int16_t{51}, int16_t{53}}) {
        load(file);
        SYMREC r;
        // The record has to be copied out before the erase, after which number n belongs to the
        // following entry or to none.
        library.get_entry(n, r);
        ASSERT_TRUE(library.erase_entry(n));
        ASSERT_TRUE(library.insert_entry(n, r));
        // The file is compared, not a snapshot: the entry now lies in a new record, so the storage
        // differs although the list is the same.
        EXPECT_EQ(saved(), file) << n;
    }
}

}  // namespace
}  // namespace korv::test
