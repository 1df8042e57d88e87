// The main menu on the scripted platform: the highlight by keys and by the pointer, the
// ways out, the listing messages, the exit questions and the saves behind them.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "support/test_support.h"

namespace korv {
namespace {

using test::TempDir;

const char* const kFiles[] = {"tezo.sys", "tezo.lib", "tezo.unt", "tezo.nam"};

std::map<std::string, std::string> snapshot(const TempDir& dir) {
    std::map<std::string, std::string> m;
    for (const char* f : kFiles) m[f] = dir.read(f);
    return m;
}

// Colour of the plate of main-menu item i (1-5), read at its top-left corner.
int item_colour(const System& sys, int i) {
    static const int ty[] = {0, 60, 82, 104, 126, 148};
    return sys.planes.pixel(8, ty[i]);
}

int highlighted(const System& sys) {
    int found = -1;
    for (int i = 1; i <= 5; ++i) {
        if (item_colour(sys, i) == 3) {
            EXPECT_EQ(found, -1) << "two items highlighted";
            found = i;
        }
    }
    return found;
}

struct MenuRun {
    TempDir dir;
    ScriptedPlatform p;
    std::unique_ptr<System> sys;
    MenuRun(int library_entries = 3, int units = 3) {
        test::write_data_set(dir, library_entries, units);
        sys = std::make_unique<System>(p);
    }
    void run() { EXPECT_EQ(run_program(*sys), 0); }
};

TEST(MainMenu, CursorKeysWrapAroundAndPutThePointerOnTheItem) {
    MenuRun r;
    std::vector<std::pair<int, int>> seen;  // (highlighted item, pointer y)
    auto probe = [&] { seen.emplace_back(highlighted(*r.sys), r.p.mouse.y()); };
    r.p.call(probe).up().call(probe).down().call(probe).down().call(probe);
    r.p.up().up().call(probe).down().down().down().down().call(probe).esc();
    r.run();
    const std::vector<std::pair<int, int>> want = {{1, 17}, {5, 65}, {1, 17},
                                                   {2, 29}, {5, 65}, {4, 53}};
    EXPECT_EQ(seen, want);
}

TEST(MainMenu, PointerMovesTheHighlightInTwelvePixelRowsWithWrapZones) {
    MenuRun r;
    std::vector<std::pair<int, int>> seen;
    auto probe = [&] { seen.emplace_back(highlighted(*r.sys), r.p.mouse.y()); };
    r.p.move(0, 12).call(probe);   // y 29: item 2
    r.p.move(0, -20).call(probe);  // y 9: wrap zone at the top, to item 5 and y 64
    r.p.move(0, 12).call(probe);   // y 72 (the limit): wrap to item 1, pointer to y 16
    r.p.move(50, 0).call(probe);   // x is held at 0: nothing moves
    r.p.call([&] { EXPECT_EQ(r.p.mouse.x(), 0); }).esc();
    r.run();
    const std::vector<std::pair<int, int>> want = {{2, 29}, {5, 64}, {1, 16}, {1, 16}};
    EXPECT_EQ(seen, want);
}

TEST(MainMenu, EscTheNoCharacterEscapeKeyAndTheExitItemLeave) {
    for (int way = 0; way < 4; ++way) {
        SCOPED_TRACE(way);
        MenuRun r;
        const auto before = snapshot(r.dir);
        if (way == 0) r.p.esc();
        if (way == 1) r.p.special(0x1B);
        if (way == 2) r.p.up().enter();           // "=====EXIT=====" by RETURN
        if (way == 3) r.p.move(0, -20).press(0);  // by the pointer
        r.run();
        EXPECT_TRUE(r.p.script_done());
        EXPECT_EQ(snapshot(r.dir), before);
    }
}

TEST(MainMenu, ListingsWithNothingToListShowTheirMessage) {
    struct Case {
        int library_entries, units, item;
    };
    for (const Case c : {Case{0, 3, 3}, Case{3, 0, 4}}) {
        SCOPED_TRACE(c.item);
        MenuRun r(c.library_entries, c.units);
        int frames_up = -1;
        for (int i = 1; i < c.item; ++i) r.p.down();
        r.p.enter().call([&] { frames_up = r.sys->planes.saves_pushed; }).chr('x');
        r.p.call([&] { EXPECT_EQ(r.sys->planes.saves_pushed, 0) << "the frame is gone"; }).esc();
        r.run();
        EXPECT_EQ(frames_up, 1) << "a message frame was up";
        EXPECT_TRUE(r.p.memory_printer.bytes.empty());
    }
}

// The cells of TEXT drawn by the font at (x, y) on SYS's screen equal those a fresh
// screen gets.
void expect_text(const System& sys, const std::string& text, int x, int y, int fg, int bg) {
    ScriptedPlatform rp;
    auto ref = std::make_unique<System>(rp);
    ref->font.text(text, x, y, fg, bg);
    for (int yy = y; yy < y + 16; ++yy) {
        for (int xx = x; xx < x + 8 * static_cast<int>(text.size()); ++xx) {
            ASSERT_EQ(sys.planes.pixel(xx, yy), ref->planes.pixel(xx, yy))
                << "\"" << text << "\" at pixel " << xx << "," << yy;
        }
    }
}

TEST(MainMenu, TitleBandShowsTheCounters) {
    MenuRun r(7, 5);
    r.p.call([&] {
        const System& s = *r.sys;
        expect_text(s, "[ KORVANEX ]", 0, 0, 13, 1);
        expect_text(s, "  LIBRARY EDITOR ", 0, 16, 13, 1);
        // The counters right-aligned in 5 cells from x 288 and x 456, inside the brackets.
        expect_text(s, "  SYMBOL[      7]  UNIT MEMORY[", 200, 0, 15, 1);
        expect_text(s, "    UNIT[      5]", 200, 16, 15, 1);
        ASSERT_GT(s.units.bytes_used(), 0);
        ASSERT_LT(s.units.bytes_used(), 1000);
        char total[8];
        std::snprintf(total, sizeof total, "%5u", static_cast<unsigned>(s.units.bytes_used()));
        expect_text(s, total, 456, 0, 15, 1);
        expect_text(s, "]", 496, 0, 15, 1);
    });
    r.p.esc();
    r.run();
    // The band is painted before the main menu waits; at the end the screen is black, so
    // check the last presented frame.
    ASSERT_GT(r.p.presentations, 0u);
    auto px = [&](int x, int y) {
        int c = 0;
        for (int k = 0; k < 4; ++k) {
            if (r.p.presented[k][y * 80 + x / 8] & (0x80 >> (x % 8))) c |= 1 << k;
        }
        return c;
    };
    EXPECT_EQ(px(0, 31), 1) << "the title band is blue";
    EXPECT_EQ(px(639, 0), 1);
    EXPECT_EQ(px(326, 50), 9) << "grid dot";
}

// A change reported by an editor is stood in for by raising the flag, as the editors do.
TEST(MainMenu, ExitQuestionsAreAskedOnlyForChangesAndWriteOnlyOnYes) {
    struct Case {
        const char* name;
        bool lib, unit;
        std::function<void(ScriptedPlatform&)> answer;
        bool written;
    };
    const Case cases[] = {
        {"unit Y", false, true, [](ScriptedPlatform& p) { p.chr('Y'); }, true},
        {"unit y", false, true, [](ScriptedPlatform& p) { p.chr('y'); }, true},
        {"unit N", false, true, [](ScriptedPlatform& p) { p.chr('N'); }, false},
        {"unit ESC", false, true, [](ScriptedPlatform& p) { p.esc(); }, false},
        {"unit right", false, true, [](ScriptedPlatform& p) { p.click(1); }, false},
        {"unit click YES", false, true, [](ScriptedPlatform& p) { p.click(0); }, true},
        {"lib Y", true, false, [](ScriptedPlatform& p) { p.chr('y'); }, true},
        {"lib N", true, false, [](ScriptedPlatform& p) { p.chr('n'); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuRun r;
        // Make the stores differ from the files so a save shows.
        int questions = 0;
        r.p.call([&] {
            if (c.lib) {
                r.sys->main_menu.library_changed = 1;
                SYMREC rec;
                r.sys->library.get_entry(50, rec);
                rec.WOD = "CHANGED";
                r.sys->library.put_entry(50, rec);
            }
            if (c.unit) {
                r.sys->main_menu.units_changed = 1;
                r.sys->units.rename_slot(0, "CHANGED");
            }
        });
        r.p.esc().call(
            [&] { questions += r.sys->keys.asking_exit && r.sys->planes.saves_pushed == 1; });
        c.answer(r.p);
        const auto before = snapshot(r.dir);
        r.run();
        EXPECT_EQ(questions, 1);
        const auto after = snapshot(r.dir);
        EXPECT_EQ(after.at("tezo.sys"), before.at("tezo.sys"));
        EXPECT_EQ(after.at("tezo.lib") != before.at("tezo.lib"), c.lib && c.written);
        EXPECT_EQ(after.at("tezo.nam") != before.at("tezo.nam"), c.unit && c.written);
        if (c.unit && c.written) {
            EXPECT_NE(after.at("tezo.nam").find("CHANGED"), std::string::npos);
        }
    }
}

TEST(MainMenu, AFailedSaveIsReportedAndTheOperatorCanLeaveAgain) {
    MenuRun r;
    const auto before = snapshot(r.dir);
    // tezo.nam cannot be replaced while a folder stands in the way of its temporary file's
    // rename; the library is written first, the unit file never.
    int messages = 0;
    r.p.call([&] {
        r.sys->main_menu.library_changed = 1;
        r.sys->main_menu.units_changed = 1;
        std::filesystem::remove(r.dir.path() / "tezo.nam");
        std::filesystem::create_directory(r.dir.path() / "tezo.nam");
        std::ofstream(r.dir.path() / "tezo.nam" / "keep") << "x";
    });
    r.p.esc().chr('y').chr('y');
    r.p.call([&] { messages += r.sys->planes.saves_pushed == 1 && !r.sys->keys.asking_exit; })
        .chr(' ');
    // Back in the main menu with both flags kept: leave again, saying no to both.
    r.p.call([&] {
        EXPECT_EQ(r.sys->main_menu.library_changed, 1);
        EXPECT_EQ(r.sys->main_menu.units_changed, 1);
        std::filesystem::remove_all(r.dir.path() / "tezo.nam");
    });
    r.p.esc().chr('n').chr('n');
    r.run();
    EXPECT_EQ(messages, 1);
    EXPECT_TRUE(r.p.script_done());
    EXPECT_EQ(r.dir.read("tezo.unt"), before.at("tezo.unt")) << "not written after the failure";
    EXPECT_FALSE(r.dir.exists("tezo.nam"));
}

TEST(MainMenu, ClosingTheWindowLeadsToTheQuestionsWhichAreAnsweredAsUsual) {
    MenuRun r;
    r.p.call([&] {
        r.sys->main_menu.units_changed = 1;
        r.sys->units.rename_slot(0, "NEW");
    });
    r.p.close_window().chr('y');
    r.run();
    EXPECT_NE(r.dir.read("tezo.nam").find("NEW"), std::string::npos);
}

}  // namespace
}  // namespace korv
