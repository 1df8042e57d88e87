// FIND, Home, End and the wheel in the library list: the rows, the cursor bar and the
// preview the operator sees afterwards, the prompt and the message of a miss, and the
// files, which nothing of this changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "libedit/libedit_fixture.h"

namespace korv::libtest {
namespace {

using Script = std::function<void(ScriptedPlatform&)>;

// Every file of the folder with its bytes.
std::map<std::string, std::string> folder_files(const std::filesystem::path& dir) {
    // The keys are paths relative to the folder and the bytes are read in binary mode, so two such
    // maps differ when a file is added, removed, renamed or changed, line ends included.
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[std::filesystem::relative(e.path(), dir).string()] = bytes.str();
    }
    return files;
}

// The prompt's caption, centred in the name frame (entry 39: 150, 150 to 600, 230).
void expect_find_prompt(const System& sys) {
    // The caption has 22 characters of 8 pixels, 176 together, so it starts at 150 + (450 - 176) /
    // 2 = 287. The blank after the colon counts in this.
    const std::string caption = "FIND NAME OR NUMBER : ";
    expect_text(sys, 150 + (450 - 8 * static_cast<int>(caption.size())) / 2, 164, caption, 15, 0,
                "find prompt");
}

// A library of 40 entries: a few names to look for among fillers. Entry shown as i + 1
// is kNames[i], bound to kUnits[i] (-1: none) of the units U0 .. U3.
struct Entry {
    const char* name;
    int unit;
};
std::vector<Entry> entries() {
    // A FILL or LAST name carries its index in the vector and is therefore shown one higher:
    // FILL20 is entry 21, LAST36 is entry 37. Between the two groups stand ic7402 as entry 35 and
    // R3 as entry 36.
    std::vector<Entry> v = {{"R1", 0}, {"C1", 1}, {"IC7400", 2}, {"R22", 3}};
    // The entries keep c_str() pointers into these strings, so the vector is static and is filled
    // once, before a pointer is taken. With a local vector the returned entries would dangle.
    static std::vector<std::string> fillers;  // FILL4 .. FILL33, LAST36 .. LAST39
    if (fillers.empty()) {
        for (int i = 4; i <= 33; ++i) fillers.push_back("FILL" + std::to_string(i));
        for (int i = 36; i <= 39; ++i) fillers.push_back("LAST" + std::to_string(i));
    }
    for (int i = 0; i < 30; ++i) v.push_back({fillers[static_cast<std::size_t>(i)].c_str(), -1});
    v.push_back({"ic7402", 1});  // lower case, as a file edited by hand may hold it
    v.push_back({"R3", 2});
    for (int i = 30; i < 34; ++i) v.push_back({fillers[static_cast<std::size_t>(i)].c_str(), 3});
    return v;
}

std::string unit_name(int unit) {
    return unit < 0 ? "" : "U" + std::to_string(unit);
}

std::vector<std::string> rows_from(int first_shown) {
    const std::vector<Entry> e = entries();
    std::vector<std::string> rows;
    for (int shown = first_shown; shown < first_shown + 16 && shown <= 40; ++shown) {
        const Entry& x = e[static_cast<std::size_t>(shown - 1)];
        rows.push_back(lib_row(shown, x.name, unit_name(x.unit)));
    }
    return rows;
}

void load_entries(Workbench& wb) {
    std::vector<std::string> lines;
    for (const Entry& x : entries()) lines.push_back(lib_line(28, x.unit, x.name));
    wb.load_library(lines);
}

// The list shows the page from FIRST_SHOWN with the bar on BAR_ROW and the preview of
// that entry's unit, and no frame is up.
void expect_list(Workbench& wb, int first_shown, int bar_row, const std::string& label) {
    EXPECT_EQ(wb.sys->planes.saves_pushed, 0) << label << ": a frame is still up";
    expect_lib_rows(*wb.sys, rows_from(first_shown), bar_row, label);
    // Both numbers count from 1: page 25 with the bar on row 11 is entry 35, held at index 34, and
    // its unit 1 is the pattern expected.
    const int shown = first_shown + bar_row - 1;
    expect_preview(*wb.sys, entries()[static_cast<std::size_t>(shown - 1)].unit, label);
}

auto home = [](ScriptedPlatform& p) { p.special(keycode::HOME); };
auto end = [](ScriptedPlatform& p) { p.special(keycode::HELP); };
auto nothing = [](ScriptedPlatform&) {};

// Digits are taken as the number shown; other text is looked for in the names from the entry after
// the cursor round to the cursor itself. A hit on the page moves just the bar. One off the page
// becomes the top row, but the page starts no later than 25: entry 21 gives page 21 row 1, entry
// 35 gives page 25 row 11.
TEST(LibEditFind, ByAPartOfANameOrByTheNumberShown) {
    struct Case {
        const char* what;
        Script before;      // keys that place the cursor first
        const char* typed;  // into the prompt, then RETURN
        bool found;         // false: the miss message comes and is closed
        int first_shown, bar_row;
    };
    // With End the cursor is on entry 40, so R2 is looked for from entry 1 on and found in R22,
    // entry 4, and LAST stops at entry 37 before it comes back to 40. The number of 19 digits does
    // not fit in 32 bits and must not end up as one of the 40 entries.
    const Case cases[] = {
        {"a part of a name on the page", nothing, "IC74", true, 1, 3},
        {"lower-case name, typed in lower case", nothing, "ic7402", true, 25, 11},
        {"the next after the cursor, off the page", nothing, "FILL2", true, 21, 1},
        {"the entry under the cursor comes last", nothing, "R1", true, 1, 1},
        {"wraps round from the last entry", end, "R2", true, 4, 1},
        {"after the cursor, not before it", end, "LAST", true, 25, 13},
        {"a miss leaves the cursor", nothing, "XYZ", false, 1, 1},
        {"a miss after End leaves the cursor", end, "ZZZ", false, 25, 16},
        {"number on the page", nothing, "7", true, 1, 7},
        {"number off the page", nothing, "35", true, 25, 11},
        {"number of the last entry", nothing, "40", true, 25, 16},
        {"number with leading zeros", end, "0002", true, 2, 1},
        {"number one past the last", nothing, "41", false, 1, 1},
        {"number 0 (the list starts at 1)", end, "0", false, 25, 16},
        {"number of 19 digits", nothing, "1234567890123456789", false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Workbench wb(0, 4);
        load_entries(wb);
        // Taken after load_entries has written tezo.lib and before the run, so a difference at the
        // end comes from the editor.
        const auto files = folder_files(wb.folder.path());
        // These calls queue keys and probes, which wb.run() plays later in the same order. A probe
        // sees the screen as the keys queued before it have left it.
        c.before(wb.plat);
        wb.plat.chr('F');
        wb.plat.call([&] { expect_find_prompt(*wb.sys); });
        wb.plat.text(c.typed).enter();
        if (!c.found) {
            wb.plat.call([&] { expect_message(*wb.sys, "NOT FOUND...  ENTER ANYKEY"); });
            wb.plat.chr('x');
        }
        wb.plat.call([&] { expect_list(wb, c.first_shown, c.bar_row, c.what); });
        wb.plat.esc();
        EXPECT_EQ(wb.run(), Changed::no);
        // An editor that ended early would leave probes unplayed, and their checks would be
        // missing without a failure. The opposite case, a script that runs out, is reported by
        // run().
        EXPECT_TRUE(wb.plat.script_done());
        EXPECT_EQ(folder_files(wb.folder.path()), files);
    }
}

// R is in R1, R22 and R3, entries 1, 4 and 36. From entry 1 the first hit is 4, then F3 goes to
// 36, round to 1 and on to 4; from entry 6 it goes to 36 again. The text 3 means the entry shown
// as 3 and not the name R3, so F3 with it has nowhere else to go.
TEST(LibEditFind, F3FindsTheNextWithTheSameTextRoundAndRound) {
    Workbench wb(0, 4);
    load_entries(wb);
    const auto files = folder_files(wb.folder.path());
    struct Step {
        const char* what;
        Script key;
        int first_shown, bar_row;
    };
    auto f3 = [](ScriptedPlatform& p) { p.special(keycode::F3); };
    // The probes refer to these steps but are played in wb.run(), after the loop has ended, so the
    // vector must live until then.
    const std::vector<Step> steps = {
        {"F with R", [](ScriptedPlatform& p) { p.chr('f').text("R").enter(); }, 1, 4},
        {"F3: R3", f3, 25, 12},
        {"F3 wraps round: R1", f3, 1, 1},
        {"F3: R22", f3, 1, 4},
        {"a cursor move, then F3 from there", [](ScriptedPlatform& p) { p.down().down(); }, 1, 6},
        {"F3 after the move: R3", f3, 25, 12},
        {"F with a number", [](ScriptedPlatform& p) { p.chr('F').text("3").enter(); }, 3, 1},
        {"F3 with the number stays on it", f3, 3, 1},
    };
    for (const Step& s : steps) {
        s.key(wb.plat);
        wb.plat.call([&] { expect_list(wb, s.first_shown, s.bar_row, s.what); });
    }
    wb.plat.esc();
    EXPECT_EQ(wb.run(), Changed::no);
    EXPECT_TRUE(wb.plat.script_done());
    EXPECT_EQ(folder_files(wb.folder.path()), files);
}

// R2 would be found in R22, entry 4, so a bar still on row 1 shows that ESC and the right button
// dropped the text already typed. RETURN on an empty prompt brings no miss message.
TEST(LibEditFind, F3BeforeAnyFindAsksAndCancellingChangesNothing) {
    struct Case {
        const char* what;
        Script key;     // opens the prompt
        Script answer;  // what the operator does in it
        int first_shown, bar_row;
    };
    auto f3 = [](ScriptedPlatform& p) { p.special(keycode::F3); };
    auto f = [](ScriptedPlatform& p) { p.chr('F'); };
    const Case cases[] = {
        {"F3 first asks for the text", f3, [](ScriptedPlatform& p) { p.text("LAST").enter(); }, 25,
         13},
        {"ESC in the prompt", f, [](ScriptedPlatform& p) { p.text("R2").esc(); }, 1, 1},
        {"the right button in the prompt", f,
         [](ScriptedPlatform& p) { p.text("R2").press(1).release(1); }, 1, 1},
        {"RETURN at once", f, [](ScriptedPlatform& p) { p.enter(); }, 1, 1},
        // Keys without a character type nothing into the prompt (F3's code is that of d).
        {"F3 and Home inside the prompt", f,
         [](ScriptedPlatform& p) {
             // If F3 typed a d, the search would be for dR22, which is in no name, and the miss
             // message would be up instead of the list.
             p.special(keycode::F3).special(keycode::HOME).text("R22").enter();
         },
         1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Workbench wb(0, 4);
        load_entries(wb);
        const auto files = folder_files(wb.folder.path());
        c.key(wb.plat);
        wb.plat.call([&] { expect_find_prompt(*wb.sys); });
        c.answer(wb.plat);
        wb.plat.call([&] { expect_list(wb, c.first_shown, c.bar_row, c.what); });
        wb.plat.esc();
        EXPECT_EQ(wb.run(), Changed::no);
        EXPECT_TRUE(wb.plat.script_done());
        EXPECT_EQ(folder_files(wb.folder.path()), files);
    }
}

// One ESC must be enough to end the editor here. If F or F3 had opened a prompt, that ESC would be
// spent on closing it and the script would run out.
TEST(LibEditFind, AnEmptyLibraryOpensNoPrompt) {
    Workbench wb(0, 3);
    const auto files = folder_files(wb.folder.path());
    wb.plat.chr('F');
    wb.plat.call([&] {
        EXPECT_EQ(wb.sys->planes.saves_pushed, 0);
        expect_lib_rows(*wb.sys, {}, 0, "after F");
    });
    wb.plat.special(keycode::F3);
    wb.plat.call([&] { EXPECT_EQ(wb.sys->planes.saves_pushed, 0); });
    wb.plat.esc();
    EXPECT_EQ(wb.run(), Changed::no);
    EXPECT_TRUE(wb.plat.script_done());
    EXPECT_EQ(folder_files(wb.folder.path()), files);
}

// The largest library a file can hold: entries 50 to 1997, shown as 1 to 1948.
TEST(LibEditFind, HomeEndAndANumberInAFullLibrary) {
    // PART0 is shown as 1, so PART1947 is shown as 1948, on row 16 of the last page, which starts
    // at 1948 - 15 = 1933. The number 1500 means the row of PART1499, not the name PART1500.
    const int kCount = 1948;
    Workbench wb(kCount, 5);
    const auto files = folder_files(wb.folder.path());
    auto page = [](int first) {
        std::vector<std::string> rows;
        for (int shown = first; shown < first + 16; ++shown) {
            const int i = shown - 1;
            rows.push_back(lib_row(shown, "PART" + std::to_string(i), "U" + std::to_string(i % 5)));
        }
        return rows;
    };
    struct Step {
        const char* what;
        Script key;
        int first_shown, bar_row;
    };
    const std::vector<Step> steps = {
        {"End: the last entry", end, kCount - 15, 16},
        {"Home: the first entry", home, 1, 1},
        {"F 1500", [](ScriptedPlatform& p) { p.chr('F').text("1500").enter(); }, 1500, 1},
        {"F PART1947 (part of a name)",
         [](ScriptedPlatform& p) { p.chr('F').text("PART1947").enter(); }, kCount - 15, 16},
        {"End again changes nothing", end, kCount - 15, 16},
        {"cursor down on the last entry", [](ScriptedPlatform& p) { p.down(); }, kCount - 15, 16},
        {"Home, then End",
         [](ScriptedPlatform& p) { p.special(keycode::HOME).special(keycode::HELP); }, kCount - 15,
         16},
    };
    for (const Step& s : steps) {
        s.key(wb.plat);
        wb.plat.call([&] {
            expect_lib_rows(*wb.sys, page(s.first_shown), s.bar_row, s.what);
            // The index of an entry is its shown number less 1. For End that is 1933 + 16 - 2 =
            // 1947, bound to unit 1947 % 5 = 2.
            expect_preview(*wb.sys, (s.first_shown + s.bar_row - 2) % 5, s.what);
        });
    }
    wb.plat.esc();
    EXPECT_EQ(wb.run(), Changed::no);
    EXPECT_TRUE(wb.plat.script_done());
    EXPECT_EQ(folder_files(wb.folder.path()), files);
}

// Without entries there is neither a cursor row nor a unit: bar row 0 expects 16 blank rows with
// no bar, slot -1 a bare unit area.
TEST(LibEditFind, HomeAndEndDoNothingOnAnEmptyLibrary) {
    Workbench wb(0, 3);
    wb.plat.special(keycode::HOME).special(keycode::HELP);
    wb.plat.call([&] {
        expect_lib_rows(*wb.sys, {}, 0, "after Home and End");
        expect_preview(*wb.sys, -1, "after Home and End");
    });
    wb.plat.esc();
    EXPECT_EQ(wb.run(), Changed::no);
}

// Positive notches move down, negative ones up. Unlike a hit of FIND, which goes to the top row, a
// move scrolls just far enough: twenty notches from entry 1 reach 21 on row 16 of the page from 6,
// and sixteen back reach 5 on row 1 of the page from 5.
TEST(LibEditWheel, ANotchMovesTheCursorOneRowAsACursorKeyDoes) {
    Workbench wb(0, 4);
    load_entries(wb);
    const auto files = folder_files(wb.folder.path());
    struct Step {
        const char* what;
        int notches;
        int first_shown, bar_row;
    };
    const std::vector<Step> steps = {
        {"one notch towards the operator", 1, 1, 2},
        {"three notches at once", 3, 1, 5},
        {"one notch away", -1, 1, 4},
        {"past the top stops on the first entry", -9, 1, 1},
        {"twenty notches: the list scrolls", 20, 6, 16},
        {"back up by sixteen", -16, 5, 1},
    };
    for (const Step& s : steps) {
        wb.plat.wheel(s.notches);
        wb.plat.call([&] {
            expect_list(wb, s.first_shown, s.bar_row, s.what);
            // The pointer is back on the cursor row, as after a cursor key.
            EXPECT_EQ(wb.plat.mouse.y(), 12 * s.bar_row + 4) << s.what;
        });
    }
    // The function menu: a notch moves its highlight; RETURN chooses the item there.
    wb.plat.enter().wheel(1).enter();  // JUMP  LAST
    wb.plat.call([&] { expect_list(wb, 25, 16, "JUMP  LAST chosen by the wheel"); });
    // The highlight starts on JUMP  TOP again, although JUMP  LAST was chosen before. EXIT takes
    // the place of the ESC that ends the other scripts.
    wb.plat.enter().wheel(-1).enter();  // from JUMP  TOP up to EXIT: the editor ends
    EXPECT_EQ(wb.run(), Changed::no);
    EXPECT_TRUE(wb.plat.script_done());
    EXPECT_EQ(folder_files(wb.folder.path()), files);
}

// The list and the picker share one search text: F3 in the picker opens no prompt and looks for
// DIP in the names of the slots, starting after the picker's own cursor.
TEST(LibEditFind, TheTextIsKeptForTheRunAndF3UsesItInThePicker) {
    Workbench wb(0, 0);
    wb.add_unit(3, "DIP8");
    wb.add_unit(10, "DIP14");
    wb.load_library({lib_line(28, 3, "R1"), lib_line(28, 10, "DIP14A")});
    const auto files = folder_files(wb.folder.path());
    wb.plat.chr('F').text("DIP").enter();
    wb.plat.call([&] {
        expect_lib_rows(*wb.sys, {lib_row(1, "R1", "DIP8"), lib_row(2, "DIP14A", "DIP14")}, 2,
                        "the library entry");
    });
    wb.plat.chr('U');              // the picker, on slot 0
    wb.plat.special(keycode::F3);  // DIP again: slot 3
    wb.plat.special(keycode::F3);  // slot 10
    wb.plat.call([&] {
        std::vector<std::string> rows;
        // Slots count from 0 and rows from 1, so slot 10 is on row 11 of the page that starts at
        // slot 0.
        for (int s = 0; s < 16; ++s) {
            rows.push_back(pick_row(s, s == 3 ? "DIP8" : s == 10 ? "DIP14" : ""));
        }
        expect_pick_rows(*wb.sys, rows, 11, "the picker on slot 10");
        expect_preview(*wb.sys, 10, "the picker on slot 10");
    });
    // The first ESC leaves the picker without choosing a unit, so the library stays unchanged; the
    // second ends the editor.
    wb.plat.esc().esc();
    EXPECT_EQ(wb.run(), Changed::no);
    EXPECT_TRUE(wb.plat.script_done());
    EXPECT_EQ(folder_files(wb.folder.path()), files);
}

}  // namespace
}  // namespace korv::libtest
