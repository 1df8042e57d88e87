// A loader that refuses a file says on which line and why, in the words the command line
// and the advice of start-up show; a loader that takes it can say where each entry, unit
// and pin lies, also when numbers run over lines. A file that cannot be read at all (not
// there, a FIFO, a device, a folder, too large) is refused at once, on no line.
#include "store/load_problem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>

#include "store/dataset.h"
#include "store_fixture.h"

namespace korv {
namespace {

// The three formats that are loaded from bytes in memory here; the system file appears only in the
// tests on disk below.
enum class Format { library, units, names };

struct Verdict {
    bool loaded = false;
    LoadProblem problem;
};

// Runs one loader over the bytes without touching the disk. The stores are made anew on each call,
// so no case sees what an earlier one loaded.
Verdict load(Format format, const std::string& bytes) {
    TextReader in;
    in.open_bytes(bytes);
    Verdict v;
    auto lib = std::make_unique<Library>();
    auto units = std::make_unique<UnitStore>();
    switch (format) {
        case Format::library:
            v.loaded = lib->lib_load_from(in, &v.problem);
            break;
        case Format::units:
            v.loaded = units->unit_load_from(in, &v.problem);
            break;
        case Format::names:
            v.loaded = units->uname_load_from(in, &v.problem);
            break;
    }
    return v;
}

// An entry line of the library without its line end.
std::string entry(int typ, int pat, const std::string& name) {
    std::string line = test::lib_line(typ, pat, name);
    // Cuts off CR and LF, so a case can put LF, CR or no line end at all behind the entry.
    return line.substr(0, line.size() - 2);
}

// One unit per line, each with 255 pins, the slot equal to its index. The head is eight numbers,
// with the pin count first and the slot third, followed by two numbers a pin. Unit u lies on line
// u + 2, behind the count line.
std::string big_unit_file(int units) {
    std::string s = std::to_string(units) + "\r\n";
    for (int u = 0; u < units; ++u) {
        s += "255 0 " + std::to_string(u) + " 0 0 0 0 0";
        // In the store a unit of this size takes 8 + 255 * 2 = 518 bytes, so 63 units need 32,634
        // and still fit, and 64 need 33,152 and do not.
        for (int k = 0; k < 255; ++k) s += " 1 1";
        s += "\r\n";
    }
    return s;
}

// Each refusal has to give the exact line and wording. A number that cannot be read is quoted,
// with bytes outside plain text as \x and two hex digits, and cut after 20 characters.
TEST(LoadProblem, EachRefusalHasItsLineAndReason) {
    // The count means different things: in a library file it is one more than the entries, so 3
    // announces 2, while unit and name files announce exactly the number they give.
    struct Case {
        Format format;
        std::string bytes;
        int line;            // 0 with an empty reason: the file loads
        const char* reason;  // "" when it loads
    };
    const std::string w1 = entry(27, 1, "W1");
    // Accepted files stand next to refused ones to mark the borders: a missing last line end,
    // blank lines, a plus sign and text after the announced entries all load, while one missing
    // pin number does not.
    const Case cases[] = {
        {Format::library, "", 1, "the file is empty; its first line is the count"},
        {Format::library, "   \r\n", 1, "the file is empty; its first line is the count"},
        {Format::library, "       1\r\n", 0, ""},
        {Format::library, "       0\r\n", 0, ""},
        {Format::library, "      -1\r\n", 1, "the count -1 is not within 0 to 1998"},
        {Format::library, "    1999\r\n", 1, "the count 1999 is not within 0 to 1998"},
        {Format::library, "    1998\r\n", 1,
         "the file ends after 0 entries, but its count line (1998) announces 1997"},
        {Format::library, "       2\r\n" + w1 + "\r\n", 0, ""},
        {Format::library, "       2\r\n" + w1, 0, ""},  // no final line end
        {Format::library, "       2\r\n\r\n\t" + w1 + "\r\n", 0, ""},
        {Format::library, "       2\r\n" + w1 + "\r\n" + w1 + "\r\n", 0, ""},  // one more
        {Format::library, "+2\n" + w1 + "\n", 0, ""},
        {Format::library, "2\r" + w1 + "\r", 0, ""},
        {Format::library, "       3\r\n" + w1 + "\r\n", 2,
         "the file ends after 1 entry, but its count line (3) announces 2"},
        {Format::library, "       2\r\n      27\r\n", 2,
         "the file ends after 0 entries, but its count line (2) announces 1"},
        {Format::library, "       2\x1a" + w1 + "\r\n", 1,
         "the file ends after 0 entries, but its count line (2) announces 1"},
        {Format::library, "       2\r\n      27      xx  NAME\r\n", 2,
         "'xx' is not a number (the unit number of an entry)"},
        {Format::library, "       3\r\n" + w1 + "\n\r\r\n  xx 1 N\r\n", 5,
         "'xx' is not a number (the kind of an entry)"},
        {Format::library, "  abc\r\n", 1, "'abc' is not a number (the count)"},
        {Format::library,
         "\r\n\r\n  \x80\xff"
         "12\r\n",
         3, "'\\x80\\xFF12' is not a number (the count)"},
        {Format::library, std::string(30, 'A'), 1,
         "'AAAAAAAAAAAAAAAAAAAA...' is not a number (the count)"},

        {Format::units, "    0\r\n", 0, ""},
        {Format::units, "   -1\r\n", 1, "the count -1 is negative"},
        {Format::units, "40000\r\n", 1, "the count 40000 is more than 32767"},
        {Format::units, "    1\r\n", 1,
         "the file ends after 0 units, but its count line announces 1"},
        {Format::units, "    1\r\n  z\r\n", 2, "'z' is not a number (the pin count of a unit)"},
        {Format::units, "    1\r\n  0  0  5  0  0  0  0  0\r\n", 0, ""},
        {Format::units, "    1\r\n  1  0  5  0  0  0  0  0  3\r\n", 2,
         "the file ends inside the unit that starts on line 2"},
        {Format::units, "    1\r\n  1  0  5  0  0  0  0  0  3  4\r\n", 0, ""},
        {Format::units, "    1\r\n  1  0 1000  0  0  0  0  0  3  4\r\n", 2,
         "slot 1000 is not within 0 to 999"},
        {Format::units, "    1\r\n  1\r\n  0\r\n  -1  0  0  0  0  0  3  4\r\n", 4,
         "slot -1 is not within 0 to 999"},
        {Format::units, "    1\r\n  1  0  y  0  0  0  0  0  3  4\r\n", 2,
         "'y' is not a number (the head of a unit)"},
        {Format::units, "    1\r\n  1  0  5  0  0  0  0  0  3\r\n  x\r\n", 3,
         "'x' is not a number (a pin position)"},
        {Format::units, "    1\r\n  1\r\n  0\r\n  5 0 0 0 0 0\r\n 3 4", 0, ""},
        {Format::units, "    2\r\n  1  0  5  0  0  0  0  0  3  4\r\n", 2,
         "the file ends after 1 unit, but its count line announces 2"},
        // 64 units of 255 pins: 33,152 bytes, more than the store holds; the 64th is on
        // line 65.
        {Format::units, big_unit_file(64), 65,
         "the units up to this one need 33152 bytes of the unit store, which holds fewer "
         "than 32768 (8 bytes a unit and 2 a pin)"},
        {Format::units, big_unit_file(63), 0, ""},

        {Format::names, "", 1, "the file is empty; its first line is the count"},
        {Format::names, "    0\r\n", 0, ""},
        {Format::names, "    0\r\n    7\r\nABC\r\n", 0, ""},
        {Format::names, "   -1\r\n", 1, "the count -1 is not within 0 to 1998"},
        {Format::names, " 1999\r\n", 1, "the count 1999 is not within 0 to 1998"},
        {Format::names, " 1998\r\n", 1,
         "the file ends after 0 names, but its count line announces 1998"},
        {Format::names, "    1\r\n    7\r\nABC\r\n", 0, ""},
        {Format::names, "    1\r\n    7\r\n", 2, "the file ends before the name of slot 7"},
        {Format::names, "    1\r\n    7", 2, "the file ends before the name of slot 7"},
        {Format::names, "    1\r\n 1000\r\nX\r\n", 2, "slot 1000 is not within 0 to 999"},
        {Format::names, "    1\r\n  abc\r\nX\r\n", 2, "'abc' is not a number (a slot number)"},
        {Format::names, "    2\r\n    7\r\nABC\r\n", 3,
         "the file ends after 1 name, but its count line announces 2"},
        {Format::names, "    1\r\n    7  trailing\r\nABC", 0, ""},
    };
    for (const Case& c : cases) {
        // Shortened because the large unit files would otherwise fill the trace with more than a
        // thousand numbers a line... cut to the first 60 bytes.
        SCOPED_TRACE(c.bytes.substr(0, 60));
        const Verdict v = load(c.format, c.bytes);
        // The empty reason doubles as the mark for a file that loads, so the table needs no
        // separate column for it.
        EXPECT_EQ(v.loaded, std::string(c.reason).empty());
        EXPECT_EQ(v.problem.line, c.line);
        EXPECT_EQ(v.problem.reason, c.reason);
        // Missing is kept for files that are not there; even empty input counts as a file that was
        // read.
        EXPECT_FALSE(v.problem.missing);
    }
}

TEST(LoadProblem, ALoadedFileSaysWhereEachEntryUnitAndPinLies) {
    // Library: a blank line and a TAB before entry 2.
    {
        TextReader in;
        in.open_bytes("       3\r\n" + test::lib_line(27, 1, "W1") + "\r\n\t" +
                      test::lib_line(27, 2, "W2"));
        auto lib = std::make_unique<Library>();
        LibraryLayout layout;
        // The problem pointer may be null: a caller can ask for the layout alone.
        ASSERT_TRUE(lib->lib_load_from(in, nullptr, &layout));
        EXPECT_EQ(layout.count_line, 1);
        // The layout keeps the number as it stands in the file, 3, although only two entries
        // follow.
        EXPECT_EQ(layout.count, 3);
        // Entries are numbered from 1, so index 0 is a filler and the line of entry n is found at
        // index n.
        EXPECT_EQ(layout.entry_line, (std::vector<int>{0, 2, 4}));
        EXPECT_EQ(layout.left_over.count, 0);
    }
    auto units = std::make_unique<UnitStore>();
    // Units: the second unit's numbers run over three lines, ended by lone LFs and CRs.
    {
        TextReader in;
        in.open_bytes(
            "    2\r\n  1  0  4  0  0  0  0  0  7  8\r\n"
            "  2  0  9  0  0  0  0  0\n  1  1\r  2  2\r\n\r\n");
        UnitFileLayout layout;
        ASSERT_TRUE(units->unit_load_from(in, nullptr, &layout));
        ASSERT_EQ(layout.units.size(), 2u);
        EXPECT_EQ(layout.units[0].slot, 4);
        EXPECT_EQ(layout.units[0].line, 2);
        // One line number for each pin, not for each number: the pair 7 8 shares the line of its
        // unit.
        EXPECT_EQ(layout.units[0].pin_line, (std::vector<int>{2}));
        EXPECT_EQ(layout.units[1].slot, 9);
        EXPECT_EQ(layout.units[1].line, 3);
        EXPECT_EQ(layout.units[1].pin_line, (std::vector<int>{4, 5}));
        EXPECT_EQ(layout.left_over.count, 0) << "an empty last line is nothing left over";
    }
    // Names: slot lines and name lines; what follows the count's entries is left over.
    {
        TextReader in;
        in.open_bytes("    1\r\n    7\r\nABC\r\n\r\n   12\r\nXYZ\r\n");
        NameFileLayout layout;
        ASSERT_TRUE(units->uname_load_from(in, nullptr, &layout));
        ASSERT_EQ(layout.entries.size(), 1u);
        EXPECT_EQ(layout.entries[0].slot, 7);
        EXPECT_EQ(layout.entries[0].slot_line, 2);
        EXPECT_EQ(layout.entries[0].name_line, 3);
        EXPECT_EQ(layout.left_over.count, 2);
        EXPECT_EQ(layout.left_over.first_line, 5);
    }
    // A count of 0 loads nothing, and the names after it are left over.
    {
        TextReader in;
        in.open_bytes("    0\r\n    7\r\nABC\r\n");
        NameFileLayout layout;
        ASSERT_TRUE(units->uname_load_from(in, nullptr, &layout));
        EXPECT_TRUE(layout.entries.empty());
        EXPECT_EQ(layout.left_over.count, 2);
        EXPECT_EQ(layout.left_over.first_line, 2);
    }
}

using LoadFileTest = test::StoreTest;

// Puts each kind of odd file in the place of each of the four data files, so all four loaders have
// to refuse it in the same words. Opening a FIFO for reading can wait for a writer, and /dev/zero
// never ends, so the refusal has to come before any reading.
TEST_F(LoadFileTest, AFileThatCannotBeReadIsRefusedAtOnceWithItsReason) {
    struct Odd {
        const char* what;
        // Creates the odd file under the name given; the first case creates nothing.
        std::function<void(const std::string&)> make;
        const char* reason;
        // True for a dangling link too, since following it leads to no file.
        bool missing;
    };
    const Odd odd[] = {
        {"no file", [](const std::string&) {}, "not found", true},
        {"a dangling link", [](const std::string& n) { ::symlink("nowhere", n.c_str()); },
         "not found", true},
        {"a FIFO", [](const std::string& n) { ::mkfifo(n.c_str(), 0644); },
         "not a regular file (a FIFO)", false},
        {"a link to /dev/zero", [](const std::string& n) { ::symlink("/dev/zero", n.c_str()); },
         "not a regular file (a character device)", false},
        {"a folder", [](const std::string& n) { ::mkdir(n.c_str(), 0755); }, "a folder, not a file",
         false},
        {"a sparse file of 40 GiB",
         [](const std::string& n) {
             // Setting the length writes no data, so the file takes next to no disk space. The
             // shift is done in off_t because 40 * 2^30 does not fit a 32-bit int.
             const int fd = ::open(n.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
             EXPECT_EQ(::ftruncate(fd, off_t{40} << 30), 0);
             ::close(fd);
         },
         "too large: 42949672960 bytes, more than the 4194304 that are read", false},
        {"a file one byte past the bound",
         [](const std::string& n) {
             // The count line is 7 bytes, and DATA_FILE_MAX - 6 blanks bring the file to exactly
             // one byte over the bound.
             test::write_file(n, "    0\r\n" + std::string(DATA_FILE_MAX - 6, ' '));
         },
         "too large: 4194305 bytes, more than the 4194304 that are read", false},
    };
    for (const Odd& o : odd) {
        SCOPED_TRACE(o.what);
        for (DataFile f : kDataFileOrder) {
            const std::string& name = data_file_name(f);
            // The name has to be free, as symlink and mkfifo fail on an existing one. remove_all
            // also takes folders, and removes a link itself, not what it points at.
            std::filesystem::remove_all(name);
            o.make(name);
            LoadProblem problem;
            // Starts as true, so a data file the switch did not handle would fail the check below.
            bool loaded = true;
            switch (f) {
                case DataFile::system:
                    loaded = data.load_system(&problem);
                    break;
                case DataFile::library:
                    loaded = data.load_library(&problem);
                    break;
                case DataFile::units:
                    loaded = data.load_units(&problem);
                    break;
                case DataFile::names:
                    loaded = data.load_names(&problem);
                    break;
            }
            EXPECT_FALSE(loaded) << name;
            EXPECT_EQ(problem.line, 0) << name;
            EXPECT_EQ(problem.reason, o.reason) << name;
            EXPECT_EQ(problem.missing, o.missing) << name;
            std::filesystem::remove_all(name);
        }
    }
}

TEST_F(LoadFileTest, TheDataSetNamesTheFileThatFailedAndWhy) {
    // Hides the data member of the fixture for the rest of this test.
    DataSet data;
    {
        // The system file is loaded first, so in a folder without data files it is the one
        // reported.
        const std::optional<LoadFailure> failed = data.load();
        ASSERT_TRUE(failed.has_value());
        EXPECT_EQ(failed->file, DataFile::system);
        EXPECT_EQ(failed->name, "tezo.sys");
        EXPECT_TRUE(failed->problem.missing);
        EXPECT_EQ(std::string(failed->console_text()), "[ ERROR ]  System File Not Found .. ");
        EXPECT_EQ(failed->described("/d"), "/d/tezo.sys: not found");
    }
    // Enough for the system file to load, so that the next failure is that of the library.
    test::write_file("tezo.sys", "KORVANEX\r\n");
    test::write_file("TEZO.LIB", "    9999\r\n");
    std::vector<DataFile> announced;
    DataLayout layout;
    // The callback is told of each file before it is loaded, which is why the library that fails
    // is in the list. Loading stops there, so units and names are not announced.
    const std::optional<LoadFailure> failed =
        data.load([&](DataFile f) { announced.push_back(f); }, &layout);
    ASSERT_TRUE(failed.has_value());
    EXPECT_EQ(announced, (std::vector<DataFile>{DataFile::system, DataFile::library}));
    EXPECT_EQ(failed->file, DataFile::library);
    EXPECT_EQ(failed->name, "TEZO.LIB") << "the name found in another case";
    EXPECT_EQ(failed->described("/d"), "/d/TEZO.LIB:1: the count 9999 is not within 0 to 1998");
    // The advice is the described text between the program name and what the user should do, all
    // in one line.
    EXPECT_EQ(load_advice(*failed, "/d"),
              "korvlib: /d/TEZO.LIB:1: the count 9999 is not within 0 to 1998; correct the "
              "file and start again");
    // The names stand in loading order, system at 0 and library at 1, and here too the name is the
    // one found on disk.
    EXPECT_EQ(layout.file_name[1], "TEZO.LIB");
    // The unit file does not exist and loading never got to it, yet its usual name is already
    // filled in.
    EXPECT_EQ(layout.file_name[2], "tezo.unt");
}

}  // namespace
}  // namespace korv
