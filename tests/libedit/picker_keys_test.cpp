// The unit picker's new keys: Home and End, ROLL UP and ROLL DOWN by pages of 16 slots as
// in the unit list, FIND and the wheel; seen as the picker's rows, its bar and the preview,
// and the slot finally chosen. The files stay as they were.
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

// Maps the path of each regular file below dir to its bytes. Comparing two such maps finds files
// that were added, removed, renamed or changed; a new empty directory goes unnoticed.
std::map<std::string, std::string> folder_files(const std::filesystem::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        // Binary mode keeps line ends as they are on disk, so a change from CR LF to LF counts as
        // a difference.
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream bytes;
        // An empty file sets the fail bit of bytes, as nothing is inserted; str() still gives the
        // empty string, which is the right content.
        bytes << in.rdbuf();
        files[std::filesystem::relative(e.path(), dir).string()] = bytes.str();
    }
    return files;
}

// The picker's 16 rows from slot FIRST; NAME_OF(s) is the name of slot s ("" empty).
std::vector<std::string> picker_page(int first, const std::function<std::string(int)>& name_of) {
    std::vector<std::string> rows;
    // Always 16 rows, empty slots included. With 1,000 slots, first can be 984 at most.
    for (int s = first; s < first + 16; ++s) rows.push_back(pick_row(s, name_of(s)));
    return rows;
}

// code is captured by value, because the lambda returned is called after key() has ended.
auto key = [](uint8_t code) { return [code](ScriptedPlatform& p) { p.special(code); }; };

TEST(LibEditPickerKeys, HomeEndAndPagesOnAFullStore) {
    // Every one of the 1,000 slots in use.
    Workbench wb(1, 1000);
    // Read after the Workbench has set up its files and before the script plays, so a later
    // difference comes from the editor.
    const auto files = folder_files(wb.folder.path());
    auto full = [](int s) { return "U" + std::to_string(s); };
    struct Step {
        const char* what;
        Script keys;
        int first, bar_row;  // slot in row 1, row of the bar
    };
    // Each step starts where the one before stopped. A page is 16 slots: ROLL UP ends on row 16 of
    // the next page whatever row the bar was on, so slot 19 in row 4 leads to slot 47, and ROLL
    // DOWN ends on row 1. The last page starts at 999 - 15 = 984. End is sent as keycode::HELP.
    const std::vector<Step> steps = {
        {"End: slot 999", key(keycode::HELP), 984, 16},
        {"ROLL UP on slot 999 does nothing", key(keycode::ROLL_UP), 984, 16},
        {"ROLL DOWN: a page back", key(keycode::ROLL_DOWN), 968, 1},
        {"Home: slot 0", key(keycode::HOME), 0, 1},
        {"ROLL DOWN on slot 0 does nothing", key(keycode::ROLL_DOWN), 0, 1},
        {"ROLL UP: slot 31", key(keycode::ROLL_UP), 16, 16},
        {"ROLL UP: slot 47", key(keycode::ROLL_UP), 32, 16},
        {"ROLL DOWN: slot 16", key(keycode::ROLL_DOWN), 16, 1},
        {"cursor down three", [](ScriptedPlatform& p) { p.down().down().down(); }, 16, 4},
        {"ROLL UP from row 4: the last row of the next page", key(keycode::ROLL_UP), 32, 16},
        {"End, then ROLL DOWN twice",
         [](ScriptedPlatform& p) {
             p.special(keycode::HELP).special(keycode::ROLL_DOWN).special(keycode::ROLL_DOWN);
         },
         952, 1},
        // T and L are command letters of the lists, not keys of the picker.
        {"T and t do not jump to the top", [](ScriptedPlatform& p) { p.chr('T').chr('t'); }, 952,
         1},
        {"L and l do not jump to the last slot", [](ScriptedPlatform& p) { p.chr('L').chr('l'); },
         952, 1},
    };
    wb.plat.chr('U');
    for (const Step& s : steps) {
        s.keys(wb.plat);
        wb.plat.call([&] {
            expect_pick_rows(*wb.sys, picker_page(s.first, full), s.bar_row, s.what);
            // Slots count from 0 and rows from 1, so slot 999 is 984 + 16 - 1. Each slot is in use
            // here, so the slot is also the preview expected.
            expect_preview(*wb.sys, s.first + s.bar_row - 1, s.what);
        });
    }
    wb.plat.enter();  // slot 952 for the entry
    wb.plat.esc();
    EXPECT_EQ(wb.run(), Changed::yes);
    EXPECT_TRUE(wb.plat.script_done());
    EXPECT_EQ(wb.units(), std::vector<int>{952});
    // The entry has its new unit and the run reports a change, but so far in memory only.
    EXPECT_EQ(folder_files(wb.folder.path()), files) << "nothing is written before a save";
}

TEST(LibEditPickerKeys, FindByNameOrSlotNumber) {
    auto names = [](int s) -> std::string {
        // One function both fills the store and gives the rows expected, so the two cannot drift
        // apart. Slot 20 is left to the default, as it has to look empty.
        switch (s) {
            case 3:
                return "DIP8";
            case 10:
                return "DIP14";
            case 500:
                return "SOT23";
            case 998:
                return "dip16";
            default:
                return "";
        }
    };
    struct Case {
        const char* what;
        Script keys;
        bool found;
        int first, bar_row;
    };
    // Sends F, the text and Enter. The lambda holds the pointer alone, which is enough for the
    // string literals passed here.
    auto find = [](const char* text) {
        return [text](ScriptedPlatform& p) { p.chr('F').text(text).enter(); };
    };
    auto f3 = [](ScriptedPlatform& p) { p.special(keycode::F3); };
    // A hit on the current page moves just the bar: slot 3 is row 4, slot 10 is row 11. A hit
    // elsewhere goes to row 1, as slot 500 does, unless the page would run past slot 999: slot 998
    // stays on the page from 984, in row 15. Upper and lower case match, F3 goes on from the last
    // hit and wraps round, and a number finds a slot even if it is empty.
    const Case cases[] = {
        {"a part of a name", find("DIP"), true, 0, 4},
        {"F3: the next",
         [&](ScriptedPlatform& p) {
             find("DIP")(p);
             f3(p);
         },
         true, 0, 11},
        {"F3 twice: a lower-case name off the page",
         [&](ScriptedPlatform& p) {
             find("DIP")(p);
             f3(p);
             f3(p);
         },
         true, 984, 15},
        {"F3 three times wraps round",
         [&](ScriptedPlatform& p) {
             find("DIP")(p);
             f3(p);
             f3(p);
             f3(p);
         },
         true, 3, 1},
        {"the whole name", find("SOT23"), true, 500, 1},
        {"a slot number", find("500"), true, 500, 1},
        {"an empty slot by its number", find("7"), true, 0, 8},
        {"slot 999", find("999"), true, 984, 16},
        {"slot 1000 does not exist", find("1000"), false, 0, 1},
        {"no name holds it", find("QFP"), false, 0, 1},
        {"an empty slot's old name is no name",
         [](ScriptedPlatform& p) { p.chr('F').text("GONE").enter(); }, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Workbench wb(1, 0);
        for (int s : {3, 10, 500, 998}) wb.add_unit(s, names(s));
        wb.add_unit(20, "GONE");
        wb.remove_unit(20);  // the slot keeps the name text, but is empty
        const auto files = folder_files(wb.folder.path());
        wb.plat.chr('U');
        c.keys(wb.plat);
        if (!c.found) {
            // The message has to be checked and closed first, as it would cover the rows compared
            // next. A failed search leaves the bar on slot 0.
            wb.plat.call([&] { expect_message(*wb.sys, "NOT FOUND...  ENTER ANYKEY"); });
            wb.plat.enter();  // closes the message, not the picker
        }
        wb.plat.call([&] {
            EXPECT_EQ(wb.sys->planes.saves_pushed, 0) << "no frame left up";
            expect_pick_rows(*wb.sys, picker_page(c.first, names), c.bar_row, c.what);
            const int slot = c.first + c.bar_row - 1;
            // An empty slot shows no preview. This covers slot 7, found by its number, and slot 0
            // after a failed search.
            expect_preview(*wb.sys, names(slot).empty() ? -1 : slot, c.what);
        });
        // The first ESC closes the picker without a choice, the second leaves the list.
        wb.plat.esc().esc();
        EXPECT_EQ(wb.run(), Changed::no);
        EXPECT_TRUE(wb.plat.script_done());
        EXPECT_EQ(folder_files(wb.folder.path()), files);
    }
}

TEST(LibEditPickerKeys, TheWheelMovesTheCursorOneSlotPerNotch) {
    Workbench wb(1, 1000);
    const auto files = folder_files(wb.folder.path());
    auto full = [](int s) { return "U" + std::to_string(s); };
    struct Step {
        const char* what;
        int notches;
        int first, bar_row;
    };
    // Positive notches go down. Starting on slot 0 the steps lead to slots 2, 1, 0 and 20. The
    // wheel scrolls no further than needed, so slot 20 ends in row 16 with 20 - 15 = 5 in row 1,
    // where FIND would put an off-page slot in row 1.
    const std::vector<Step> steps = {
        {"two notches down", 2, 0, 3},
        {"one up", -1, 0, 2},
        {"up past slot 0 stops there", -5, 0, 1},
        {"twenty down scrolls by one slot a notch", 20, 5, 16},
    };
    wb.plat.chr('U');
    for (const Step& s : steps) {
        wb.plat.wheel(s.notches);
        wb.plat.call([&] {
            expect_pick_rows(*wb.sys, picker_page(s.first, full), s.bar_row, s.what);
            expect_preview(*wb.sys, s.first + s.bar_row - 1, s.what);
        });
    }
    // Takes the slot the wheel has reached, 20, which shows that the wheel moved the cursor and
    // not just the page.
    wb.plat.enter();
    wb.plat.esc();
    EXPECT_EQ(wb.run(), Changed::yes);
    EXPECT_EQ(wb.units(), std::vector<int>{20});
    EXPECT_EQ(folder_files(wb.folder.path()), files);
}

}  // namespace
}  // namespace korv::libtest
