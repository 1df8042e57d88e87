// The unit list's new keys and the warning before a delete: FIND by name or slot number,
// F3, Home and End, the wheel, and "USED BY n LIBRARY ENTRIES" before the delete question
// when entries use the unit. Seen as rows, the bar, the preview, the frames' texts, the
// stores; the data files are never written by the unit list.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>

#include "unitedit/unitedit_fixture.h"

namespace korv {
namespace {

using Script = std::function<void(ScriptedPlatform&)>;
using test::message_text;
using test::question_text;
using test::read_text;
using test::row_colour;
using test::row_text;
using test::unit_area;

const char* const kFiles[] = {"tezo.sys", "tezo.lib", "tezo.unt", "tezo.nam"};

std::map<std::string, std::string> files_of(const test::TempDir& dir) {
    std::map<std::string, std::string> m;
    for (const char* f : kFiles) m[f] = dir.read(f);
    return m;
}

// A unit list on its own fixture, with units in some slots, as the data files would bring
// them: 5 NE555, 40 LM358, 700 lm324 (a lower-case name), 999 LAST.
struct ListRun {
    test::UnitEditFixture f;
    std::vector<uint8_t> background;
    std::map<std::string, std::string> files;
    ListRun() {
        f.add_unit(5, "NE555", {{0, 0}, {1, 0}});
        f.add_unit(40, "LM358", {{0, 0}, {0, 2}, {2, 2}});
        f.add_unit(700, "lm324", {{1, 1}});
        f.add_unit(999, "LAST", {{3, 3}, {0, 3}});
        background = unit_area(*f.sys);
        files = files_of(f.dir);
        f.p.set_idle_limit(20);
    }
    Changed run() {
        try {
            return f.select();
        } catch (const ScriptExhausted&) {
            ADD_FAILURE() << "the unit list was still waiting for input when the script ended";
            return Changed::no;
        }
    }
};

// The list shows slot FIRST in row 1, the bar on BAR_ROW, and exactly the preview of the
// slot under the bar (none for an empty slot).
void expect_list(ListRun& r, int first, int bar_row, const std::string& label) {
    System& sys = *r.f.sys;
    EXPECT_EQ(sys.planes.saves_pushed, 0) << label << ": a frame is still up";
    EXPECT_EQ(std::stoi(row_text(sys, 1).substr(0, 3)), first) << label;
    for (int row = 1; row <= 16; ++row) {
        EXPECT_EQ(row_colour(sys, row), row == bar_row ? 9 : 8) << label << " row " << row;
    }
    const int slot = first + bar_row - 1;
    auto saved = sys.planes.plane;
    const uint16_t mode = sys.planes.write_mode;
    if (sys.units.UNITNAME[static_cast<std::size_t>(slot)].TYP != -1) {
        sys.planes.set_mode(GXOR);
        sys.unit_drawing.draw_unit(0, 0, PARTDIR::D, slot, 4);  // removes the expected preview
    }
    EXPECT_EQ(unit_area(sys), r.background) << label << ": the preview of slot " << slot;
    sys.planes.plane = saved;
    sys.planes.set_mode(mode);
}

auto special = [](uint8_t code) { return [code](ScriptedPlatform& p) { p.special(code); }; };
auto find = [](const char* text) {
    return [text](ScriptedPlatform& p) { p.chr('F').text(text).enter(); };
};
auto f3 = [](ScriptedPlatform& p) { p.special(keycode::F3); };

TEST(UnitListFind, FindHomeEndAndF3) {
    struct Case {
        const char* what;
        Script keys;
        bool found;
        int first, bar_row;
    };
    const Case cases[] = {
        {"a part of a name on the page", find("NE5"), true, 0, 6},
        {"a part of a name off the page", find("LM"), true, 40, 1},
        {"a lower-case name", find("LM32"), true, 700, 1},
        {"F3: the next, lm324",
         [](ScriptedPlatform& p) {
             find("LM")(p);
             f3(p);
         },
         true, 700, 1},
        {"F3 again wraps round to LM358",
         [](ScriptedPlatform& p) {
             find("LM")(p);
             f3(p);
             f3(p);
         },
         true, 40, 1},
        {"F3 before any find asks",
         [](ScriptedPlatform& p) {
             f3(p);
             p.text("NE").enter();
         },
         true, 0, 6},
        {"a slot number, empty", find("555"), true, 555, 1},
        {"slot 999 by its name", find("LAS"), true, 984, 16},
        {"slot 0 by its number after End",
         [](ScriptedPlatform& p) {
             p.special(keycode::HELP);
             find("0")(p);
         },
         true, 0, 1},
        {"slot 1000", find("1000"), false, 0, 1},
        {"no unit has the name", find("TL431"), false, 0, 1},
        {"End", special(keycode::HELP), true, 984, 16},
        {"End, then Home",
         [](ScriptedPlatform& p) { p.special(keycode::HELP).special(keycode::HOME); }, true, 0, 1},
        {"Home on slot 0 stays", special(keycode::HOME), true, 0, 1},
        {"End on slot 999 stays",
         [](ScriptedPlatform& p) { p.special(keycode::HELP).special(keycode::HELP); }, true, 984,
         16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListRun r;
        c.keys(r.f.p);
        if (!c.found) {
            r.f.p.call([&] { EXPECT_EQ(message_text(*r.f.sys), "NOT FOUND...  ENTER ANYKEY"); });
            r.f.p.chr('x');
        }
        r.f.p.call([&] { expect_list(r, c.first, c.bar_row, c.what); });
        r.f.p.esc();
        EXPECT_EQ(r.run(), Changed::no);
        EXPECT_TRUE(r.f.p.script_done());
        EXPECT_EQ(files_of(r.f.dir), r.files);
    }
}

TEST(UnitListFind, TheWheelMovesTheCursorOneSlotPerNotch) {
    ListRun r;
    struct Step {
        const char* what;
        int notches;
        int first, bar_row;
    };
    const std::vector<Step> steps = {
        {"five notches down: slot 5", 5, 0, 6},
        {"one up", -1, 0, 5},
        {"forty down: the list scrolls", 40, 29, 16},
        {"back up to slot 0 and further", -60, 0, 1},
    };
    for (const Step& s : steps) {
        r.f.p.wheel(s.notches);
        r.f.p.call([&] {
            expect_list(r, s.first, s.bar_row, s.what);
            EXPECT_EQ(r.f.p.mouse.y(), 12 * s.bar_row + 5) << s.what << ": pointer on the row";
        });
    }
    // The function menu takes the wheel too: a notch down from JUMP TOP is JUMP LAST, a
    // notch up wraps to EXIT.
    r.f.p.enter().wheel(1).enter();  // JUMP LAST
    r.f.p.call([&] { expect_list(r, 984, 16, "JUMP LAST by the wheel"); });
    r.f.p.enter().wheel(-1).enter();  // ==== EXIT ====
    EXPECT_EQ(r.run(), Changed::no);
    EXPECT_TRUE(r.f.p.script_done());
    EXPECT_EQ(files_of(r.f.dir), r.files);
}

TEST(UnitListFind, TheWheelDoesNothingInThePinEditor) {
    ListRun r;
    const auto before_units = r.f.sys->units.UNITBUFF;
    std::array<std::array<uint8_t, PLANESIZE>, 4> before_wheel{}, after_wheel{};
    int x0 = -1, y0 = -1, x1 = -2, y1 = -2;
    r.f.p.chr('F').text("NE555").enter().chr('E');  // the pin editor on slot 5
    r.f.p.call([&] {
        before_wheel = r.f.sys->planes.plane;
        x0 = r.f.p.mouse.x();
        y0 = r.f.p.mouse.y();
    });
    r.f.p.wheel(3).wheel(-2);
    r.f.p.call([&] {
        after_wheel = r.f.sys->planes.plane;
        x1 = r.f.p.mouse.x();
        y1 = r.f.p.mouse.y();
    });
    r.f.p.esc();  // leaves the pin editor with nothing put down
    r.f.p.call([&] { expect_list(r, 0, 6, "back in the list"); });
    r.f.p.esc();
    EXPECT_EQ(r.run(), Changed::no);
    EXPECT_TRUE(before_wheel == after_wheel) << "the pin editor's screen is unchanged";
    EXPECT_EQ(x1, x0);
    EXPECT_EQ(y1, y0);
    EXPECT_EQ(r.f.sys->units.UNITBUFF, before_units);
    EXPECT_EQ(files_of(r.f.dir), r.files);
}

TEST(UnitListDelete, AWarningSaysHowManyLibraryEntriesUseTheUnit) {
    struct Case {
        const char* what;
        int users;            // entries from 50 on bound to slot 2
        const char* warning;  // "" for none
        char answer;
    };
    const Case cases[] = {
        {"no entry uses it (the reserved word 2 does not count)", 0, "", 'Y'},
        {"one entry", 1, "USED BY 1 LIBRARY ENTRY.. ENTER ANYKEY", 'N'},
        {"twelve entries", 12, "USED BY 12 LIBRARY ENTRIES.. ENTER ANYKEY", 'Y'},
        {"all that a library can hold", 1948, "USED BY 1948 LIBRARY ENTRIES.. ENTER ANYKEY", 'N'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::UnitEditFixture f;
        f.p.set_idle_limit(20);
        f.add_unit(2, "SOIC8", {{0, 0}, {1, 0}});
        f.add_unit(3, "TO92", {{0, 0}});
        Library& lib = f.sys->library;
        ASSERT_EQ(lib.SYMCTRM, 50);
        // Entries bound to the other unit count for nothing.
        if (c.users < 1948) {
            ASSERT_GE(lib.add_entry(SYMREC{CAMPAT, 3, "OTHER"}), 50);
        }
        for (int i = 0; i < c.users; ++i) {
            ASSERT_GE(lib.add_entry(SYMREC{CAMPAT, 2, "P" + std::to_string(i)}), 50) << i;
        }
        const auto files = files_of(f.dir);
        std::string warning, question, question_after;
        bool frame_inside = true;
        f.p.down().down().chr('D');  // slot 2
        if (*c.warning) {
            f.p.call([&] {
                warning = read_text(*f.sys, 250, 167, 43, 10);
                while (!warning.empty() && (warning.back() == ' ' || warning.back() == '?')) {
                    warning.pop_back();
                }
                // The text stays inside the frame: its right outline (x 599) is whole.
                for (int y = 151; y <= 199; ++y) frame_inside &= f.sys->planes.pixel(599, y) == 15;
            });
            f.p.chr('x');  // any key closes it
        }
        f.p.call([&] { question = question_text(*f.sys); });
        f.p.chr(c.answer);
        f.p.call([&] { question_after = f.sys->planes.saves_pushed == 0 ? "" : "a frame is up"; });
        f.p.esc();
        const Changed result = f.select();
        EXPECT_EQ(warning, c.warning);
        EXPECT_TRUE(frame_inside);
        EXPECT_EQ(question, "DELETE UNIT   OK ?   [Y]es or [N]o :");
        EXPECT_EQ(question_after, "");
        const bool deleted = c.answer == 'Y';
        EXPECT_EQ(result, deleted ? Changed::yes : Changed::no);
        EXPECT_EQ(f.sys->units.UNITNAME[2].TYP, deleted ? -1 : 0);
        EXPECT_EQ(f.sys->units.UNITNAME[3].TYP, 0);
        EXPECT_EQ(lib.entries_using_unit(2), c.users) << "the entries keep their slot number";
        EXPECT_EQ(files_of(f.dir), files) << "nothing is written before the exit questions";
    }
}

TEST(UnitListDelete, AnEmptySlotAsksNothingAndWarnsOfNothing) {
    test::UnitEditFixture f;
    f.p.set_idle_limit(20);
    f.sys->library.add_entry(SYMREC{CAMPAT, 4, "BOUND"});  // to the empty slot 4
    const auto files = files_of(f.dir);
    f.p.down().down().down().down().chr('D');
    f.p.call([&] { EXPECT_EQ(f.sys->planes.saves_pushed, 0) << "no frame for an empty slot"; });
    f.p.esc();
    EXPECT_EQ(f.select(), Changed::no);
    EXPECT_EQ(files_of(f.dir), files);
}

}  // namespace
}  // namespace korv
