// The printed library and unit lists as the printer receives them, byte for byte, and
// what the operator sees when the printer cannot take them: the error frame over the
// wait notice (or alone, before it), the notice closed afterwards, the screen as before.
#include <gtest/gtest.h>

#include "listing_rig.h"
#include "platform/printer_ports.h"
#include "support/test_support.h"

namespace korv {
namespace {

using test::ListingRig;

// The sizes matter below: the lines are 42, 42 and 55 bytes with their CR LF, 139 in all.
// PrinterError uses that sum to tell a failure inside the header from one at the first entry byte,
// so changing this text means recomputing the limits there.
const std::string kLibHeader =
    "KORVANEX Master Library  Symbol List    \r\n"
    "Lib No. Library Name  Unit No. Unit Name\r\n"
    "=====================================================\r\n";
// Lines of 42, 24 and 55 bytes, 121 in all; UnitListingStopsTheSameWay uses 121 as the offset of
// its first unit row.
const std::string kUnitHeader =
    "KORVANEX    Unit List                   \r\n"
    "UnitNo.  PIN Unit Name\r\n"
    "=====================================================\r\n";

// Built from the iterator range rather than a C string, so a NUL or any other control byte in the
// stream takes part in the comparison.
std::string bytes_of(const MemoryPrinterPort& port) {
    return std::string(port.bytes.begin(), port.bytes.end());
}

// Each case gets a fresh rig, prints once and compares the whole stream, so a shifted column, a
// missing CR or a lost form feed fails as surely as a wrong name.
TEST(LibraryListing, PrintsEveryEntryInFixedColumnsThenTheFooter) {
    // Set-up of one slot: in_use chooses between a unit with a four-pin record and a slot marked
    // unused that still has a name.
    struct Unit {
        int slot;
        const char* name;
        bool in_use;
    };
    // pat is the unit number the entry refers to. 0 is a real slot, and -1 is the value that
    // prints as dashes.
    struct Entry {
        const char* name;
        int16_t pat;
    };
    // lines leaves out kLibHeader, which is the same for each case and is put in front at the
    // comparison.
    struct Case {
        const char* what;
        std::vector<Unit> units;
        std::vector<Entry> entries;
        std::string lines;  // the entry lines and the footer
    };
    // An entry row is the number in 6 columns, a space, the name and PAT sharing 22 columns, a
    // space, and the unit name padded to 10. With DIP14 that makes 6+1+22+1+10 = 40 bytes plus CR
    // LF. The padding is a minimum: the 12 letters of SOCKET40WIDE are not cut, and the 14 dashes
    // for PAT -1 make the row 46 bytes. PAT -2 and 1000 get ten blanks instead of dashes, so only
    // -1 counts as having no unit.
    const Case cases[] = {
        {"one entry with a unit, one without",
         {{7, "DIP14", true}},
         {{"74LS00", 7}, {"TESTPOINT", -1}},
         "     1 74LS00               7 DIP14     \r\n"
         "     2 TESTPOINT           -1 --------------\r\n"
         "     \r\n"
         "     TOTAL      2   SYMBOLS\r\n"
         "\f"},
        {"a 12-character unit name and a 15-character entry name lengthen the line",
         {{999, "SOCKET40WIDE", true}},
         {{"ABCDEFGHIJKLMNO", 999}},
         "     1 ABCDEFGHIJKLMNO    999 SOCKET40WIDE\r\n"
         "     \r\n"
         "     TOTAL      1   SYMBOLS\r\n"
         "\f"},
        {"the name of a slot is printed whether or not the slot is in use",
         {{3, "OLDNAME", false}, {0, "R400", true}},
         {{"RES", 0}, {"GONE", 3}},
         "     1 RES                  0 R400      \r\n"
         "     2 GONE                 3 OLDNAME   \r\n"
         "     \r\n"
         "     TOTAL      2   SYMBOLS\r\n"
         "\f"},
        {"unit numbers the commands never make: the number, no name",
         {{999, "LAST", true}, {1000, "BEYOND", false}},  // 1000: past the slots
         {{"HIGH", 1000}, {"LOW", -2}, {"MAX", 32767}, {"MIN", -32768}},
         "     1 HIGH              1000           \r\n"
         "     2 LOW                 -2           \r\n"
         "     3 MAX              32767           \r\n"
         "     4 MIN             -32768           \r\n"
         "     \r\n"
         "     TOTAL      4   SYMBOLS\r\n"
         "\f"},
        {"control codes in names print as question marks, other bytes as they are",
         {{5, "U\033K\177\261", true}},
         {{"\x1b@A\tB\r\nC\x0c", 5}},
         "     1 ?@A?B??C?            5 U?K?\xb1     \r\n"
         "     \r\n"
         "     TOTAL      1   SYMBOLS\r\n"
         "\f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListingRig r;
        for (const Unit& u : c.units) {
            if (u.in_use) {
                r.unit(u.slot, u.name, 4);
            } else {
                r.stale_name(u.slot, u.name);
            }
        }
        // The rig has already put 49 reserved words in the library, so the first entry here is
        // library entry 50, yet it must print as number 1, and the total must leave the reserved
        // words out.
        for (const Entry& e : c.entries) r.entry(e.name, e.pat);
        r.sys.listings.print_library_list();
        EXPECT_EQ(bytes_of(r.p.memory_printer), kLibHeader + c.lines);
        EXPECT_EQ(r.p.memory_printer.jobs, 1) << "one job, handed over at the end";
        // before was copied after the rig drew its pattern, so equality means the pixels under the
        // notice came back, not just that the area was cleared.
        EXPECT_EQ(r.sys.planes.plane, r.before) << "the notice is gone";
    }
}

// Checks the number column and the total at four digits. Comparing only the tail and the overall
// size keeps the test short while still catching a row dropped or doubled in the middle.
TEST(LibraryListing, NumbersEntriesFromOneAndCountsThemAll) {
    // A full library: 1,948 part names, entries 50 to 1997.
    ListingRig r;
    for (int i = 0; i < 1948; ++i) r.entry("P" + std::to_string(i), -1);
    r.sys.listings.print_library_list();
    std::string out = bytes_of(r.p.memory_printer);
    const std::string last = "  1948 P1947               -1 --------------\r\n";
    const std::string footer = "     \r\n     TOTAL   1948   SYMBOLS\r\n\f";
    // Must stop the test here: with a shorter stream the unsigned subtraction below would wrap and
    // substr would throw.
    ASSERT_GT(out.size(), last.size() + footer.size());
    EXPECT_EQ(out.substr(out.size() - footer.size() - last.size()), last + footer);
    // Each row is 46 bytes because PAT is -1 throughout: 30 bytes up to the unit name, 14 dashes,
    // CR LF.
    EXPECT_EQ(out.size(), kLibHeader.size() + 1948 * 46 + footer.size());
}

TEST(UnitListing, ControlCodesInUnitNamesPrintAsQuestionMarks) {
    ListingRig r;
    // The explicit length 6 keeps the embedded NUL and what follows it; a plain literal would end
    // after "A\033E". ESC, NUL and DEL each become one question mark, so the name still fills six
    // columns and the padding stays right.
    r.unit(3, std::string("A\033E\0B\177", 6), 2);
    r.unit(4, "\x0c\x1b[2J", 1);
    r.sys.units.UNITCTR = 2;
    r.sys.listings.print_unit_list();
    const std::string out = bytes_of(r.p.memory_printer);
    EXPECT_EQ(out, kUnitHeader +
                       "     3     2 A?E?B?         \r\n"
                       "     4     1 ??[2J          \r\n"
                       "     \r\n"
                       "     TOTAL      2   UNITS\r\n"
                       "\f");
}

// Units are added as 250, 0, 5 and must come out by slot number. Slot 5 is skipped because of its
// TYP alone, while 999 is listed with 0 pins because its name entry is in use even without a
// record.
TEST(UnitListing, PrintsTheSlotsInUseInOrderAndTheFooterCountsUNITCTR) {
    ListingRig r;
    r.unit(250, "SOCKET40WIDE", 40);
    r.unit(0, "DIP14", 14);
    r.unit(5, "DELETED", 8);
    r.sys.units.UNITNAME[5].TYP = -1;  // deleted: its name and record are left behind
    r.name_only(999, "GHOST");         // named in the name file, no record in the store
    r.unit(998, "NOPINS", 0);
    // Deliberately different from the four rows printed, so the test can tell a footer that reads
    // UNITCTR from one that counts rows.
    r.sys.units.UNITCTR = 7;
    r.sys.listings.print_unit_list();
    EXPECT_EQ(bytes_of(r.p.memory_printer), kUnitHeader +
                                                "     0    14 DIP14          \r\n"
                                                "   250    40 SOCKET40WIDE   \r\n"
                                                "   998     0 NOPINS         \r\n"
                                                "   999     0 GHOST          \r\n"
                                                "     \r\n"
                                                "     TOTAL      7   UNITS\r\n"
                                                "\f");
    EXPECT_EQ(r.p.memory_printer.jobs, 1);
    EXPECT_EQ(r.sys.planes.plane, r.before);
}

// What the printer error frame showed while it waited.
struct FrameSeen {
    int saved_areas;   // screen areas saved: 1 = the frame alone, 2 = over the notice
    bool error_text;   // text in the message colour 10 inside the frame
    bool frame_line;   // the frame's white line one pixel inside its edge
    int x, y;          // pointer position
    std::size_t sent;  // bytes the printer had taken
    // Compares member by member, so one EXPECT_EQ covers the whole frame; a field added to the
    // struct joins the comparison by itself.
    bool operator==(const FrameSeen&) const = default;
};

// Has to run while the frame is still waiting for input, from a scripted call, because closing the
// frame restores the screen and the saved-area count.
FrameSeen look_at_frame(ListingRig& r) {
    FrameSeen f{};
    f.saved_areas = r.sys.planes.saves_pushed;
    // The break leaves only the inner loop; the test of error_text here ends the outer one.
    for (int y = 160; y < 190 && !f.error_text; ++y) {
        for (int x = 250; x < 600; ++x) {
            if (r.sys.planes.pixel(x, y) == 10) {
                f.error_text = true;
                break;
            }
        }
    }
    // Two opposite corners of the white line stand for the whole of it. Rows 151 and 199 fall in
    // the gaps between the rig's bands, which fill only the first 10 of every 20 rows, so colour
    // 15 there cannot come from the pattern.
    f.frame_line = r.sys.planes.pixel(151, 151) == 15 && r.sys.planes.pixel(599, 199) == 15;
    f.x = r.p.mouse.x();
    f.y = r.p.mouse.y();
    f.sent = r.p.memory_printer.bytes.size();
    return f;
}

// An undisturbed listing gives the reference stream. Each case then prints the same data with a
// printer that stops after fail_after bytes and must leave exactly that prefix.
TEST(PrinterError, FrameAtTheFailingByteThenTheListingStopsAndKeepsWhatWasSent) {
    // Library of two entries: the full stream is the header (139 bytes), two lines of 42
    // and 46 bytes and the footer of 37 bytes.
    ListingRig full;
    full.unit(7, "DIP14", 14);
    full.entry("74LS00", 7);
    full.entry("TESTPOINT", -1);
    full.sys.listings.print_library_list();
    const std::string stream = bytes_of(full.p.memory_printer);
    // Ties the offsets in the table to the real stream: rows start at 139 and 181, the footer at
    // 227, and the form feed is byte 263 of 264. If the layout changes, this fails first, before
    // the cases give confusing results.
    ASSERT_EQ(stream.size(), 139u + 42 + 46 + 37);

    struct Case {
        const char* what;
        long fail_after;  // bytes the printer takes before it stops being ready
        int saved_areas;
    };
    // 138 and 139 are the two sides of one boundary. At 138 the header's last byte is refused and
    // the frame stands alone; at 139 the header is complete, the notice is up, and the frame is
    // saved on top of it.
    const Case cases[] = {
        {"off when the listing starts: no notice", 0, 1},
        {"in header 2: no notice yet", 60, 1},
        {"in the last header byte: no notice yet", 138, 1},
        {"at the first entry byte: over the notice", 139, 2},
        {"in the second entry line", 200, 2},
        {"in the footer", 240, 2},
        {"at the form feed", 263, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListingRig r;
        r.unit(7, "DIP14", 14);
        r.entry("74LS00", 7);
        r.entry("TESTPOINT", -1);
        r.p.memory_printer.fail_after(c.fail_after);
        std::vector<FrameSeen> seen;
        // The call runs when the frame asks for input and photographs it; the space that follows
        // then closes it. Both must be queued before the listing starts, since the listing returns
        // only after the frame is closed.
        r.p.call([&] { seen.push_back(look_at_frame(r)); }).chr(' ');
        r.sys.listings.print_library_list();
        const FrameSeen want{c.saved_areas, true, true,
                             180,           175,  static_cast<std::size_t>(c.fail_after)};
        // Also guards seen[0] below, which would read past the end of an empty vector if no frame
        // appeared.
        ASSERT_EQ(seen.size(), 1u) << "the frame is shown once";
        EXPECT_EQ(seen[0], want);
        EXPECT_TRUE(r.p.script_done()) << "the key closed the frame";
        EXPECT_EQ(bytes_of(r.p.memory_printer), stream.substr(0, c.fail_after));
        // Holds for fail_after 0 as well: the job is ended even when the printer took no byte.
        EXPECT_EQ(r.p.memory_printer.jobs, 1) << "what was sent is handed to the printer";
        EXPECT_EQ(r.sys.planes.plane, r.before) << "frame and notice are both gone";
        EXPECT_EQ(r.sys.planes.saves_pushed, 0);
        EXPECT_EQ(r.sys.pointer.stack_depth(), 0) << "the pointer set-up is back";
    }
}

TEST(PrinterError, UnitListingStopsTheSameWay) {
    struct Case {
        long fail_after;
        int saved_areas;
        std::size_t kept;
    };
    // Header 121 bytes, then lines of 30 bytes.
    const Case cases[] = {{0, 1, 0}, {121, 2, 121}, {150, 2, 150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fail_after);
        ListingRig r;
        r.unit(0, "DIP14", 14);
        r.unit(250, "TO92", 3);
        r.sys.units.UNITCTR = 2;
        r.p.memory_printer.fail_after(c.fail_after);
        std::vector<FrameSeen> seen;
        // A mouse click closes the frame here, where the library test uses a key.
        r.p.call([&] { seen.push_back(look_at_frame(r)); }).click(MOUSELEFTBUTTON);
        r.sys.listings.print_unit_list();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].saved_areas, c.saved_areas);
        EXPECT_TRUE(seen[0].error_text);
        EXPECT_EQ(r.p.memory_printer.bytes.size(), c.kept);
        EXPECT_EQ(r.sys.planes.plane, r.before);
    }
}

// A printer that takes every byte but cannot print the job at the end (a print server
// that went away, a queue that stopped accepting).
class LostJobPort : public MemoryPrinterPort {
  public:
    // The base call still counts the job, which the tests read from port.jobs; only the answer is
    // changed to a failure. Bytes are taken as usual, so the listing learns of the loss at the
    // very end.
    bool end_job() override {
        MemoryPrinterPort::end_job();
        return false;
    }
};

// Two failures can meet in one listing, a refused byte and then a lost job. The operator must
// still see a single frame.
TEST(PrinterError, AJobThatDoesNotReachThePrinterIsReportedOnce) {
    struct Case {
        const char* what;
        long fail_after;
    };
    // 150 is 11 bytes into the first entry row, after the 139 header bytes, so the notice is
    // already up in both cases.
    const Case cases[] = {{"every byte taken, the job lost", -1},
                          {"stopped in the middle, then lost as well", 150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListingRig r;
        LostJobPort port;
        port.fail_after(c.fail_after);
        r.p.set_printer(&port);
        r.entry("74LS00", -1);
        r.entry("NE555", -1);
        int frames = 0;
        int saved_areas = 0;
        r.p.call([&] {
               ++frames;
               saved_areas = r.sys.planes.saves_pushed;
           })
            .chr(' ');
        r.sys.listings.print_library_list();
        EXPECT_EQ(frames, 1);
        EXPECT_EQ(saved_areas, 2) << "shown over the notice";
        EXPECT_EQ(port.jobs, 1);
        EXPECT_EQ(r.sys.planes.plane, r.before);
    }
}

// What the window tells after a listing: where it went, or why it did not get there with
// the two other ways to have it.
TEST(PrinterNotice, ThePrintIsToldWithItsPlaceOrWithTheReasonAndTheOtherWays) {
    test::TempDir dir;
    const std::string out = (dir.path() / "list.txt").string();
    const std::string missing = (dir.path() / "no" / "list.txt").string();
    // to_nowhere points into a folder that is never created, so opening it fails and the system's
    // own reason can be checked in the notice.
    FilePrinterPort to_file(out), to_nowhere(missing);
    NullPrinterPort none;
    LostJobPort lost;
    struct Case {
        const char* what;
        PrinterPort* port;
        // Looked up as a substring, so the notice may say more around it.
        std::string want;  // the notice holds this
        bool failed;
    };
    const Case cases[] = {
        {"into a file", &to_file, "KORVANEX library listing printed: appended to " + out, false},
        {"a file that cannot be made", &to_nowhere,
         "KORVANEX library listing not printed: " + missing + ": No such file or directory", true},
        {"no printer", &none, "not printed: no printer is chosen (KORVANEX_PRINTER=none)", true},
        {"a port that does not know why", &lost, "not printed: the printer is not ready", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListingRig r;
        r.p.set_printer(c.port);
        r.entry("74LS00", -1);
        // Queued only where a frame is expected; on a successful print the key would stay unread
        // and fail the script_done check below.
        if (c.failed) r.p.chr(' ');  // the error frame
        r.sys.listings.print_library_list();
        const std::string& notice = r.p.last_notice();
        EXPECT_NE(notice.find(c.want), std::string::npos) << notice;
        // True only when both alternatives are named, so a failed print that mentions just one of
        // them fails the test.
        const bool hints = notice.find("KORVANEX_PRINTER=file:PATH") != std::string::npos &&
                           notice.find("korvlib list") != std::string::npos;
        EXPECT_EQ(hints, c.failed) << notice;
        EXPECT_TRUE(r.p.script_done());
    }
}

// With the printer off, empty text still succeeds because there is no byte to refuse, while a
// single byte fails.
TEST(PrinterError, EmptyTextSendsNothingAndNeedsNoPrinter) {
    ListingRig r;
    r.p.memory_printer.set_ready(false);
    EXPECT_TRUE(r.sys.listings.write_text(""));
    EXPECT_FALSE(r.sys.listings.put_byte('A'));
    EXPECT_EQ(r.sys.listings.printer_status(), 0);
    r.p.memory_printer.set_ready(true);
    EXPECT_EQ(r.sys.listings.printer_status(), 4);
    EXPECT_TRUE(r.sys.listings.put_byte('A'));
    // Two bytes were offered and one arrived: the refused one is not held back and sent once the
    // printer is ready.
    EXPECT_EQ(bytes_of(r.p.memory_printer), "A");
}

// The whole program: the main menu's list items print the files' contents.
TEST(ListingsFromTheMainMenu, PrintTheLoadedFiles) {
    test::TempDir dir;
    test::write_data_set(dir, 0, 0);
    dir.write("tezo.lib", [] {
        // The leading 52 is one more than the 51 records that follow, 49 reserved words and two
        // parts.
        std::string s = "      52\r\n";
        for (int i = 1; i <= 49; ++i) s += "      27       0            RSV\r\n";
        s += "      28       2         74LS00\r\n";
        s += "      28    1500        BADUNIT\r\n";  // a PAT the loader keeps as it is
        return s;
    }());
    dir.write("tezo.unt", "    1\r\n  3  0  2  0  0  0  0  0  0  0  1  0  2  0\r\n");
    // Slot 9 has a name but no unit record, so its row shows 0 pins and the footer still says 1
    // unit although two rows are printed.
    dir.write("tezo.nam", "    2\r\n    2\r\nTO92\r\n    9\r\nNOREC\r\n");
    ScriptedPlatform p;
    System sys(p);
    // The second listing needs just one down, since the menu stays on the library item after
    // printing. Esc then ends the program, and the keys must be queued before run_program reads
    // them.
    p.down().down().enter().down().enter().esc();
    EXPECT_EQ(run_program(sys), 0);
    EXPECT_EQ(bytes_of(p.memory_printer), kLibHeader +
                                              "     1 74LS00               2 TO92      \r\n"
                                              "     2 BADUNIT           1500           \r\n"
                                              "     \r\n"
                                              "     TOTAL      2   SYMBOLS\r\n"
                                              "\f" +
                                              kUnitHeader +
                                              "     2     3 TO92           \r\n"
                                              "     9     0 NOREC          \r\n"
                                              "     \r\n"
                                              "     TOTAL      1   UNITS\r\n"
                                              "\f");
    EXPECT_EQ(p.memory_printer.jobs, 2);
    // A job name of its own for each listing: a PDF printer names its files after them.
    EXPECT_EQ(p.memory_printer.job_names,
              (std::vector<std::string>{"KORVANEX library listing", "KORVANEX unit listing"}));
}

}  // namespace
}  // namespace korv
