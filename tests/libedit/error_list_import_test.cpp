// ERROR ADD: the part names of an error list of the work directory become library entries
// without a unit.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "libedit/libedit_fixture.h"

namespace korv::libtest {
namespace {

std::vector<std::string> part_lines(int count, int units) {
    std::vector<std::string> v;
    for (int i = 0; i < count; ++i) {
        v.push_back(lib_line(28, units > 0 ? i % units : -1, "PART" + std::to_string(i)));
    }
    return v;
}

TEST(LibEditImport, TakesTheReportedPartNamesByTheTokenRules) {
    Workbench wb(2, 3);
    // The work directory of tezo.sys is err\ (a backslash is the folder separator).
    wb.folder.write("err/list.err",
                    "ERROR PARTS : R1\r\n"  // first token skipped: R1 is lost
                    "ERROR PARTS : C1\r\n"
                    "ERROR ERROR PARTS : X1\r\n"       // the second ERROR breaks it
                    "error parts : c5\r\n"             // lower case
                    "ERROR PARTS: U7\r\n"              // no blank before the colon
                    "ERROR PARTS :U8\r\n"              // no blank after it
                    "ERROR\r\n  PARTS\t:\r\n  U9\r\n"  // over several lines
                    "ERROR PARTS : C1\r\n"             // repeated
                    "ERROR PARTS : RSV3\r\n"           // a reserved word
                    "ERROR PARTS : PART1\r\n"          // already an entry
                    "WARNING PARTS : W1\r\n"
                    "ERROR PARTS : ABCDEFGHIJKLMNOPQRST\r\n"  // 20 characters
                    "ERROR PARTS : 100\r\n"                   // a number is a name here
                    "ERROR PARTS : ");                        // ends after the colon
    wb.plat.chr('E');
    wb.plat.call([&] {  // the file selector lists the file
        expect_text(*wb.sys, 16, 61, "list", 15, 10, "selector row 1");
    });
    wb.plat.enter();
    wb.plat.call([&] {
        expect_lib_rows(*wb.sys,
                        {lib_row(1, "PART0", "U0"), lib_row(2, "PART1", "U1"), lib_row(3, "C1"),
                         lib_row(4, "C5"), lib_row(5, "U7"), lib_row(6, "U8"), lib_row(7, "U9"),
                         lib_row(8, "ABCDEFGHIJKLMNO"), lib_row(9, "100")},
                        1, "after the import");
        expect_preview(*wb.sys, 0, "after the import");
    });
    wb.plat.esc();
    EXPECT_EQ(wb.run(), Changed::yes);
    EXPECT_TRUE(wb.plat.script_done());
    std::vector<std::string> lines = part_lines(2, 3);
    for (const char* name : {"C1", "C5", "U7", "U8", "U9", "ABCDEFGHIJKLMNO", "100"}) {
        lines.push_back(lib_line(28, -1, name));
    }
    EXPECT_EQ(wb.saved_library(), lib_file(lines));
}

TEST(LibEditImport, OpensTheFileByTheNameItHasInTheFolder) {
    for (const char* file : {"BOM.ERR", "Bom.Err", "bom.err"}) {
        SCOPED_TRACE(file);
        Workbench wb(1, 1);
        wb.folder.write(std::string("err/") + file, "X ERROR PARTS : Q1\r\n");
        wb.plat.enter().chr('E');  // "ERROR ADD   #E" of the function menu
        wb.plat.enter();           // the only file
        wb.plat.esc();
        EXPECT_EQ(wb.run(), Changed::yes);
        EXPECT_TRUE(wb.plat.script_done());
        EXPECT_EQ(wb.names(), (std::vector<std::string>{"PART0", "Q1"}));
    }
}

TEST(LibEditImport, AWordOfTheEndKindDoesNotEndTheImport) {
    Workbench wb(1, 1);
    // A reserved word whose kind is that of the end token (22).
    SYMREC rsv;
    wb.sys->library.get_entry(5, rsv);
    rsv.TYP = EOFSYM;
    wb.sys->library.put_entry(5, rsv);
    wb.folder.write("err/list.err",
                    "X ERROR PARTS : " + rsv.WOD + " " + rsv.WOD + " ERROR PARTS : Q1\r\n");
    wb.plat.chr('e').enter();
    wb.plat.esc();
    EXPECT_EQ(wb.run(), Changed::yes);
    EXPECT_EQ(wb.names(), (std::vector<std::string>{"PART0", "Q1"}));
}

TEST(LibEditImport, AFileWithoutReportsChangesNothingButCountsAsRead) {
    Workbench wb(1, 1);
    wb.folder.write("err/empty.err", "nothing to report here\r\n");
    wb.plat.chr('e').enter();
    wb.plat.esc();
    EXPECT_EQ(wb.run(), Changed::yes);
    EXPECT_EQ(wb.names(), std::vector<std::string>{"PART0"});
}

TEST(LibEditImport, NoErrorListInTheWorkDirectoryIsReported) {
    Workbench wb(1, 1);
    wb.folder.write("err/readme.txt", "ERROR PARTS : NO1\r\n");
    wb.plat.chr('E');
    wb.plat.call([&] { expect_message(*wb.sys, "ERROR FILE NOT FOUND..  ENTER ANY KEY"); });
    wb.plat.chr(' ');
    wb.plat.call([&] { expect_lib_rows(*wb.sys, {lib_row(1, "PART0", "U0")}, 1); });
    wb.plat.esc();
    EXPECT_EQ(wb.run(), Changed::no);
    EXPECT_TRUE(wb.plat.script_done());
}

// An error list chosen in the selector that cannot be read gets the message of a missing
// one, no longer a silent return to the list, and the notice says why.
TEST(LibEditImport, AChosenListThatCannotBeReadIsReportedWithTheReason) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> spoil;
        const char* reason;
    };
    const Case cases[] = {
        {"over the size bound",
         [](const std::filesystem::path& f) {
             std::filesystem::resize_file(f, (std::size_t{16} << 20) + 1);  // sparse
         },
         "too large"},
        {"not readable",
         [](const std::filesystem::path& f) {
             std::filesystem::permissions(f, std::filesystem::perms::none);
         },
         "ermission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (std::string(c.what) == "not readable" && ::geteuid() == 0) continue;  // root reads all
        Workbench wb(1, 1);
        wb.folder.write("err/big.err", "X ERROR PARTS : NO1\r\n");
        c.spoil(wb.folder.path() / "err" / "big.err");
        std::string notice;
        wb.plat.chr('E').enter();
        wb.plat.call([&] {
            expect_message(*wb.sys, "ERROR FILE NOT FOUND..  ENTER ANY KEY");
            notice = wb.plat.last_notice();
        });
        wb.plat.chr(' ').esc();
        EXPECT_EQ(wb.run(), Changed::no);
        EXPECT_TRUE(wb.plat.script_done());
        EXPECT_EQ(wb.names(), std::vector<std::string>{"PART0"});
        EXPECT_NE(notice.find("error list not read: "), std::string::npos) << notice;
        EXPECT_NE(notice.find("big.err"), std::string::npos) << notice;
        EXPECT_NE(notice.find(c.reason), std::string::npos) << notice;
        std::filesystem::permissions(wb.folder.path() / "err" / "big.err",
                                     std::filesystem::perms::owner_all);
    }
}

TEST(LibEditImport, CancelledInTheSelectorImportsNothing) {
    Workbench wb(1, 1);
    wb.folder.write("err/list.err", "X ERROR PARTS : NO1\r\n");
    wb.plat.chr('E').esc();
    wb.plat.call([&] {
        expect_lib_rows(*wb.sys, {lib_row(1, "PART0", "U0")}, 1, "after the cancel");
        expect_preview(*wb.sys, 0, "after the cancel");
    });
    wb.plat.esc();  // no message is waiting: the list takes it and leaves
    EXPECT_EQ(wb.run(), Changed::no);
    EXPECT_TRUE(wb.plat.script_done());
    EXPECT_EQ(wb.names(), std::vector<std::string>{"PART0"});
}

TEST(LibEditImport, AFullLibraryStopsAddingAndSaysSoOnce) {
    // next_entry() = 1996: two entry numbers are free (the library is full at 1998).
    Workbench wb(1996 - 50, 3);
    wb.folder.write("err/list.err",
                    "X ERROR PARTS : N1 ERROR PARTS : N2 ERROR PARTS : N3\r\n"
                    "ERROR PARTS : N4 ERROR PARTS : N5\r\n");
    wb.plat.chr('E').enter();
    wb.plat.call([&] { expect_message(*wb.sys, "ERROR SYMBOL OVER..  ENTER ANYKEY"); });
    wb.plat.chr(' ');
    wb.plat.esc();  // a second message would take this key and the list would not leave
    EXPECT_EQ(wb.run(), Changed::yes);
    EXPECT_TRUE(wb.plat.script_done());
    EXPECT_EQ(wb.sys->library.next_entry(), 1998);
    std::vector<std::string> names = wb.names();
    ASSERT_EQ(names.size(), 1948u);
    EXPECT_EQ(names[1946], "N1");
    EXPECT_EQ(names[1947], "N2");
}

TEST(LibEditImport, TheTitleSaysHowManyNamesWereAdded) {
    // Two entries of the library proper, room for two more in the full-library case.
    const struct {
        int parts;
        const char* list;
        const char* notice;
    } cases[] = {
        {2, "X ERROR PARTS : N1 ERROR PARTS : N2 ERROR PARTS : N1 ERROR PARTS : PART0",
         "error list read: 2 names added"},
        {2, "X ERROR PARTS : N1", "error list read: 1 name added"},
        {2, "X ERROR PARTS : PART1 WARNING PARTS : W1", "error list read: no names added"},
        {1996 - 50, "X ERROR PARTS : N1 ERROR PARTS : N2 ERROR PARTS : N3",
         "error list read: 2 names added"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        Workbench wb(c.parts, 3);
        wb.folder.write("err/list.err", c.list);
        wb.plat.chr('E').enter();
        // Only said once the import has ended: the list is drawn again by then.
        wb.plat.call([&] { EXPECT_EQ(wb.plat.last_notice(), c.notice); });
        if (c.parts > 2) wb.plat.chr(' ');  // the full library's message
        wb.plat.esc();
        EXPECT_EQ(wb.run(), Changed::yes);
        EXPECT_TRUE(wb.plat.script_done());
    }
}

TEST(LibEditImport, AWorkFolderLinePaddedWithBlanksFindsItsLists) {
    // Fixed-width lines of the old machine: the folder name followed by blanks or TABs.
    for (const std::string& line3 : {"err\\" + std::string(16, ' '), std::string("  err\\\t \t")}) {
        SCOPED_TRACE(testing::PrintToString(line3));
        Workbench wb(1, 1);
        wb.folder.write("tezo.sys", "KORVANEX\r\nboard\\\r\n" + line3 + "\r\nnet\\\r\n");
        ASSERT_TRUE(wb.sys->data.load_system());
        EXPECT_EQ(wb.sys->system_file.WORKPATH, "err\\");
        wb.folder.write("err/list.err", "X ERROR PARTS : PADDED\r\n");
        wb.plat.chr('E').enter().esc();
        EXPECT_EQ(wb.run(), Changed::yes);
        EXPECT_TRUE(wb.plat.script_done());
        EXPECT_EQ(wb.names(), (std::vector<std::string>{"PART0", "PADDED"}));
    }
}

// True when the wait notice of the import is on the screen the window last presented.
bool notice_presented(const ScriptedPlatform& p) {
    ScriptedPlatform rp;
    auto ref = std::make_unique<System>(rp);
    const std::string text = "ERROR FILE READING... JUST MORMENT";
    ref->font.text(text, 250, 167, 15, 0);
    for (int y = 167; y < 167 + 16; ++y) {
        for (int x = 250; x < 250 + 8 * static_cast<int>(text.size()); ++x) {
            int c = 0;
            for (int k = 0; k < 4; ++k) {
                if (p.presented[k].empty()) return false;
                if (p.presented[k][y * 80 + x / 8] & (0x80 >> (x % 8))) c |= 1 << k;
            }
            if (c != ref->planes.pixel(x, y)) return false;
        }
    }
    return true;
}

TEST(LibEditImport, ALongListShowsANoticeAndTheWindowKeepsAnsweringWhileItIsRead) {
    Workbench wb(1, 1);
    std::string list = "CHECK\r\n";
    for (int n = 0; list.size() < (std::size_t{300} << 10); ++n)
        list += "ERROR PARTS : R" + std::to_string(n % 1000) + "\r\n";
    wb.folder.write("err/long.err", list);
    wb.plat.chr('E').enter();
    // The import takes the window's input between its steps: each turn sees the notice up
    // and presented. Turns left over after the import are polls of the list.
    int turns_with_notice = 0;
    for (int i = 0; i < 200; ++i) {
        wb.plat.call([&] {
            if (wb.sys->planes.saves_pushed == 1 && notice_presented(wb.plat)) ++turns_with_notice;
        });
        wb.plat.idle();
    }
    wb.plat.call([&] { EXPECT_EQ(wb.sys->planes.saves_pushed, 0) << "the notice is gone"; });
    wb.plat.esc();
    EXPECT_EQ(wb.run(), Changed::yes);
    EXPECT_TRUE(wb.plat.script_done());
    EXPECT_GE(turns_with_notice, 10);
    EXPECT_LT(turns_with_notice, 200);
    const std::vector<std::string> names = wb.names();
    ASSERT_EQ(names.size(), 1001u);
    EXPECT_EQ(names[1], "R0");
    EXPECT_EQ(names[1000], "R999");
}

}  // namespace
}  // namespace korv::libtest
