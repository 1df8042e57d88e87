#include <gtest/gtest.h>
#include <sys/mount.h>

#include <random>
#include <vector>

#include "store/filelib.h"
#include "store_fixture.h"

namespace korv::test {
namespace {

TEST(TextReader, LinesEndInCrLfLoneLfOrLoneCrAndTheLastNeedsNoEnd) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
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

TEST(TextReader, ReadLineKeepsAtMostTheGivenCharactersAndSkipsTheRest) {
    TextReader in;
    in.open_bytes("ABCDEFGHIJKLMNOP\r\nQ\r\n");
    EXPECT_EQ(in.read_line(12), "ABCDEFGHIJKL");
    EXPECT_EQ(in.read_line(12), "Q");
}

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
    // Each case alone and followed by more text: long inputs take the reader's fast path.
    for (const Case& c : cases) {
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

TEST(TextReader, NumbersAmidOtherTextReadTheSameByEveryPath) {
    // Numbers at every offset of the eight-byte window between every kind of blank, then a
    // run that is no number, a number and blanks to the end.
    std::string text;
    std::vector<int32_t> want;
    for (int k = 0; k < 300; ++k) {
        text.append(static_cast<std::size_t>(k % 7), k % 3 == 0 ? ' ' : (k % 3 == 1 ? '\t' : '\n'));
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
    EXPECT_EQ(in.read_line(), "         74LS00");
    EXPECT_EQ(in.read_line(), "X");
}

// Text of numbers and other runs between blanks of every kind, mostly the short numbers of a
// unit file so that whole blocks of 64 bytes hold nothing else, with runs that are no
// number, long and signed numbers, bytes above 127 and line ends spread among them.
std::string mixed_text(std::mt19937& rng, std::size_t size, bool with_eof_mark, unsigned odd_in) {
    const char* const odd[] = {
        "12AB",     "A",           "-",           "+",          "--1",         "1-",  "\xa0",
        "\xff\x37",  // 255 and '7'
        "1\x80",    "+0000000042", "-2147483648", "2147483648", "99999999999", "-56", "+7",
        "1234",     "007"};
    const char blanks[] = {' ', ' ', ' ', '\t', '\r', '\n', '\x01', '\x1f', '\x0b', '\0'};
    std::string t;
    while (t.size() < size) {
        const int kind =
            rng() % odd_in == 0 ? 15 + static_cast<int>(rng() % 5) : static_cast<int>(rng() % 15);
        if (kind < 15) {
            t += std::to_string(rng() % (kind < 5 ? 10 : kind < 10 ? 100 : 1000));
        } else if (kind < 19) {
            t += odd[rng() % std::size(odd)];
        } else {
            t += std::to_string(static_cast<int32_t>(rng()));
        }
        const std::size_t gap = rng() % 16 == 0 ? 1 + rng() % 70 : 1 + rng() % 2;
        for (std::size_t k = 0; k < gap; ++k) t += blanks[rng() % std::size(blanks)];
    }
    if (with_eof_mark) t[size / 2 + rng() % (size / 2)] = '\x1a';
    return t;
}

TEST(TextReader, LowBytesAreTheLowBytesOfTheNumbersReadNumberReads) {
    for (const TextReader::Kernel kernel :
         {TextReader::Kernel::portable, TextReader::Kernel::avx2, TextReader::Kernel::avx512}) {
        if (!TextReader::kernel_supported(kernel)) continue;
        SCOPED_TRACE(static_cast<int>(kernel));
        std::mt19937 rng(1234);
        for (int round = 0; round < 60; ++round) {
            // Now and then a run of another kind, or hardly ever one.
            const unsigned odd_in = round % 2 == 0 ? 4 : 400;
            const std::string text = mixed_text(rng, 500 + rng() % 4000, round % 3 == 0, odd_in);
            TextReader fast;
            TextReader plain;
            fast.use_kernel(kernel);
            fast.open_bytes(text);
            plain.open_bytes(text);
            // Start inside a run now and then: the number is the rest of the run.
            const std::size_t skip = round % 4 == 1 ? 1 + rng() % 3 : 0;
            for (std::size_t k = 0; k < skip; ++k) {
                ASSERT_EQ(fast.get_char(), plain.get_char());
            }
            for (;;) {
                const std::size_t count = rng() % 3 == 0 ? rng() % 8 : rng() % 700;
                std::vector<uint8_t> got(count + 1, 0xEE);
                const ReadResult r = fast.read_low_bytes(got.data(), count);
                std::vector<uint8_t> want;
                ReadResult w = ReadResult::ok;
                while (want.size() < count && w == ReadResult::ok) {
                    int32_t v = 0;
                    w = plain.read_number(v);
                    if (w == ReadResult::ok) want.push_back(static_cast<uint8_t>(v));
                }
                ASSERT_EQ(r, w) << "round " << round;
                ASSERT_EQ(
                    std::vector<uint8_t>(got.begin(), got.begin() + static_cast<long>(want.size())),
                    want)
                    << "round " << round;
                ASSERT_EQ(got[count], 0xEE) << "round " << round << ": nothing past count";
                ASSERT_EQ(fast.position(), plain.position()) << "round " << round;
                if (r == ReadResult::end) break;
            }
        }
    }
}

TEST(TextReader, NumbersOfALineAreReadOnlyWhenTheyAreOnTheLine) {
    // Lines of every length around the reader's windows of 16 and 48 bytes, with every end.
    std::mt19937 rng(77);
    const char* const fields[] = {"12",       "-1", "+3", "0", "32767", "1234567",
                                  "12345678", "x1", "1x", "-", "\xe9",  "99999999999"};
    const char* const ends[] = {"\r\n", "\n", "\r", "\n\r", "\r\r\n"};
    int lines_of_two = 0;
    for (int round = 0; round < 30; ++round) {
        std::string text;
        for (int k = 0; k < 100; ++k) {
            const int fill = static_cast<int>(rng() % 60);
            std::string line;
            const int numbers = static_cast<int>(rng() % 4);
            for (int n = 0; n < numbers; ++n) {
                line.append(rng() % 9, rng() % 4 == 0 ? '\t' : ' ');
                line += rng() % 3 == 0 ? fields[rng() % std::size(fields)]
                                       : std::to_string(rng() % 1000);
            }
            while (static_cast<int>(line.size()) < fill) line += rng() % 5 == 0 ? ' ' : 'N';
            if (rng() % 50 == 0) line += '\xc4';
            text += line;
            // The last line of most texts has no end.
            if (k < 99 || round % 3 == 0) text += ends[rng() % std::size(ends)];
        }
        TextReader in;
        in.open_bytes(text);
        while (!in.at_end()) {
            const std::size_t start = in.position();
            // What the reader's own calls give from here.
            TextReader plain;
            plain.open_bytes(text);
            plain.seek(start);
            TextReader line_of;
            line_of.open_bytes(text);
            line_of.seek(start);
            const std::string line = line_of.read_line();
            int32_t a = 0, b = 0;
            const bool both =
                plain.read_number(a) == ReadResult::ok && plain.read_number(b) == ReadResult::ok;
            const bool on_line = both && plain.position() <= start + line.size();

            int32_t v[2] = {-7, -7};
            std::string_view rest;
            if (in.read_line_numbers(v, rest)) {
                ASSERT_TRUE(on_line) << testing::PrintToString(line);
                EXPECT_EQ(v[0], a);
                EXPECT_EQ(v[1], b);
                EXPECT_EQ(std::string(rest), line.substr(plain.position() - start));
                EXPECT_EQ(in.position(), line_of.position()) << "the line and its end consumed";
                ++lines_of_two;
            } else {
                ASSERT_FALSE(on_line) << testing::PrintToString(line);
                ASSERT_EQ(in.position(), start) << "nothing consumed";
                in.skip_line();
            }
        }
    }
    EXPECT_GT(lines_of_two, 300);
}

TEST(TextReader, LinesOfNumbersInBatchesAreTheLinesReadOneByOne) {
    // Library lines and others: every length around 62 characters and around blocks of 64
    // bytes, blanks and TABs before the text, every line end, bytes above 127.
    std::mt19937 rng(31);
    const char* const ends[] = {"\r\n", "\n", "\r", "\n\r"};
    std::string text;
    for (int k = 0; k < 4000; ++k) {
        std::string line;
        if (rng() % 10 != 0) {
            line += std::string(rng() % 9, ' ') + std::to_string(rng() % 300);
            line += std::string(1 + rng() % 8, rng() % 5 == 0 ? '\t' : ' ');
            line += rng() % 6 == 0 ? std::string("-1") : std::to_string(rng() % 100000);
        } else {
            line += rng() % 2 == 0 ? "  7" : "x 1 2";
        }
        line.append(rng() % 4, rng() % 2 == 0 ? ' ' : '\t');
        const std::size_t name = rng() % 3 == 0 ? 40 + rng() % 30 : rng() % 20;
        for (std::size_t c = 0; c < name; ++c)
            line += static_cast<char>(rng() % 50 == 0 ? 0xe4 : 'A' + c % 26);
        text += line;
        if (k < 3999) text += ends[rng() % std::size(ends)];
    }
    for (const TextReader::Kernel kernel :
         {TextReader::Kernel::portable, TextReader::Kernel::avx512}) {
        if (!TextReader::kernel_supported(kernel)) continue;
        SCOPED_TRACE(static_cast<int>(kernel));
        TextReader batch;
        TextReader single;
        batch.use_kernel(kernel);
        batch.open_bytes(text);
        single.open_bytes(text);
        int usual = 0;
        while (!batch.at_end()) {
            TextReader::NumberLine lines[64];
            const std::size_t want = 1 + rng() % 64;
            const std::size_t got = batch.read_number_lines(lines, want);
            for (std::size_t i = 0; i < got; ++i) {
                int32_t v[2] = {0, 0};
                std::string_view rest;
                ASSERT_TRUE(single.read_line_numbers(v, rest));
                EXPECT_EQ(lines[i].values[0], v[0]);
                EXPECT_EQ(lines[i].values[1], v[1]);
                const std::size_t from = rest.find_first_not_of(" \t");
                EXPECT_EQ(batch.text_of(lines[i]),
                          from == std::string_view::npos ? "" : rest.substr(from));
                ++usual;
            }
            ASSERT_EQ(batch.position(), single.position());
            if (got < want) {
                int32_t v[2] = {0, 0};
                std::string_view rest;
                ASSERT_FALSE(single.read_line_numbers(v, rest))
                    << "the batch stops only before another line";
                batch.skip_line();
                single.skip_line();
            }
        }
        EXPECT_GT(usual, 2500);
    }
}

TEST(TextReader, ANumberedLineIsItsNumberAndTheLineAfterItOrNothingIsConsumed) {
    // Entries of a numbered list as a loader reads them by read_number, skip_line and
    // read_line, against the reader's call for the usual entry; lines of every length
    // around its window of 32 bytes, some numbers on a later line, some entries cut short.
    std::mt19937 rng(5);
    const char* const numbers[] = {"7",       "  12", "\t999", "-3", "+44",
                                   "1234567", "x",    "12x",   "",   "   "};
    const char* const ends[] = {"\r\n", "\n", "\r", "\n\r"};
    int usual = 0;
    for (int round = 0; round < 40; ++round) {
        std::string text;
        for (int k = 0; k < 60; ++k) {
            text += numbers[rng() % std::size(numbers)];
            if (rng() % 4 == 0) text.append(rng() % 30, 'T');
            text += ends[rng() % std::size(ends)];
            text.append(rng() % 40, static_cast<char>('A' + rng() % 26));
            if (k < 59 || round % 2 == 0) text += ends[rng() % std::size(ends)];
        }
        // A last entry whose name line ends (or the file ends) on either side of the window.
        text += "\r\n7\r\n" + std::string(20 + static_cast<std::size_t>(round) % 25, 'Q');
        if (round % 2 == 1) text += "\r\nXY";
        TextReader in;
        in.open_bytes(text);
        while (!in.at_end()) {
            const std::size_t start = in.position();
            TextReader plain;
            plain.open_bytes(text);
            plain.seek(start);
            TextReader first_line;
            first_line.open_bytes(text);
            first_line.seek(start);
            const std::size_t line_end = start + first_line.read_line().size();
            int32_t want = 0;
            bool expect = plain.read_number(want) == ReadResult::ok && plain.position() <= line_end;
            std::string want_text;
            if (expect) {
                plain.skip_line();
                expect = !plain.at_end();
                want_text = plain.read_line(12);
            }
            int32_t got = -1;
            std::string_view got_text;
            if (in.read_numbered_line(got, got_text, 12)) {
                ASSERT_TRUE(expect) << testing::PrintToString(text.substr(start, 40));
                EXPECT_EQ(got, want);
                EXPECT_EQ(std::string(got_text), want_text);
                EXPECT_EQ(in.position(), plain.position());
                ++usual;
            } else {
                ASSERT_FALSE(expect) << testing::PrintToString(text.substr(start, 40));
                ASSERT_EQ(in.position(), start) << "nothing consumed";
                in.skip_line();
            }
        }
    }
    EXPECT_GT(usual, 300);
}

TEST(TextReader, AFileWhoseSizeTheSystemDoesNotTellIsReadWhole) {
    // Files of /proc report a size of 0.
    const std::string want = read_file("/proc/self/mounts");
    if (want.empty()) GTEST_SKIP() << "no /proc";
    TextReader in;
    ASSERT_TRUE(in.open("/proc/self/mounts"));
    std::string got;
    while (!in.at_end()) got += in.read_line() + "\n";
    std::string lines = want;
    EXPECT_EQ(got, lines);
}

TEST(TextWriter, NumbersAreRightAlignedNeverCutAndLinesEndInCrLf) {
    TextWriter out;
    out.open("x");
    out.write_int(2, 5);
    out.end_line();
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

TEST_F(ReplaceFile, DataFileNamesAreFoundRegardlessOfCase) {
    EXPECT_EQ(find_data_file("tezo.lib"), "tezo.lib") << "absent: the exact name";
    write_file("TEZO.LIB", "");
    EXPECT_EQ(find_data_file("tezo.lib"), "TEZO.LIB");
    write_file("Tezo.lib", "");
    EXPECT_EQ(find_data_file("tezo.lib"), "TEZO.LIB") << "several: the first in byte order";
    write_file("tezo.lib", "");
    EXPECT_EQ(find_data_file("tezo.lib"), "tezo.lib") << "the exact name wins";
    EXPECT_EQ(find_data_file("tezo.li"), "tezo.li");
}

}  // namespace
}  // namespace korv::test
