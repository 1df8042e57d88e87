// The unit list screen on the scripted platform: rows, cursor and paging, the preview, and
// the four commands with every refusal, seen as rows, messages, pixels, store contents and
// the bytes of the files the main menu would write.
#include <gtest/gtest.h>

#include <functional>

#include "unitedit/unitedit_fixture.h"

namespace korv {
namespace {

using test::message_text;
using test::Pin;
using test::question_text;
using test::row_colour;
using test::row_text;
using test::unit_area;

// The row highlighted by the cursor bar (colour 9), -1 when none or several.
int highlighted_row(const System& sys) {
    int found = -1;
    for (int r = 1; r <= 16; ++r) {
        if (row_colour(sys, r) == 9) {
            // A second bar means an old one was not erased, so it gives -1 instead of hiding
            // behind the first match.
            if (found != -1) return -1;
            found = r;
        }
    }
    return found;
}

// The slot number shown in row 1.
int first_slot(const System& sys) {
    return std::stoi(row_text(sys, 1).substr(0, 3));
}

// The prompt of the name frame (entry 39).
std::string prompt_text(const System& sys, const std::string& prompt) {
    // The prompt is centred in the 450 pixels from x 150, so its length decides where to read. The
    // 19 characters of "ENTER UNIT NAME  : " take 152 pixels and start at 150 + 149 = 299; the 18
    // of the rename prompt start at 303. The trailing blank counts.
    const int n = static_cast<int>(prompt.size());
    return test::read_text(sys, 150 + (450 - 8 * n) / 2, 164, n, 15);
}

// With no units, the name file and the unit file are the same: just the count line, five wide.
const std::string kNoUnits = "    0\r\n";

// Tests queue keys, pointer moves and probes on p first, and select() then plays them through one
// visit. Expectations inside p.call therefore run during the visit, with the screen as it is at
// that point of the script.
class UnitListTest : public ::testing::Test, public test::UnitEditFixture {
  protected:
    // The base fixture is built before the members, so sys is already started here. The picture is
    // taken before a test adds units, which makes it the reference for "no preview".
    UnitListTest() : background(unit_area(*sys)) { p.set_idle_limit(20); }
    // The unit area as it is with no preview: the grid of draw.
    const std::vector<uint8_t> background;
};

// A row is 19 cells: three for the slot, a blank, fourteen for the name or the dashes, and a
// blank. A twelve-letter name thus leaves three blanks at the end, as in row 16.
TEST_F(UnitListTest, EntryShowsSixteenSlotsWithTheCursorOnSlotZero) {
    add_unit(1, "ABC", {{0, 0}});
    add_unit(15, "ABCDEFGHIJKL", {{0, 0}});
    p.call([&] {
        EXPECT_EQ(row_text(*sys, 1), "  0 -------------- ");
        EXPECT_EQ(row_colour(*sys, 1), 9);
        EXPECT_EQ(row_text(*sys, 2), "  1 ABC            ");
        EXPECT_EQ(row_colour(*sys, 2), 8);
        EXPECT_EQ(row_text(*sys, 10), "  9 -------------- ");
        EXPECT_EQ(row_text(*sys, 16), " 15 ABCDEFGHIJKL   ");
        EXPECT_EQ(unit_area(*sys), background) << "slot 0 is empty: no preview";
        EXPECT_FALSE(p.mouse.visible());
    });
    p.esc();
    EXPECT_EQ(select(), Changed::no);
    EXPECT_EQ(sys->planes.write_mode, GXOR);
}

// Each case checks the first slot shown and the row of the bar; the slot under the cursor is first
// + row - 1. "ROLL UP from slot 0" ends at first 16, row 16, which is slot 31 and not 16.
TEST_F(UnitListTest, CursorKeysPagesAndJumps) {
    struct Case {
        const char* name;
        std::function<void(ScriptedPlatform&)> keys;
        int first, row;
    };
    // The returned function copies n and k, because the arguments are gone by the time the script
    // is filled.
    auto times = [](int n, std::function<void(ScriptedPlatform&)> k) {
        return [=](ScriptedPlatform& s) {
            for (int i = 0; i < n; ++i) k(s);
        };
    };
    auto down = [](ScriptedPlatform& s) { s.down(); };
    auto up = [](ScriptedPlatform& s) { s.up(); };
    const Case cases[] = {
        {"down to row 16", times(15, down), 0, 16},
        {"down from row 16 scrolls by one", times(16, down), 1, 16},
        {"up on slot 0 stays", [](ScriptedPlatform& s) { s.up(); }, 0, 1},
        {"L shows 984 to 999", [](ScriptedPlatform& s) { s.chr('l'); }, 984, 16},
        {"down on slot 999 stays", [](ScriptedPlatform& s) { s.chr('L').down(); }, 984, 16},
        {"T after L", [](ScriptedPlatform& s) { s.chr('L').chr('t'); }, 0, 1},
        {"ROLL UP from slot 0", [](ScriptedPlatform& s) { s.special(0x36); }, 16, 16},
        {"ROLL UP on slot 990",
         [&](ScriptedPlatform& s) {
             // L puts the cursor on slot 999 and nine steps up reach 990, row 7 of the last
             // window. A full page from there would pass 999, so the list stays at 984 and the
             // cursor goes to the last row.
             s.chr('L');
             times(9, up)(s);
             s.special(0x36);
         },
         984, 16},
        {"ROLL DOWN on slot 20",
         [&](ScriptedPlatform& s) {
             // ROLL UP from slot 0 lands on slot 31 and eleven steps up reach 20, row 5 of a
             // window starting at 16. The page back shows slots 0 to 15 with the cursor on slot 0,
             // not on slot 4.
             s.special(0x36);
             times(11, up)(s);
             s.special(0x37);
         },
         0, 1},
        {"ROLL DOWN on slot 0 stays", [](ScriptedPlatform& s) { s.special(0x37); }, 0, 1},
        {"a digit does nothing", [](ScriptedPlatform& s) { s.chr('5'); }, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::UnitEditFixture f;
        c.keys(f.p);
        // Start values no case expects: if the probe did not run, the comparisons below fail.
        int first = -1, row = -1;
        f.p.call([&] {
            first = first_slot(*f.sys);
            row = highlighted_row(*f.sys);
        });
        f.p.esc();
        EXPECT_EQ(f.sys->unit_editor.visit(), Changed::no);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(row, c.row);
    }
}

TEST_F(UnitListTest, ScrollingToSlot999AndBackRestoresTheScreen) {
    add_unit(0, "FIRST", {{0, 0}, {1, 1}});
    add_unit(999, "LAST", {{0, 0}, {3, 3}, {3, 0}});
    add_unit(500, "MIDDLE", {{2, 2}});
    std::vector<uint8_t> at_entry, at_end;
    std::string last_row;
    p.call([&] { at_entry = unit_area(*sys); });
    // 999 steps reach the last slot, so the last six presses push against the end and must change
    // nothing. The way back does the same at slot 0.
    for (int i = 0; i < 1005; ++i) p.down();
    p.call([&] {
        last_row = row_text(*sys, 16);
        EXPECT_EQ(first_slot(*sys), 984);
        EXPECT_EQ(highlighted_row(*sys), 16);
    });
    for (int i = 0; i < 1005; ++i) p.up();
    p.call([&] {
        at_end = unit_area(*sys);
        EXPECT_EQ(first_slot(*sys), 0);
        EXPECT_EQ(highlighted_row(*sys), 1);
    });
    p.esc();
    EXPECT_EQ(select(), Changed::no);
    EXPECT_EQ(last_row, "999 LAST           ");
    // Slot 0 holds a unit, so its preview is on the screen at entry. Without this check the
    // equality below could hold for two pictures that show no preview.
    EXPECT_NE(at_entry, background);
    EXPECT_EQ(at_end, at_entry);
}

TEST_F(UnitListTest, ThePointerMovesTheCursorInRowsAndScrollsPastTheEnds) {
    std::vector<std::pair<int, int>> seen;  // (first slot, highlighted row)
    auto probe = [&] { seen.emplace_back(first_slot(*sys), highlighted_row(*sys)); };
    p.move(0, 12).call(probe);    // y 28: row 2
    p.move(0, 200).call(probe);   // the bottom limit (row 17): scroll by one, row 16
    p.move(0, 12).call(probe);    // again
    p.move(0, -300).call(probe);  // y 0 (row 0): scroll back by one, row 1
    p.esc();
    EXPECT_EQ(select(), Changed::no);
    // As slots (first + row - 1) the four stops are 1, 16, 17 and 1.
    const std::vector<std::pair<int, int>> want = {{0, 2}, {1, 16}, {2, 16}, {1, 1}};
    EXPECT_EQ(seen, want);
}

TEST_F(UnitListTest, ThePreviewIsErasedExactlyWhenTheCursorLeavesAUnit) {
    add_unit(1, "A", {{0, 0}, {0, 1}, {2, 1}});
    // Two of the pins lie far outside the drawing area, so the erase has to undo an outline that
    // was cut at the edges as well as a small one.
    add_unit(2, "FAR", {{1, 1}, {200, 2}, {255, 255}});
    add_unit(3, "B", {{5, 5}, {6, 5}});
    add_unit(20, "C", {{0, 0}});
    std::vector<std::vector<uint8_t>> areas;
    auto probe = [&] { areas.push_back(unit_area(*sys)); };
    p.down().call(probe).down().call(probe).down().call(probe).down().call(probe);  // 1..4
    p.move(0, -100).call(probe);                            // pointer back to row 1 (slot 0)
    p.special(0x36).call(probe).special(0x37).call(probe);  // pages over slot 20
    p.move(0, 24).call(probe);                              // slot 2 by the pointer
    p.chr('L').call(probe);                                 // slot 999
    p.esc();
    EXPECT_EQ(select(), Changed::no);
    ASSERT_EQ(areas.size(), 9u);
    // Stops 0, 1, 2 and 7 are on slots 1, 2, 3 and 2, which hold units. The other stops are on
    // empty slots, where a single pixel left over from an earlier preview would break the
    // equality.
    for (int i : {0, 1, 2, 7}) EXPECT_NE(areas[i], background) << i;
    for (int i : {3, 4, 5, 6, 8}) EXPECT_EQ(areas[i], background) << i;
    EXPECT_NE(areas[0], areas[1]);
    EXPECT_EQ(areas[1], areas[7]) << "the same unit looks the same each time";
}

TEST_F(UnitListTest, SetupKeptShowsTheUnitAndWritesBothFiles) {
    // The three pins of a new unit start in one column at (0, 0), (0, 1) and (0, 2); the saved
    // record below shows pins 2 and 3 still there.
    p.chr('S').text("ABC").enter().text("3").enter();
    p.enter().right().right().enter().esc();  // pin 1 from (0, 0) to (2, 0)
    p.call([&] {
        EXPECT_EQ(row_text(*sys, 1), "  0 ABC            ");
        EXPECT_EQ(row_colour(*sys, 1), 9);
        EXPECT_EQ(test::status_units(*sys), "    1");
        // The preview: pin 1 at (2, 0) in first_pin_colour, pin 2 at (0, 1) in colour 4.
        EXPECT_EQ(sys->planes.pixel(343, 49), 9);
        // Grid point (0, 0) is at pixel (326, 50) and the grid step is 9 pixels, so pin 2 has its
        // centre at (326, 59). The mark is a ring with an empty centre, so the probe takes its
        // upper left corner, one pixel up and left.
        EXPECT_EQ(sys->planes.pixel(325, 58), 4);
        // The corner of the mark pin 1 had before the move: it must be dark.
        EXPECT_EQ(sys->planes.pixel(325, 49), 0);
    });
    p.esc();
    EXPECT_EQ(select(), Changed::yes);
    EXPECT_EQ(sys->units.unit_count(), 1);
    EXPECT_EQ(saved_names(), "    1\r\n    0\r\nABC\r\n");
    // Each number is three wide: the pin count, seven head bytes of which the second is the slot,
    // then x and y per pin. Here that is 3 pins, slot 0, and (2, 0), (0, 1), (0, 2).
    EXPECT_EQ(saved_units(), "    1\r\n  3  0  0  0  0  0  0  0  2  0  0  1  0  2\r\n");
}

TEST_F(UnitListTest, SetupAcceptsNamesThatDoNotReadAsNumbers) {
    // The eleven nines are accepted although 2147483647 is refused as a name in the refusal test,
    // so digits count as a number only up to some limit between the two. An empty name is
    // accepted, and the last case is cut to 12 characters.
    const std::pair<const char*, const char*> cases[] = {
        {"74LS00", "74LS00"},
        {"99999999999", "99999999999"},
        {"", ""},
        {"abcdefghijklmno", "ABCDEFGHIJKL"},
    };
    for (auto [typed, stored] : cases) {
        SCOPED_TRACE(typed);
        test::UnitEditFixture f;
        // The two ENTERs after the pin count pick up pin 1 and put it down where it was. That
        // put-down is enough to keep the new unit; leaving with ESC alone abandons it. The first
        // ESC leaves the pin editor, the second the list.
        f.p.chr('s').text(typed).enter().text("1").enter().enter().enter().esc().esc();
        EXPECT_EQ(f.sys->unit_editor.visit(), Changed::yes);
        // TYP is 0 for a slot in use and -1 for an empty one, so a unit with an empty name still
        // occupies its slot.
        EXPECT_EQ(f.sys->units.name_entry(0).TYP, 0);
        EXPECT_EQ(f.sys->units.slot_name(0), stored);
    }
}

TEST_F(UnitListTest, SetupWith255PinsOpensTheEditorWithAllOfThem) {
    int pins = -1;
    p.special(0x38).text("BIG").enter().text("255").enter();  // INS
    p.call([&] {
        pins = sys->pin_editor.pins_set;
        // Pins fill columns of 32, so pin 255 (index 254) is at (254 / 32, 254 % 32) = (7, 30).
        // Its centre is 7 * 9 = 63 pixels right of and 30 * 9 = 270 below (326, 50), and the probe
        // is the corner of its mark.
        EXPECT_EQ(sys->planes.pixel(326 + 63 - 1, 50 + 270 - 1), 12);  // pin 255 at (7, 30)
    });
    p.esc().esc();
    EXPECT_EQ(select(), Changed::no) << "abandoned in the pin editor";
    EXPECT_EQ(pins, 255);
}

TEST_F(UnitListTest, SetupAbandonedInThePinEditorLeavesTheSlotEmpty) {
    std::vector<uint8_t> area;
    // ESC straight after the pin count leaves the editor without a put-down, so neither the name
    // typed before nor a record may reach the store.
    p.chr('S').text("ABC").enter().text("3").enter().esc();
    p.call([&] {
        area = unit_area(*sys);
        EXPECT_EQ(row_text(*sys, 1), "  0 -------------- ");
        EXPECT_EQ(test::status_units(*sys), "    0");
    });
    p.esc();
    EXPECT_EQ(select(), Changed::no);
    EXPECT_EQ(area, background);
    EXPECT_EQ(sys->units.name_entry(0).TYP, -1);
    EXPECT_EQ(sys->units.unit_position(0), UNIT_NONE);
    EXPECT_EQ(saved_names(), kNoUnits);
    EXPECT_EQ(saved_units(), kNoUnits);
}

TEST_F(UnitListTest, EveryRefusalShowsItsMessageAndChangesNothing) {
    struct Case {
        const char* name;
        std::function<void(test::UnitEditFixture&)> setup;
        std::function<void(ScriptedPlatform&)> keys;
        const char* message;
    };
    // With pins null the script stops after the name, for names that are refused before the pin
    // count is asked.
    auto typed = [](const char* name, const char* pins) {
        return [=](ScriptedPlatform& s) {
            s.chr('S').text(name).enter();
            if (pins) s.text(pins).enter();
        };
    };
    auto nothing = [](test::UnitEditFixture&) {};
    // The typed names 1234, 007 and 2147483647 show that leading zeros and the largest 32-bit int
    // still read as numbers. The fifteen letters are compared after the cut to 12, so they clash
    // with the stored name. The last two cases lie just past the limits that the next test shows
    // to be allowed.
    const Case cases[] = {
        {"setup on a slot in use",
         [](test::UnitEditFixture& f) {
             f.add_unit(0, "U", {{0, 0}});
         },
         [](ScriptedPlatform& s) { s.chr('S'); }, "UNEXPECTED SETUP... ENTER ANYKEY"},
        {"name 1234", nothing, typed("1234", nullptr), "ERROR SYMBOL.. ENTER ANYKEY"},
        {"name 007", nothing, typed("007", nullptr), "ERROR SYMBOL.. ENTER ANYKEY"},
        {"name 2147483647", nothing, typed("2147483647", nullptr), "ERROR SYMBOL.. ENTER ANYKEY"},
        {"first 12 characters taken",
         [](test::UnitEditFixture& f) {
             f.add_unit(1, "ABCDEFGHIJKL", {{0, 0}});
         },
         typed("ABCDEFGHIJKLMNO", nullptr), "ERROR REDEFINITION NAME... ENTER ANYKEY"},
        {"pin count 0", nothing, typed("A", "0"), "ERROR INVALID PIN NUMBER...  ENTER ANYKEY"},
        {"pin count 256", nothing, typed("A", "256"), "ERROR INVALID PIN NUMBER...  ENTER ANYKEY"},
        {"pin count ABC", nothing, typed("A", "ABC"), "ERROR INVALID PIN NUMBER...  ENTER ANYKEY"},
        {"pin count empty", nothing, typed("A", ""), "ERROR INVALID PIN NUMBER...  ENTER ANYKEY"},
        {"unit memory loaded near full",
         [](test::UnitEditFixture& f) { f.sys->units.set_bytes_used(32768 - 406); },
         [](ScriptedPlatform& s) { s.chr('S'); }, "ERROR OUT OF MEMORY...  ENTER ANYKEY"},
        {"more than 1000 units",
         [](test::UnitEditFixture& f) { f.sys->units.set_unit_count(1001); },
         [](ScriptedPlatform& s) { s.chr('S'); }, "ERROR OUT OF MEMORY...  ENTER ANYKEY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::UnitEditFixture f;
        f.p.set_idle_limit(20);
        c.setup(f);
        // Taken after c.setup, so that a case which loads a count or units is compared with its
        // own starting state.
        const int16_t units = f.sys->units.unit_count();
        const std::string names = f.sys->units.uname_file_bytes();
        const std::string records = f.sys->units.unit_file_bytes();
        c.keys(f.p);
        std::string seen;
        f.p.call([&] { seen = message_text(*f.sys); });
        f.p.chr(' ');  // closes the message
        std::vector<uint8_t> area;
        f.p.call([&] { area = unit_area(*f.sys); });
        f.p.esc();
        // The visit has not run yet: the probes above are only queued. This is the screen before
        // the list opens, while area is filled during the visit, after the message is closed.
        const std::vector<uint8_t> before = unit_area(*f.sys);
        EXPECT_EQ(f.sys->unit_editor.visit(), Changed::no);
        EXPECT_EQ(seen, c.message);
        EXPECT_EQ(f.sys->units.unit_count(), units);
        EXPECT_EQ(f.sys->units.uname_file_bytes(), names);
        EXPECT_EQ(f.sys->units.unit_file_bytes(), records);
        // A leftover step would mean that the visit ended early, for example because the blank or
        // the ESC was taken by another prompt.
        EXPECT_TRUE(f.p.script_done());
        // Where setup put a unit in slot 0, its preview is on the screen during the visit but not
        // in before, so the pictures may differ.
        if (!f.sys->units.slot_in_use(0)) {
            EXPECT_EQ(area, before);
        }
    }
}

TEST_F(UnitListTest, TheMemoryTestOfSetupAllowsTheLastFreeBytesAndTheThousandthUnit) {
    // The pairs are bytes used and unit count, each with one value at its limit: 407 bytes free
    // passes where 406 is refused, and a count of 1000 passes where 1001 is refused. Reaching the
    // name prompt proves the test was passed; the script then cancels.
    const std::pair<int, int> cases[] = {{32768 - 407, 0}, {0, 1000}};
    for (auto [total, count] : cases) {
        SCOPED_TRACE(total);
        test::UnitEditFixture f;
        f.p.set_idle_limit(20);
        f.sys->units.set_bytes_used(static_cast<uint16_t>(total));
        f.sys->units.set_unit_count(static_cast<int16_t>(count));
        std::string prompt;
        f.p.chr('S').call([&] { prompt = prompt_text(*f.sys, "ENTER UNIT NAME  : "); });
        f.p.esc().esc();
        EXPECT_EQ(f.sys->unit_editor.visit(), Changed::no);
        EXPECT_EQ(prompt, "ENTER UNIT NAME  : ");
    }
}

TEST_F(UnitListTest, ANewUnitTheStoreCannotHoldIsNotCreated) {
    // 63 units of 255 pins leave 134 bytes: a 255-pin record (518 bytes) does not fit even
    // after the store reclaims replaced records.
    std::vector<Pin> big;
    // Indices 0 to 254 give 255 different points, from (0, 0) to (7, 30).
    for (int k = 0; k < 255; ++k) big.push_back({k / 32, k % 32});
    for (int s = 0; s < 63; ++s) add_unit(s, "U" + std::to_string(s), big);
    const std::string records = sys->units.unit_file_bytes();
    const std::string names = sys->units.uname_file_bytes();
    std::string seen;
    std::string last_row;
    p.chr('L').chr('S').text("NEW").enter().text("255").enter();
    p.enter().enter().esc();  // a put-down attempted: the editor keeps the pattern
    p.call([&] { seen = message_text(*sys); }).chr(' ');
    p.call([&] { last_row = row_text(*sys, 16); }).esc();
    EXPECT_EQ(select(), Changed::no);
    EXPECT_EQ(seen, "ERROR OUT OF MEMORY...  ENTER ANYKEY");
    EXPECT_EQ(last_row, "999 -------------- ");
    // The name entry and the record must both be absent. A name entry alone would leave a slot in
    // use without a record, and the count would be 64.
    EXPECT_EQ(sys->units.name_entry(999).TYP, -1);
    EXPECT_EQ(sys->units.unit_position(999), UNIT_NONE);
    EXPECT_EQ(sys->units.unit_count(), 63);
    EXPECT_EQ(sys->units.unit_file_bytes(), records);
    EXPECT_EQ(sys->units.uname_file_bytes(), names);
}

TEST_F(UnitListTest, DeleteAnsweredEveryWay) {
    struct Case {
        const char* name;
        std::function<void(ScriptedPlatform&)> answer;
        bool deleted;
    };
    // The pointer starts on N O, so a click without a move answers no, and YES is 25 pixels above
    // it. ESC and the right button also count as no.
    const Case cases[] = {
        {"Y", [](ScriptedPlatform& s) { s.chr('y'); }, true},
        {"YES button", [](ScriptedPlatform& s) { s.move(0, -25).click(0); }, true},
        {"N", [](ScriptedPlatform& s) { s.chr('N'); }, false},
        {"N O button", [](ScriptedPlatform& s) { s.click(0); }, false},
        {"ESC", [](ScriptedPlatform& s) { s.esc(); }, false},
        {"right button", [](ScriptedPlatform& s) { s.click(1); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::UnitEditFixture f;
        f.p.set_idle_limit(20);
        f.add_unit(0, "ABC", {{0, 0}, {1, 1}});
        // A second unit that must survive: after the delete the files hold it alone, still under
        // slot 3 and not moved up to slot 0.
        f.add_unit(3, "DEF", {{0, 0}});
        std::string question;
        std::pair<int, int> pointer;
        std::vector<uint8_t> with_preview, after;
        std::string row;
        // The cursor opens on slot 0, so this picture includes the preview of ABC. After a refusal
        // it must be the same, pixel for pixel.
        f.p.call([&] { with_preview = unit_area(*f.sys); });
        f.p.chr('d').call([&] {
            question = question_text(*f.sys);
            pointer = {f.p.mouse.x(), f.p.mouse.y()};
        });
        c.answer(f.p);
        f.p.call([&] {
            after = unit_area(*f.sys);
            row = row_text(*f.sys, 1);
        });
        f.p.esc();
        const Changed result = f.sys->unit_editor.visit();
        EXPECT_EQ(question, "DELETE UNIT   OK ?   [Y]es or [N]o :");
        EXPECT_EQ(pointer, std::make_pair(180, 190)) << "the pointer starts on N O";
        if (c.deleted) {
            EXPECT_EQ(result, Changed::yes);
            EXPECT_EQ(row, "  0 -------------- ");
            EXPECT_EQ(f.sys->units.name_entry(0).TYP, -1);
            EXPECT_EQ(f.sys->units.slot_name(0), "ABC") << "the name text stays";
            EXPECT_EQ(f.sys->units.unit_position(0), UNIT_NONE);
            EXPECT_EQ(f.sys->units.unit_count(), 1);
            EXPECT_NE(after, with_preview);
            EXPECT_EQ(f.saved_names(), "    1\r\n    3\r\nDEF\r\n");
            EXPECT_EQ(f.saved_units(), "    1\r\n  1  0  3  0  0  0  0  0  0  0\r\n");
        } else {
            EXPECT_EQ(result, Changed::no);
            EXPECT_EQ(row, "  0 ABC            ");
            EXPECT_EQ(after, with_preview) << "the preview stays";
            EXPECT_EQ(f.sys->units.unit_count(), 2);
        }
    }
}

TEST_F(UnitListTest, DeletingRemovesThePreviewExactly) {
    add_unit(0, "ABC", {{0, 0}, {1, 1}});
    std::vector<uint8_t> after;
    p.chr('D').chr('Y').call([&] { after = unit_area(*sys); }).esc();
    EXPECT_EQ(select(), Changed::yes);
    EXPECT_EQ(after, background);
}

TEST_F(UnitListTest, RenameSetsTheNameOrRefusesIt) {
    struct Case {
        const char* typed;
        const char* message;  // nullptr: accepted
        const char* row;
    };
    // Typing the slot's own name ABC is refused like the name of another unit: the duplicate test
    // makes no exception for the slot being renamed.
    const Case cases[] = {
        {"XYZ", nullptr, "  0 XYZ            "},
        {"ABC", "ERROR REDEFINITION NAME... ENTER ANYKEY", "  0 ABC            "},
        {"DEF", "ERROR REDEFINITION NAME... ENTER ANYKEY", "  0 ABC            "},
        {"123", "ERROR SYMBOL.. ENTER ANYKEY", "  0 ABC            "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        test::UnitEditFixture f;
        f.p.set_idle_limit(20);
        f.add_unit(0, "ABC", {{0, 0}});
        f.add_unit(1, "DEF", {{0, 0}});
        std::string prompt, seen, row;
        f.p.chr('r').call([&] { prompt = prompt_text(*f.sys, "ENTER UNIT NAME : "); });
        f.p.text(c.typed).enter();
        // Only a refusal puts up a message that takes a key. In the accepted case a blank queued
        // here would go to the list instead.
        if (c.message) f.p.call([&] { seen = message_text(*f.sys); }).chr(' ');
        f.p.call([&] { row = row_text(*f.sys, 1); }).esc();
        const Changed result = f.sys->unit_editor.visit();
        EXPECT_EQ(prompt, "ENTER UNIT NAME : ");
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(result, c.message ? Changed::no : Changed::yes);
        if (c.message) {
            EXPECT_EQ(seen, c.message);
        }
        EXPECT_EQ(f.sys->units.slot_name(0), c.message ? "ABC" : c.typed);
    }
}

TEST_F(UnitListTest, TheVisitReportsAChangeAfterLaterCancelledCommands) {
    add_unit(0, "ABC", {{0, 0}});
    // Slot 1 is empty, so the set-up is allowed, and the put-down in place keeps the unit. This is
    // the only command here that changes the store; the result must stay yes through everything
    // that follows.
    p.down().chr('S').text("NEW").enter().text("2").enter().enter().enter().esc();
    p.up().chr('R').esc();  // rename cancelled
    p.chr('D').chr('N');    // delete answered N O
    p.chr('E').esc();       // edit left at once
    p.chr('S').chr(' ');    // set-up refused on a slot in use
    p.esc();
    EXPECT_EQ(select(), Changed::yes);
    EXPECT_EQ(sys->units.slot_name(1), "NEW");
    EXPECT_EQ(sys->units.slot_name(0), "ABC");
}

TEST_F(UnitListTest, EditWithAPinMovedByTheKeysReplacesTheRecord) {
    add_unit(0, "ABC", {{0, 0}, {0, 1}, {2, 1}});
    std::string row;
    p.chr('e').enter().right().enter().esc();  // pin 1 to (1, 0)
    p.call([&] {
        row = row_text(*sys, 1);
        // Pin 1 now has its centre at 326 + 9 = 335, so the corner of its mark is at (334, 49).
        // The next line checks that the old mark at (0, 0) is gone.
        EXPECT_EQ(sys->planes.pixel(334, 49), 9) << "the preview shows the new pattern";
        EXPECT_EQ(sys->planes.pixel(325, 49), 0);
        EXPECT_EQ(sys->planes.pixel(325, 58), 4);
    });
    p.esc();
    EXPECT_EQ(select(), Changed::yes);
    EXPECT_EQ(row, "  0 ABC            ");
    EXPECT_EQ(saved_units(), "    1\r\n  3  0  0  0  0  0  0  0  1  0  0  1  2  1\r\n");
    BYTETYP rec{};
    ASSERT_TRUE(sys->units.get_unit(0, rec));
    // Byte 0 of the record is the pin count, so the head bytes start at 1 and the slot number is
    // at 2. It is 0 here because the unit is in slot 0.
    EXPECT_EQ(rec[1], 0);
    EXPECT_EQ(rec[2], 0) << "head bytes 0, slot, 0 ...";
}

TEST_F(UnitListTest, EditFromTheFunctionMenuWithAPinMovedByThePointer) {
    add_unit(2, "ABC", {{0, 0}, {0, 1}, {2, 1}});
    p.down().down().enter().chr('e');  // the function menu, EDIT by its letter
    // One grid step is 9 pixels of pointer travel, and the editor opens with the cursor at (0, 0).
    // The second move is relative to the first, so (9, 9) leads from (0, 1) to (1, 2).
    p.move(0, 9).click(0);             // pick up pin 2 at (0, 1)
    p.move(9, 9).click(0);             // put it down at (1, 2)
    p.click(1);                        // leave the editor
    p.esc();
    EXPECT_EQ(select(), Changed::yes);
    // The third number is the slot, 2. Only pin 2 differs from the unit added above: it was (0, 1)
    // and is now (1, 2).
    EXPECT_EQ(saved_units(), "    1\r\n  3  0  2  0  0  0  0  0  0  0  1  2  2  1\r\n");
}

TEST_F(UnitListTest, EditLeftAtOnceKeepsTheRecordAndRebuildsTheScreenAsItWas) {
    add_unit(0, "ABC", {{0, 0}, {0, 1}});
    sys->title.draw();  // the title band counts the unit, as the main menu shows it
    // The position of the record in the store; if it is the same afterwards, leaving the editor at
    // once did not store the record anew.
    const uint16_t index = sys->units.unit_position(0);
    decltype(sys->planes.plane) at_entry{}, in_editor{}, after{};
    p.call([&] { at_entry = sys->planes.plane; });
    p.chr('E').call([&] { in_editor = sys->planes.plane; }).esc();
    p.call([&] { after = sys->planes.plane; }).esc();
    EXPECT_EQ(select(), Changed::no);
    EXPECT_EQ(sys->units.unit_position(0), index);
    // Proves the editor did draw over the list, so that the equality below means a rebuilt screen
    // and not an untouched one.
    EXPECT_NE(in_editor, at_entry);
    EXPECT_TRUE(after == at_entry) << "rows, bar, preview and title band rebuilt";
}

TEST_F(UnitListTest, CommandsOnAnEmptySlotAskNothing) {
    std::array<std::vector<uint8_t>, 4> planes;
    // The index is copied because snap has returned by the time the script runs the probe. The
    // planes are taken whole, so a message or prompt anywhere on the screen would show as a
    // difference.
    auto snap = [&](int i) {
        return [&, i] {
            planes[i].clear();
            for (const auto& pl : sys->planes.plane)
                planes[i].insert(planes[i].end(), pl.begin(), pl.end());
        };
    };
    p.call(snap(0)).chr('E').call(snap(1)).chr('D').call(snap(2)).chr('R').call(snap(3));
    p.esc();
    EXPECT_EQ(select(), Changed::no);
    // E, D and R must each return to the list without waiting for a key. A prompt would swallow
    // the ESC and leave the script or the pictures different.
    EXPECT_TRUE(p.script_done());
    EXPECT_EQ(planes[1], planes[0]);
    EXPECT_EQ(planes[2], planes[0]);
    EXPECT_EQ(planes[3], planes[0]);
}

TEST_F(UnitListTest, ASlotInUseWithoutARecordIsListedAndEditedAsNoPins) {
    add_name(0, "NOREC");
    std::string row;
    std::vector<uint8_t> entry_area, editor_area;
    int pins = -1;
    p.call([&] {
        row = row_text(*sys, 1);
        entry_area = unit_area(*sys);
    });
    p.chr('E').call([&] {
        pins = sys->pin_editor.pins_set;
        editor_area = unit_area(*sys);
    });
    // With no pins there is nothing to pick up, so ENTER must be harmless and ESC leaves the unit
    // as it was. The yes of this visit comes from the delete that follows.
    p.enter().esc();
    p.chr('D').chr('Y').esc();
    EXPECT_EQ(select(), Changed::yes);
    EXPECT_EQ(row, "  0 NOREC          ");
    EXPECT_EQ(entry_area, background);
    EXPECT_EQ(pins, 0);
    EXPECT_EQ(editor_area, background);
    EXPECT_EQ(sys->units.name_entry(0).TYP, -1);
}

// The typical request from the main menu: EDIT UNIT, move a pin, leave, save on YES.
TEST(UnitEditorFromTheMainMenu, AnEditedUnitIsWrittenWhenTheOperatorAnswersYes) {
    test::TempDir dir;
    test::write_data_set(dir, 3, 3);
    const std::string names = dir.read("tezo.nam");
    ScriptedPlatform p;
    System sys(p);
    p.down().enter();                          // "EDIT  UNIT    "
    p.chr('E').enter().right().enter().esc();  // slot 0: its pin from (0, 0) to (1, 0)
    p.esc();                                   // back in the main menu
    std::string question;
    // Leaving the main menu after a changed visit brings up the question; Y writes the unit file.
    p.esc().call([&] { question = question_text(sys); }).chr('Y');
    EXPECT_EQ(run_program(sys), 0);
    EXPECT_EQ(question, "REPLACE UNIT FILE  [Y] or [N]");
    // Only the units changed, so the name file must still hold the same bytes.
    EXPECT_EQ(dir.read("tezo.nam"), names);
    const std::string units = dir.read("tezo.unt");
    // The count line is 5 + 2 = 7 bytes, and a record with one pin is ten numbers of three
    // characters plus the line end, 32 bytes. The last two numbers are the moved pin, (1, 0).
    EXPECT_EQ(units.substr(0, 7 + 32), "    3\r\n  1  0  0  0  0  0  0  0  1  0\r\n");
}

}  // namespace
}  // namespace korv
