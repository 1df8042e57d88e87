/*
 * Checks the text layer beneath the stores: TextReader splits bytes into lines and numbers,
 * TextWriter builds lines in memory, and replace_file and DataFolder work on real files. All but
 * one of the reader tests feed their bytes through open_bytes() and need no folder; read_line()
 * and read_number() move one shared position forward. The file tests run on the StoreTest fixture,
 * which gives each its own empty current directory.
 */
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <vector>

#include "store/data_folder.h"
#include "store/disk_copy.h"
#include "store_fixture.h"

namespace korv::test {
namespace {

TEST(TextReader, LinesEndInCrLfLoneLfOrLoneCrAndTheLastNeedsNoEnd) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    // The literals with character 26 are split because a hex escape takes in every hex digit that
    // follows, and A, B, C and D are such digits.
    const Case cases[] = {
        {"AB\r\nCD\r\n", {"AB", "CD"}},
        {"AB\nCD\n", {"AB", "CD"}},
        {"AB\rCD", {"AB", "CD"}},
        {"AB\r\n\r\nCD", {"AB", "", "CD"}},
        {"AB\n\rCD", {"AB", "", "CD"}},  // LF then CR: two ends
        {"AB\x1a"
         "CD\r\nEF\r\n",
         {"AB"}},  // character 26 ends the file
        {"\x1a"
         "AB",
         {}},
        {"A\tB  \r\n", {"A\tB  "}},  // blanks and TABs belong to the line
    };
    for (const Case& c : cases) {
        TextReader in;
        in.open_bytes(c.bytes);
        std::vector<std::string> got;
        while (!in.at_end()) got.push_back(in.read_line());
        EXPECT_EQ(got, c.lines) << testing::PrintToString(c.bytes);
        EXPECT_EQ(in.read_line(), "") << "past the end a line is empty";
    }
}

// The cut does not leave M to P for the next call: the rest of the line and its end are consumed,
// so the second read gives Q.
TEST(TextReader, ReadLineKeepsAtMostTheGivenCharactersAndSkipsTheRest) {
    TextReader in;
    in.open_bytes("ABCDEFGHIJKLMNOP\r\nQ\r\n");
    EXPECT_EQ(in.read_line(12), "ABCDEFGHIJKL");
    EXPECT_EQ(in.read_line(12), "Q");
}

// A number is the whole run up to the next blank and must fit an int32_t. So 12AB and 1,2 fail
// rather than give 12 or 1, and 2147483648, one above the maximum, fails instead of wrapping.
TEST(TextReader, NumbersFollowTheSystemsRules) {
    struct Case {
        std::string bytes;
        ReadResult result;
        int32_t value;
    };
    const Case cases[] = {
        {"12", ReadResult::ok, 12},
        {"  \t\r\n  -5 9", ReadResult::ok, -5},
        {"+7", ReadResult::ok, 7},
        {"007", ReadResult::ok, 7},
        {"\x01\x1f 42", ReadResult::ok, 42},  // every code 0 to 32 is skipped
        {"2147483647", ReadResult::ok, 2147483647},
        {"-2147483648", ReadResult::ok, INT32_MIN},
        {"2147483648", ReadResult::not_number, 0},
        {"99999999999999999999999", ReadResult::not_number, 0},
        {"12AB", ReadResult::not_number, 0},
        {"1,2", ReadResult::not_number, 0},
        {"+", ReadResult::not_number, 0},
        {"-", ReadResult::not_number, 0},
        {"--1", ReadResult::not_number, 0},
        {"\xa0"
         "1",
         ReadResult::not_number, 0},
        {"", ReadResult::end, 0},
        {"  \r\n\t ", ReadResult::end, 0},
        {"\x1a"
         "12",
         ReadResult::end, 0},
        {"12\x1a"
         "34",
         ReadResult::ok, 12},
    };
    // Each case alone, at the end of the file, and followed by more text.
    for (const Case& c : cases) {
        // The padding must change no result: blanks after an empty text still give end, and what
        // follows character 26 is not read.
        for (const std::string& bytes : {c.bytes, c.bytes + "                \r\n"}) {
            TextReader in;
            in.open_bytes(bytes);
            int32_t v = -999;
            EXPECT_EQ(in.read_number(v), c.result) << testing::PrintToString(bytes);
            if (c.result == ReadResult::ok) {
                EXPECT_EQ(v, c.value) << testing::PrintToString(bytes);
            } else {
                EXPECT_EQ(v, -999) << "value untouched on failure";
            }
        }
    }
}

TEST(TextReader, NumbersAmidOtherTextAreReadInOrder) {
    // Numbers of one to six digits, some negative, between runs of every kind of blank, then
    // a run that is no number, a number and blanks to the end.
    std::string text;
    std::vector<int32_t> want;
    for (int k = 0; k < 300; ++k) {
        text.append(static_cast<std::size_t>(k % 7), k % 3 == 0 ? ' ' : (k % 3 == 1 ? '\t' : '\n'));
        // For example, k = 4 gives 14804, k = 11 gives -407 and k = 44 gives -62844. The blank run
        // before is empty when k is a multiple of 7, so the separator added after each number is
        // what keeps neighbours apart.
        const int v = (k % 4 == 0 ? (k * 3701) % 100000 : (k * 37) % 1000) * (k % 11 == 0 ? -1 : 1);
        text += std::to_string(v);
        want.push_back(v);
        text += k % 5 == 0 ? "\r\n" : " ";
    }
    text += "12X 5" + std::string(20, ' ');
    TextReader in;
    in.open_bytes(text);
    for (int32_t expected : want) {
        int32_t v = -1;
        ASSERT_EQ(in.read_number(v), ReadResult::ok);
        ASSERT_EQ(v, expected);
    }
    int32_t v = -1;
    // The failed read still consumes 12X, so a caller can go on and the next read gives 5.
    EXPECT_EQ(in.read_number(v), ReadResult::not_number);
    EXPECT_EQ(in.read_number(v), ReadResult::ok);
    EXPECT_EQ(v, 5);
    EXPECT_EQ(in.read_number(v), ReadResult::end);
}

TEST(TextReader, ANumberRunsToTheNextBlankAndTheRestOfTheLineFollows) {
    TextReader in;
    in.open_bytes("      28      12         74LS00\r\nX");
    int32_t a = 0, b = 0;
    ASSERT_EQ(in.read_number(a), ReadResult::ok);
    ASSERT_EQ(in.read_number(b), ReadResult::ok);
    EXPECT_EQ(a, 28);
    EXPECT_EQ(b, 12);
    // read_number() stops before the blank that ends the number, so all nine blanks are still
    // there.
    EXPECT_EQ(in.read_line(), "         74LS00");
    EXPECT_EQ(in.read_line(), "X");
}

TEST(TextReader, AFileWhoseSizeTheSystemDoesNotTellIsReadWhole) {
    // Files of /proc report a size of 0.
    const std::string want = read_file("/proc/self/mounts");
    if (want.empty()) GTEST_SKIP() << "no /proc";
    TextReader in;
    ASSERT_TRUE(in.open("/proc/self/mounts"));
    std::string got;
    while (!in.at_end()) got += in.read_line() + "\n";
    // Each line read got one LF back above, since read_line() drops line ends; only then can it
    // equal the raw text.
    std::string lines = want;
    EXPECT_EQ(got, lines);
}

TEST(TextWriter, NumbersAreRightAlignedNeverCutAndLinesEndInCrLf) {
    TextWriter out;
    out.open("x");
    out.write_int(2, 5);
    out.end_line();
    // The width is a minimum: -12 fills its 3 columns exactly and 123456 exceeds them, so the two
    // run together with no blank between.
    out.write_int(-12, 3);
    out.write_int(123456, 3);
    out.end_line();
    EXPECT_EQ(out.bytes(), "    2\r\n-12123456\r\n");
    out.discard();
    EXPECT_FALSE(file_exists("x")) << "nothing reaches the disk before commit";
}

using ReplaceFile = StoreTest;

TEST_F(ReplaceFile, WritesTheBytesAndLeavesNoTemporaryFile) {
    write_file("a.txt", "old contents\r\n");
    ASSERT_TRUE(replace_file("a.txt", "new\r\n"));
    EXPECT_EQ(read_file("a.txt"), "new\r\n");
    EXPECT_EQ(dir_names(), std::vector<std::string>{"a.txt"});
    ::mkdir("sub", 0755);
    ASSERT_TRUE(replace_file("sub/b.txt", "B"));
    EXPECT_EQ(read_file("sub/b.txt"), "B");
    EXPECT_EQ(dir_names("sub"), std::vector<std::string>{"b.txt"});
}

// 0640 differs from the 0644 that a new file gets under the common umask of 022, so a match shows
// that the mode was carried over.
TEST_F(ReplaceFile, KeepsThePermissionsOfTheReplacedFile) {
    write_file("a.txt", "old");
    ::chmod("a.txt", 0640);
    ASSERT_TRUE(replace_file("a.txt", "new"));
    struct stat st {};
    ASSERT_EQ(::stat("a.txt", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(ReplaceFile, ATargetThatIsADirectoryFailsAndLeavesNoTemporaryFile) {
    ::mkdir("a.txt", 0755);
    write_file("a.txt/inside", "kept");
    EXPECT_FALSE(replace_file("a.txt", "new"));
    EXPECT_EQ(read_file("a.txt/inside"), "kept");
    EXPECT_EQ(dir_names(), std::vector<std::string>{"a.txt"});
}

TEST_F(ReplaceFile, AMissingFolderFails) {
    EXPECT_FALSE(replace_file("nowhere/a.txt", "new"));
    EXPECT_FALSE(file_exists("nowhere"));
}

// Each file stays for the next step, so the order matters, and the file system must tell case
// apart. TEZO.LIB sorts before Tezo.lib because E is 69 and e is 101. The last lookup shows that
// the mere start of a file's name is no match.
TEST_F(ReplaceFile, DataFileNamesAreFoundRegardlessOfCase) {
    const DataFolder here;
    EXPECT_EQ(here.find("tezo.lib"), "tezo.lib") << "absent: the exact name";
    write_file("TEZO.LIB", "");
    EXPECT_EQ(here.find("tezo.lib"), "TEZO.LIB");
    write_file("Tezo.lib", "");
    EXPECT_EQ(here.find("tezo.lib"), "TEZO.LIB") << "several: the first in byte order";
    write_file("tezo.lib", "");
    EXPECT_EQ(here.find("tezo.lib"), "tezo.lib") << "the exact name wins";
    EXPECT_EQ(here.find("tezo.li"), "tezo.li");
}

}  // namespace
}  // namespace korv::test
