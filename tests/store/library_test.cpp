/*
 * Checks the library in memory against the bytes of tezo.lib. A test usually writes a file, loads
 * it through the data set, looks at or changes entries through the library object that the load
 * filled, then saves and compares the bytes. Entries are numbered from 1, and the count line holds
 * the next free number, one more than the entries. Two separate limits are driven to their end:
 * the number of entries, and the record storage, which replaced entries keep occupying until the
 * next load.
 */
#include "store/library.h"

#include <gtest/gtest.h>

#include "store/disk_copy.h"
#include "store/folder.h"
#include "store_fixture.h"

namespace korv::test {
namespace {

class LibraryTest : public StoreTest {
  protected:
    Library& lib() { return library; }
    // get_entry leaves the record alone when it refuses a number, so a number out of range gives
    // back a default SYMREC here rather than a failure.
    SYMREC entry(int n) {
        SYMREC r;
        lib().get_entry(static_cast<int16_t>(n), r);
        return r;
    }
    // A library of count - 1 entries named N1, N2, ...
    void load_entries(int count) {
        std::string f = std::to_string(count) + "\r\n";
        // The unit starts again at 0 with entry 1000. The name carries the full number and is what
        // tells the entries apart.
        for (int n = 1; n < count; ++n) f += lib_line(28, n % 1000, "N" + std::to_string(n));
        write_file("tezo.lib", f);
        ASSERT_TRUE(data.load_library());
    }
};

TEST_F(LibraryTest, AnEntryLineIsKindUnitAndNameInFieldsOf8And8And15) {
    const std::string file = "       3\r\n" + lib_line(24, 0, "LABEL") + lib_line(28, 12, "74LS00");
    // Pins the helper to literal bytes, six blanks before 28 and 12 and nine before the name,
    // because other tests take lib_line as the expected output.
    EXPECT_EQ(lib_line(28, 12, "74LS00"), "      28      12         74LS00\r\n");
    write_file("tezo.lib", file);
    ASSERT_TRUE(data.load_library());
    EXPECT_EQ(lib().next_entry(), 3);
    EXPECT_EQ(entry(2).TYP, CAMPAT);
    EXPECT_EQ(entry(2).PAT, 12);
    EXPECT_EQ(entry(2).WOD, "74LS00");
    EXPECT_EQ(entry(1).WOD, "LABEL");
    ::unlink("tezo.lib");
    // The file was removed just before, so the bytes read next can only come from this save.
    ASSERT_TRUE(data.save_library());
    EXPECT_EQ(read_file("tezo.lib"), file);
}

// Both counts announce no entries, and the next free number is 1 either way. Saving writes that
// number, so a file with count 0 comes back with count 1.
TEST_F(LibraryTest, ACountOfZeroOrOneIsAnEmptyLibrary) {
    for (const char* count : {"0", "       1"}) {
        write_file("tezo.lib", std::string(count) + "\r\n");
        ASSERT_TRUE(data.load_library()) << count;
        EXPECT_EQ(lib().next_entry(), 1);
        ASSERT_TRUE(data.save_library());
        EXPECT_EQ(read_file("tezo.lib"), "       1\r\n");
    }
}

// Blanks and TABs before the name are skipped, blanks after it belong to it, and what follows the
// fifteenth character is dropped: A to T is cut after O. A line that ends right after the unit
// gives an empty name, not an error.
TEST_F(LibraryTest, TheNameFieldDropsLeadingBlanksAndKeepsFifteenCharacters) {
    const struct {
        std::string rest;  // after the two numbers
        std::string name;
    } cases[] = {
        {"   ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNO"},
        {" \t  AB  ", "AB  "},
        {"", ""},
        {"      ", ""},
        {" X", "X"},
    };
    for (const auto& c : cases) {
        write_file("tezo.lib", "2\r\n28 5" + c.rest + "\r\n");
        ASSERT_TRUE(data.load_library()) << c.rest;
        EXPECT_EQ(entry(1).WOD, c.name) << c.rest;
    }
}

// A name of 15 characters fills its field completely. Without the extra blank it would touch the
// unit, and a name starting with a digit would be read as part of that number. A name of 14 gets
// its one blank from the padding.
TEST_F(LibraryTest, NamesOfFifteenCharactersKeepOneBlankSoTheFileLoadsAgain) {
    write_file("tezo.lib", "3\r\n28 1 ABCDEFGHIJKLMNO\r\n28 -1 ABCDEFGHIJKLMN\r\n");
    ASSERT_TRUE(data.load_library());
    ASSERT_TRUE(data.save_library());
    const std::string written =
        "       3\r\n      28       1 ABCDEFGHIJKLMNO\r\n      28      -1 ABCDEFGHIJKLMN\r\n";
    EXPECT_EQ(read_file("tezo.lib"), written);
    ASSERT_TRUE(data.load_library());
    EXPECT_EQ(entry(1).WOD, "ABCDEFGHIJKLMNO");
    EXPECT_EQ(entry(1).PAT, 1);
    // A name of 16 characters made in memory is read back as its first 15.
    lib().put_entry(2, {28, 7, "ABCDEFGHIJKLMNOP"});
    EXPECT_EQ(entry(2).WOD, "ABCDEFGHIJKLMNOP");
    ASSERT_TRUE(data.save_library());
    ASSERT_TRUE(data.load_library());
    EXPECT_EQ(entry(2).WOD, "ABCDEFGHIJKLMNO");
    // The unit still reads as 7, which shows that the overlong name did not run into the number
    // before it.
    EXPECT_EQ(entry(2).PAT, 7);
}

// The kind is kept in one byte: 300 - 256 = 44, and 44 is what saving writes. The unit is a signed
// 16-bit number, kept down to -32768 and not limited to three digits.
TEST_F(LibraryTest, KindKeepsItsLowByteAndTheUnitIsKeptAsRead) {
    write_file("tezo.lib", "5\r\n300 5000 A\r\n28 -1 B\r\n28 -32768 C\r\n1 1000 D\r\n");
    ASSERT_TRUE(data.load_library());
    EXPECT_EQ(entry(1).TYP, 44);
    EXPECT_EQ(entry(1).PAT, 5000);
    EXPECT_EQ(entry(2).PAT, -1);
    EXPECT_EQ(entry(3).PAT, -32768);
    EXPECT_EQ(entry(4).PAT, 1000);
    ASSERT_TRUE(data.save_library());
    EXPECT_EQ(read_file("tezo.lib"), "       5\r\n" + lib_line(44, 5000, "A") +
                                         lib_line(28, -1, "B") + lib_line(28, -32768, "C") +
                                         lib_line(1, 1000, "D"));
}

// Covers the count line, the numbers of an entry and files that end early. Character 26 ends the
// text, so in the last case entry 2 is missing although its bytes are there.
TEST_F(LibraryTest, LoadsThatFail) {
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty file", ""},
        {"count not a number", "many\r\n"},
        {"negative count", "-1\r\n"},
        {"count 1999", "1999\r\n"},
        {"kind not a number", "2\r\nX 1 NAME\r\n"},
        {"unit not a number", "2\r\n28 X NAME\r\n"},
        {"file ends before its entries", "4\r\n" + lib_line(28, 1, "A") + lib_line(28, 2, "B")},
        {"character 26 before the last entry",
         "3\r\n" + lib_line(28, 1, "A") + "\x1a" + lib_line(28, 2, "B")},
    };
    for (const auto& c : cases) {
        write_file("tezo.lib", c.bytes);
        EXPECT_FALSE(data.load_library()) << c.what;
        int16_t pin = 0;
        SYMBOL_SET kind = UNKNOWN;
        // An entry that was counted but never read could be left with a blank name, and a search
        // for the empty name would then find it.
        EXPECT_EQ(lib().search_name("", pin, kind), -1) << c.what << ": no entry the file lacks";
    }
    ::unlink("tezo.lib");
    EXPECT_FALSE(data.load_library());
}

TEST_F(LibraryTest, TheLargestLibraryLoadsAndSavesTheSameBytes) {
    load_entries(1998);
    EXPECT_EQ(lib().next_entry(), 1998);
    EXPECT_EQ(entry(1997).WOD, "N1997");
    const std::string first = read_file("tezo.lib");
    ASSERT_TRUE(data.save_library());
    ASSERT_TRUE(data.load_library());
    ASSERT_TRUE(data.save_library());
    // The reference is a saved file, not the one the test wrote, whose count line has no padding
    // and would differ in its first bytes.
    const std::string second = read_file("tezo.lib");
    EXPECT_EQ(second.substr(0, 10), "    1998\r\n");
    // A count line of 10 bytes and 1997 lines of 8 + 8 + 15 + 2 = 33 bytes give 65,911 bytes, more
    // than a 16-bit size can hold.
    EXPECT_EQ(second.size(), 10 + 1997 * 33u);
    ASSERT_TRUE(data.load_library());
    ASSERT_TRUE(data.save_library());
    EXPECT_EQ(read_file("tezo.lib"), second);
}

TEST_F(LibraryTest, SearchFindsTheHighestEntryWithExactlyThatName) {
    std::string f = "61\r\n";
    for (int n = 1; n < 61; ++n) {
        // Entries 7 and 60 share the name but differ in kind and unit, so the values handed back
        // show which of the two was found.
        f +=
            lib_line(n == 7 ? 24 : 28, n, (n == 7 || n == 60) ? "74LS00" : "X" + std::to_string(n));
    }
    write_file("tezo.lib", f);
    ASSERT_TRUE(data.load_library());
    // A value that no entry of the file has, so a pin left unwritten is noticed.
    int16_t pin = -5;
    SYMBOL_SET kind = UNKNOWN;
    EXPECT_EQ(lib().search_name("74LS00", pin, kind), 60);
    EXPECT_EQ(pin, 60);
    EXPECT_EQ(kind, CAMPAT);
    pin = -5;
    kind = UNKNOWN;
    // Near misses: other case, a blank behind or before, a shorter name, no name. Exact means byte
    // for byte, with no trimming.
    for (const char* miss : {"74ls00", "74LS00 ", " 74LS00", "74LS0", ""}) {
        EXPECT_EQ(lib().search_name(miss, pin, kind), -1) << miss;
        EXPECT_EQ(pin, -5) << "unchanged on a miss";
        EXPECT_EQ(kind, UNKNOWN);
    }
    // The empty library replaces 60 entries; a search must not reach the records of the earlier
    // load.
    write_file("tezo.lib", "1\r\n");
    ASSERT_TRUE(data.load_library());
    EXPECT_EQ(lib().search_name("74LS00", pin, kind), -1);
}

// These bytes are negative where char is signed, so skipping blanks, comparing and padding must
// not treat them as blanks or control characters.
TEST_F(LibraryTest, NamesWithBytesAbove127AreFoundAndKeptByteForByte) {
    const std::string kanji = "\x83\x41\x83\x93\x83\x76";  // Shift_JIS text
    write_file("tezo.lib", "3\r\n" + lib_line(28, 4, kanji) + lib_line(28, 5, "\xd7X"));
    ASSERT_TRUE(data.load_library());
    int16_t pin = 0;
    SYMBOL_SET kind = UNKNOWN;
    EXPECT_EQ(lib().search_name(kanji, pin, kind), 1);
    EXPECT_EQ(pin, 4);
    EXPECT_EQ(lib().search_name("\xd7X", pin, kind), 2);
    ASSERT_TRUE(data.save_library());
    EXPECT_EQ(read_file("tezo.lib"),
              "       3\r\n" + lib_line(28, 4, kanji) + lib_line(28, 5, "\xd7X"));
}

TEST_F(LibraryTest, EntryNumbersFrom1999OnAreRefused) {
    load_entries(3);
    EXPECT_EQ(lib().entry_position(1999), 0xFFFF);
    EXPECT_EQ(lib().set_entry_position(1999, 16), 0xFFFF);
    // Filled beforehand so that a refused read can be told from one that cleared the record.
    SYMREC r{77, 77, "KEEP"};
    lib().get_entry(1999, r);
    EXPECT_EQ(r.WOD, "KEEP");
    EXPECT_EQ(r.TYP, 77);
    // A plain auto makes a copy; a reference would follow the storage and compare equal to itself.
    const auto before = lib().record_storage();
    lib().put_entry(1999, r);
    lib().put_entry(-1, r);
    EXPECT_FALSE(lib().append_entry(1999, r));
    EXPECT_EQ(lib().record_storage(), before);
    EXPECT_EQ(lib().next_entry(), 3);
}

// put_entry reuses the record of an existing entry, so the used bytes stay the same, while adding
// takes a new record of 20 bytes.
TEST_F(LibraryTest, PutOverwritesInPlaceAndAppendTakesTheNextNumber) {
    load_entries(3);
    const uint16_t ptr = lib().bytes_used();
    lib().put_entry(2, {28, 9, "NE555"});
    EXPECT_EQ(lib().bytes_used(), ptr);
    EXPECT_EQ(entry(2).WOD, "NE555");
    EXPECT_EQ(entry(2).PAT, 9);
    EXPECT_EQ(lib().add_entry({28, -1, "R12"}), 3);
    EXPECT_EQ(lib().next_entry(), 4);
    EXPECT_EQ(lib().bytes_used(), ptr + 20);
    // Insert as entry 1: the caller moves the index up, then stores the record.
    for (int n = lib().next_entry() - 1; n >= 1; --n) {
        lib().set_entry_position(static_cast<int16_t>(n + 1),
                                 lib().entry_position(static_cast<int16_t>(n)));
    }
    // Stores the record, points entry 1 at it and raises the next number from 4 to 5, which makes
    // the copied entry 4 part of the list.
    ASSERT_TRUE(lib().append_entry(1, {28, 4, "FIRST"}));
    EXPECT_EQ(lib().next_entry(), 5);
    ASSERT_TRUE(data.save_library());
    EXPECT_EQ(read_file("tezo.lib"), "       5\r\n" + lib_line(28, 4, "FIRST") +
                                         lib_line(28, 1, "N1") + lib_line(28, 9, "NE555") +
                                         lib_line(28, -1, "R12"));
}

TEST_F(LibraryTest, AFullLibraryTakesNoMoreEntries) {
    // The library is full at 1,997 entries (next_entry() = 1998): its count line is the largest
    // that the loaders of the family take.
    load_entries(1997);
    // 1996 entries were loaded, so this one takes the last number. The record storage has space
    // left, which makes the entry count the limit under test.
    EXPECT_EQ(lib().add_entry({28, -1, "LAST"}), 1997);
    const auto index = lib().entry_positions();
    const uint16_t ptr = lib().bytes_used();
    EXPECT_FALSE(lib().can_append());
    EXPECT_EQ(lib().add_entry({28, -1, "OVER"}), -1);
    EXPECT_FALSE(lib().append_entry(5, {28, -1, "OVER"}));
    EXPECT_EQ(lib().next_entry(), 1998);
    EXPECT_EQ(lib().entry_positions(), index);
    EXPECT_EQ(lib().bytes_used(), ptr);
}

TEST_F(LibraryTest, ALibraryFilledToTheLastEntryIsSavedAsAFileThatLoads) {
    load_entries(1000);
    // Starts from 999 entries and adds 998, numbers 1000 to 1997, until add_entry answers -1.
    while (lib().add_entry({28, 7, "FILL"}) != -1) {
    }
    ASSERT_EQ(lib().next_entry(), 1998);
    ASSERT_TRUE(data.save_library());
    const std::string file = read_file("tezo.lib");
    EXPECT_EQ(file.substr(0, 10), "    1998\r\n");
    EXPECT_EQ(file.substr(file.size() - 33), lib_line(28, 7, "FILL"));
    ASSERT_TRUE(data.load_library());
    EXPECT_EQ(lib().next_entry(), 1998);
    EXPECT_EQ(entry(1997).WOD, "FILL");
    EXPECT_EQ(entry(999).WOD, "N999");
    ASSERT_TRUE(data.save_library());
    EXPECT_EQ(read_file("tezo.lib"), file);
}

TEST_F(LibraryTest, UsedUpRecordStorageRefusesAppendsAndChangesNothing) {
    load_entries(1000);
    // Deleting and appending again uses new storage each time.
    int appended = 999;
    while (lib().can_append()) {
        // Cutting at the last entry makes its number free again but not its record.
        lib().cut_at(lib().next_entry() - 1);
        ASSERT_GE(lib().add_entry({28, -1, "AGAIN"}), 0);
        ++appended;
    }
    EXPECT_EQ(appended, 2661);
    // 2661 records of 20 bytes and 16 bytes besides come to 53,236.
    EXPECT_EQ(lib().bytes_used(), 16 + 2661 * 20);
    const auto buff = lib().record_storage();
    const auto index = lib().entry_positions();
    const uint16_t count = lib().next_entry();
    EXPECT_EQ(lib().add_entry({28, -1, "OVER"}), -1);
    EXPECT_FALSE(lib().append_entry(count, {28, -1, "OVER"}));
    EXPECT_EQ(lib().record_storage(), buff);
    EXPECT_EQ(lib().entry_positions(), index);
    EXPECT_EQ(lib().next_entry(), count);
    // Saving and loading again reclaims the space.
    ASSERT_TRUE(data.save_library());
    ASSERT_TRUE(data.load_library());
    EXPECT_TRUE(lib().can_append());
}

TEST_F(LibraryTest, AFileNamedInUpperCaseIsReadAndWrittenUnderThatName) {
    write_file("TEZO.LIB", "2\r\n" + lib_line(28, 1, "A"));
    ASSERT_TRUE(data.load_library());
    lib().add_entry({28, 2, "B"});
    ASSERT_TRUE(data.save_library());
    // On a file system that tells case apart, saving under the usual name would leave a second
    // file next to this one.
    EXPECT_EQ(dir_names(), std::vector<std::string>{"TEZO.LIB"});
    EXPECT_EQ(read_file("TEZO.LIB"), "       3\r\n" + lib_line(28, 1, "A") + lib_line(28, 2, "B"));
}

}  // namespace
}  // namespace korv::test
