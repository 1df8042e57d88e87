/*
 * Checks how a data set loads tezo.sys, from the bytes on disk to the stored lines and the three
 * paths cut from them. A test puts the file into the fixture's temporary current directory, calls
 * load_system() on the data set and reads the result through com(), the system store of that same
 * data set. The last test turns path text into its host form and needs no file.
 */
#include <gtest/gtest.h>

#include "store/system_file.h"
#include "store_fixture.h"

namespace korv::test {
namespace {

class SystemFileTest : public StoreTest {
  protected:
    SystemFile& com() { return sysfile; }
};

// Two cuts apply in turn: the line is cut to 20 characters, then its leading blanks go and at most
// 15 characters stay. Three blanks and 17 letters thus give A to O, and 19 blanks leave room for
// only the D of the path.
TEST_F(SystemFileTest, PathsComeFromLinesTwoThreeAndFourWithoutLeadingBlanks) {
    const struct {
        const char* what;
        std::string line3;
        std::string workpath;
    } cases[] = {
        {"three blanks before the path", "   D:\\WORK\\", "D:\\WORK\\"},
        {"TABs and blanks", "\t \tERR\\", "ERR\\"},
        {"20 characters, 3 blanks", "   ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNO"},
        {"20 blanks first", std::string(20, ' ') + "D:\\WORK\\", ""},
        {"19 blanks first", std::string(19, ' ') + "D:\\WORK\\", "D"},
        {"empty line", "", ""},
        {"trailing blanks dropped", "  A B ", "A B"},
        {"trailing TABs and blanks dropped", "ERR\\ \t \t", "ERR\\"},
        {"a fixed-width line", "ERR\\" + std::string(16, ' '), "ERR\\"},
    };
    for (const auto& c : cases) {
        write_file("tezo.sys", "LINE1\r\nBOARD\\\r\n" + c.line3 + "\r\n  NET\\\r\n");
        ASSERT_TRUE(data.load_system()) << c.what;
        EXPECT_EQ(com().WORKPATH, c.workpath) << c.what;
        EXPECT_EQ(com().BOARDPATH, "BOARD\\") << c.what;
        EXPECT_EQ(com().NETPATH, "NET\\") << c.what;
    }
}

TEST_F(SystemFileTest, TenLinesOfAtMostTwentyCharactersAreKept) {
    std::string f;
    // Twelve lines, two more than are kept. LINE10- takes 7 of the 20 characters and leaves 13
    // letters, against 14 after LINE1-.
    for (int k = 1; k <= 12; ++k)
        f += "LINE" + std::to_string(k) + "-ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n";
    write_file("tezo.sys", f);
    ASSERT_TRUE(data.load_system());
    EXPECT_EQ(com().PARADATA[0], "LINE1-ABCDEFGHIJKLMN");
    EXPECT_EQ(com().PARADATA[9], "LINE10-ABCDEFGHIJKLM");
    EXPECT_EQ(com().WORKPATH, "LINE3-ABCDEFGHI");
}

TEST_F(SystemFileTest, AShortFileLoadsWithTheMissingLinesEmpty) {
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"three lines", "L1\r\nB\\\r\nW\\\r\n"},
        {"lone LF, no last line end", "L1\nB\\\nW\\"},
        {"character 26 after line 3", "L1\r\nB\\\r\nW\\\r\n\x1aNET\\\r\n"},
    };
    for (const auto& c : cases) {
        // Stale text in all the entries shows that a load also empties those the file does not
        // reach.
        com().PARADATA.fill("OLD");
        write_file("tezo.sys", c.bytes);
        ASSERT_TRUE(data.load_system()) << c.what;
        EXPECT_EQ(com().WORKPATH, "W\\") << c.what;
        EXPECT_EQ(com().NETPATH, "") << c.what;
        for (int k = 3; k < 10; ++k) EXPECT_EQ(com().PARADATA[static_cast<std::size_t>(k)], "");
    }
}

TEST_F(SystemFileTest, AMissingFileFailsTheLoad) {
    EXPECT_FALSE(data.load_system());
    ::mkdir("tezo.sys", 0755);
    EXPECT_FALSE(data.load_system()) << "a folder of that name is no file";
}

TEST_F(SystemFileTest, AnUpperCaseNameIsFound) {
    write_file("TEZO.SYS", "\r\n\r\nERR\\\r\n");
    ASSERT_TRUE(data.load_system());
    EXPECT_EQ(com().WORKPATH, "ERR\\");
}

TEST(SystemPaths, BackslashesBecomeFolderSeparators) {
    EXPECT_EQ(SystemFile::host_path("err\\"), "err/");
    EXPECT_EQ(SystemFile::host_path("D:\\WORK\\X.err"), "D:/WORK/X.err");
    EXPECT_EQ(SystemFile::host_path("work/"), "work/");
    EXPECT_EQ(SystemFile::host_path(""), "");
}

}  // namespace
}  // namespace korv::test
