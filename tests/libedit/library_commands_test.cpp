// INSERT, APPEND, DELETE and RENAME of the library editor, with the name tests and the
// library limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "libedit/libedit_fixture.h"

namespace korv::libtest {
namespace {

// Entry i is bound to unit i % units, so part_lines(5, 3) puts PART0 to PART4 on slots 0, 1, 2, 0,
// 1. With units at 0 or below every line carries -1, which stands for no unit. The tests take the
// list that matches their Workbench, repeat the edit on it with plain vector calls and compare the
// result with the saved library.
std::vector<std::string> part_lines(int count, int units) {
    std::vector<std::string> v;
    for (int i = 0; i < count; ++i) {
        v.push_back(lib_line(28, units > 0 ? i % units : -1, "PART" + std::to_string(i)));
    }
    return v;
}

// Spelling and order have to agree with part_lines(). Tests in which nothing may change compare
// this list with wb.names().
std::vector<std::string> part_names(int count) {
    std::vector<std::string> v;
    for (int i = 0; i < count; ++i) v.push_back("PART" + std::to_string(i));
    return v;
}

// Rows 1 .. count of a library of PART0, PART1, ... bound to U(i % units).
std::vector<std::string> page_rows(int count, int units) {
    std::vector<std::string> rows;
    // units has to be at least 1 here, as i % units is taken without a test for 0. Rows count from
    // 1 and part names from 0: page_rows(3, 3) ends with row 3, PART2, U2.
    for (int i = 0; i < count; ++i) {
        rows.push_back(lib_row(i + 1, "PART" + std::to_string(i), "U" + std::to_string(i % units)));
    }
    return rows;
}

// The name prompt (entry 39) shows its prompt text, centred, 18 pixels above the middle.
void expect_name_prompt(const System& sys) {
    // The trailing blank counts in the centring: 21 characters of 8 pixels make 168, half of the
    // remaining 282 is 141, and the text starts at x 291.
    const std::string prompt = "ENTER LIBRARY NAME : ";
    expect_text(sys, 150 + (450 - 8 * static_cast<int>(prompt.size())) / 2, 164, prompt, 15, 0,
                "name prompt");
}

TEST(LibEditInsert, OnAnEmptyLibraryMakesEntryFifty) {
    Workbench wb(0, 3);
    // Calls on wb.plat queue up a script that plays during wb.run() below. A check inside call()
    // therefore sees the screen as it is at that point of the script, and whatever it captures by
    // reference has to live until run() returns.
    wb.plat.chr('I');
    wb.plat.call([&] { expect_name_prompt(*wb.sys); });
    wb.plat.text("new1").enter();  // typed in lower case, kept in upper case
    wb.plat.call([&] {             // the picker is up, on slot 0
        // The picker lists empty slots too: three named rows out of sixteen, with the bar on row
        // 1.
        expect_pick_rows(*wb.sys,
                         {pick_row(0, "U0"), pick_row(1, "U1"), pick_row(2, "U2"), pick_row(3, ""),
                          pick_row(4, ""), pick_row(5, ""), pick_row(6, ""), pick_row(7, ""),
                          pick_row(8, ""), pick_row(9, ""), pick_row(10, ""), pick_row(11, ""),
                          pick_row(12, ""), pick_row(13, ""), pick_row(14, ""), pick_row(15, "")},
                         1, "picker");
        // Nine characters take 72 pixels, which leaves 90 of the 162; half of that puts the title
        // at x 183.
        expect_text(*wb.sys, 138 + (162 - 8 * 9) / 2, 41, "UNIT MENU", 15, 9, "picker title");
        expect_preview(*wb.sys, 0, "picker on slot 0");
    });
    // One step down from slot 0 chooses slot 1, which has to come back in three places: U1 in the
    // row, the preview, and the 1 in the saved line.
    wb.plat.down().enter();
    wb.plat.call([&] {
        expect_lib_rows(*wb.sys, {lib_row(1, "NEW1", "U1")}, 1, "after INSERT");
        expect_preview(*wb.sys, 1, "after INSERT");
        expect_library_count(*wb.sys, 1);
    });
    // This ESC is taken by the list, not by the picker, which Enter has closed; leaving the list
    // lets run() return.
    wb.plat.esc();
    EXPECT_EQ(wb.run(), Changed::yes);
    // Guards the checks inside call(): if the editor left too early, they would not run and could
    // not fail.
    EXPECT_TRUE(wb.plat.script_done());
    EXPECT_EQ(wb.saved_library(), lib_file({lib_line(28, 1, "NEW1")}));
}

TEST(LibEditInsert, InTheMiddlePutsTheNewEntryUnderTheCursor) {
    Workbench wb(5, 3);
    wb.plat.down().down();                         // the entry shown as 3
    wb.plat.chr('i').text("MID").enter().enter();  // picker: slot 0
    wb.plat.call([&] {
        // The new entry takes the place of the one under the cursor. PART2 and all entries after
        // it move down by one, while the bar stays on row 3.
        expect_lib_rows(
            *wb.sys,
            {lib_row(1, "PART0", "U0"), lib_row(2, "PART1", "U1"), lib_row(3, "MID", "U0"),
             lib_row(4, "PART2", "U2"), lib_row(5, "PART3", "U0"), lib_row(6, "PART4", "U1")},
            3, "after INSERT");
        expect_preview(*wb.sys, 0, "after INSERT");
        expect_library_count(*wb.sys, 6);
    });
    // The cursor is still on MID, so MID2 goes in ahead of it. The INS key has to do the same as
    // the letter I.
    wb.plat.special(keycode::INS).text("MID2").enter().down().down().enter();  // slot 2
    wb.plat.esc();
    EXPECT_EQ(wb.run(), Changed::yes);
    std::vector<std::string> lines = part_lines(5, 3);
    // Both insertions use index 2, in the order of the commands. The second pushes the first down,
    // which gives PART0, PART1, MID2, MID, PART2.
    lines.insert(lines.begin() + 2, lib_line(28, 0, "MID"));
    lines.insert(lines.begin() + 2, lib_line(28, 2, "MID2"));
    EXPECT_EQ(wb.saved_library(), lib_file(lines));
}

TEST(LibEditInsert, LeavingThePickerAddsNothing) {
    Workbench wb(2, 3);
    // The name is acceptable and the picker is already open, so ESC has to drop a finished name as
    // well. It closes the picker only; the list needs an ESC of its own further down.
    wb.plat.chr('I').text("NOPE").enter().esc();
    wb.plat.call([&] {
        expect_lib_rows(*wb.sys, {lib_row(1, "PART0", "U0"), lib_row(2, "PART1", "U1")}, 1);
        expect_preview(*wb.sys, 0);
    });
    wb.plat.esc();
    EXPECT_EQ(wb.run(), Changed::no);
    EXPECT_EQ(wb.names(), part_names(2));
}

TEST(LibEditAppend, CursorGoesToTheNewLastEntry) {
    struct Case {
        int entries;
        int first_shown;  // in row 1 afterwards
        int bar_row;
    };
    // The list shows 16 rows. With 15 entries the new one is the 16th and just fits without
    // scrolling; with 16 it is the 17th, so row 1 has to show 17 - 15 = 2. From 20 entries the
    // same sum gives 21 - 15 = 6.
    const std::vector<Case> cases = {{10, 1, 11}, {15, 1, 16}, {16, 2, 16}, {20, 6, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.entries) + " entries");
        Workbench wb(c.entries, 4);
        // The cursor is still on the first entry: unlike INSERT, APPEND pays no regard to where it
        // stands.
        wb.plat.chr('A').text("TAIL").enter().down().down().down().enter();  // slot 3
        wb.plat.call([&] {
            std::vector<std::string> rows;
            // The new entry is the last one and holds the bar, so bar_row is also the number of
            // filled rows. For 20 entries the loop runs from 6 to 21, and at 21 the index i is 20,
            // which is no longer a PART but TAIL.
            for (int shown = c.first_shown; shown < c.first_shown + c.bar_row; ++shown) {
                int i = shown - 1;
                rows.push_back(i < c.entries ? lib_row(shown, "PART" + std::to_string(i),
                                                       "U" + std::to_string(i % 4))
                                             : lib_row(shown, "TAIL", "U3"));
            }
            expect_lib_rows(*wb.sys, rows, c.bar_row, "after APPEND");
            expect_preview(*wb.sys, 3, "after APPEND");
            expect_library_count(*wb.sys, c.entries + 1);
        });
        wb.plat.esc();
        EXPECT_EQ(wb.run(), Changed::yes);
        EXPECT_TRUE(wb.plat.script_done());
        std::vector<std::string> lines = part_lines(c.entries, 4);
        lines.push_back(lib_line(28, 3, "TAIL"));
        EXPECT_EQ(wb.saved_library(), lib_file(lines));
    }
}

TEST(LibEditDelete, OfTheLastRemainingEntryLeavesAnEmptyList) {
    Workbench wb(1, 3);
    wb.plat.chr('D');
    wb.plat.call([&] {  // the question, text at 100 pixels into frame 33
        expect_text(*wb.sys, 250, 169, "DELETE LIBRARY OK? [Y] or [N]", 15, 0, "question");
    });
    wb.plat.chr('y');
    wb.plat.call([&] {
        // With no entries left there is neither a bar (row 0) nor a preview (slot -1).
        expect_lib_rows(*wb.sys, {}, 0, "after DELETE");
        expect_preview(*wb.sys, -1, "after DELETE");
        expect_library_count(*wb.sys, 0);
    });
    wb.plat.esc();
    EXPECT_EQ(wb.run(), Changed::yes);
    EXPECT_EQ(wb.saved_library(), lib_file({}));
}

TEST(LibEditDelete, OfRowOneWithAnOffsetScrollsBackByOne) {
    Workbench wb(30, 7);
    // K is the number of entries scrolled off the top. Twenty steps down reach the entry shown as
    // 21; fifteen steps up then move the bar alone and leave K at 5.
    for (int i = 0; i < 20; ++i) wb.plat.down();  // row 16, K = 5
    for (int i = 0; i < 15; ++i) wb.plat.up();    // row 1, K = 5: the entry shown as 6
    wb.plat.special(keycode::DEL).chr('Y');
    wb.plat.call([&] {
        // K = 4: row 1 is the entry before the deleted one (shown as 5, PART4).
        std::vector<std::string> rows{lib_row(5, "PART4", "U4")};
        // PART5 is gone, so from here on the shown number equals the part number: the entry shown
        // as 6 is PART6. Together with PART4 these 15 rows fill the page.
        for (int shown = 6; shown <= 20; ++shown) {
            rows.push_back(
                lib_row(shown, "PART" + std::to_string(shown), "U" + std::to_string(shown % 7)));
        }
        expect_lib_rows(*wb.sys, rows, 1, "after DELETE");
        expect_preview(*wb.sys, 4, "after DELETE");
    });
    wb.plat.esc();
    EXPECT_EQ(wb.run(), Changed::yes);
    std::vector<std::string> lines = part_lines(30, 7);
    // Index 5 is PART5, the entry shown as 6 when DEL was pressed.
    lines.erase(lines.begin() + 5);
    EXPECT_EQ(wb.saved_library(), lib_file(lines));
}

TEST(LibEditDelete, AnythingButYesKeepsTheEntry) {
    struct Case {
        const char* what;
        std::function<void(ScriptedPlatform&)> answer;
    };
    // Each answer has to be used up by the question. If ESC or the right button also reached the
    // list, the list would leave before the check that follows.
    const std::vector<Case> cases = {
        {"N", [](ScriptedPlatform& p) { p.chr('n'); }},
        {"ESC", [](ScriptedPlatform& p) { p.esc(); }},
        {"right button", [](ScriptedPlatform& p) { p.click(1); }},
        {"left button on N O", [](ScriptedPlatform& p) { p.click(0); }},  // starts there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Workbench wb(3, 3);
        // The cursor goes to the middle entry first, so the check also shows that the bar returns
        // to row 2 and the preview to slot 1, not to the top.
        wb.plat.down().chr('d');
        c.answer(wb.plat);
        wb.plat.call([&] {
            expect_lib_rows(
                *wb.sys,
                {lib_row(1, "PART0", "U0"), lib_row(2, "PART1", "U1"), lib_row(3, "PART2", "U2")},
                2, "after the answer");
            expect_preview(*wb.sys, 1, "after the answer");
        });
        wb.plat.esc();
        EXPECT_EQ(wb.run(), Changed::no);
        EXPECT_TRUE(wb.plat.script_done());
        EXPECT_EQ(wb.names(), part_names(3));
    }
}

TEST(LibEditRename, RefusedNamesShowTheirMessageAndChangeNothing) {
    struct Case {
        const char* typed;
        const char* message;
    };
    // Digits alone are refused as a number, leading zeros included. The last name has 18
    // characters and is compared after the cut to 15, where it equals the existing
    // LONGNAMEFIFTEEN.
    const std::vector<Case> cases = {
        {"123", "ERROR SYMBOL.. ENTER ANYKEY"},
        {"007", "ERROR SYMBOL.. ENTER ANYKEY"},
        {"PART1", "ERROR REDEFINITION NAME... ENTER ANYKEY"},  // its own name
        {"PART2", "ERROR REDEFINITION NAME... ENTER ANYKEY"},
        {"RSV7", "ERROR REDEFINITION NAME... ENTER ANYKEY"},  // a reserved word
        {"LONGNAMEFIFTEENXYZ", "ERROR REDEFINITION NAME... ENTER ANYKEY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The library starts empty and is then loaded from lines, because the cut-off case needs a
        // 15-character name that the PART entries do not offer.
        Workbench wb(0, 3);
        std::vector<std::string> lines = part_lines(3, 3);
        lines.push_back(lib_line(28, 0, "LONGNAMEFIFTEEN"));
        wb.load_library(lines);
        wb.plat.down().chr('R').text(c.typed).enter();
        wb.plat.call([&] { expect_message(*wb.sys, c.message); });
        wb.plat.chr(' ');  // any key closes the message
        wb.plat.call([&] {
            // A refused name leads back to the list, not to a second prompt: all names are as
            // before and the bar is still on row 2.
            expect_lib_rows(*wb.sys,
                            {lib_row(1, "PART0", "U0"), lib_row(2, "PART1", "U1"),
                             lib_row(3, "PART2", "U2"), lib_row(4, "LONGNAMEFIFTEEN", "U0")},
                            2, "after the message");
        });
        wb.plat.esc();
        EXPECT_EQ(wb.run(), Changed::no);
        EXPECT_TRUE(wb.plat.script_done());
        EXPECT_EQ(wb.saved_library(), lib_file(lines));
    }
}

TEST(LibEditRename, AcceptedNamesReplaceTheNameOnly) {
    struct Case {
        const char* typed;
        const char* stored;
    };
    // Lower case is stored as upper case, and the 19 letters of the last case are cut to the first
    // 15.
    const std::vector<Case> cases = {
        {"74ls00", "74LS00"},
        {"99999999999", "99999999999"},  // too large to be a number: a name
        {"ABCDEFGHIJKLMNOPQRS", "ABCDEFGHIJKLMNO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Workbench wb(3, 3);
        // Enter after the name ends the command. RENAME opens no picker, and the entry keeps slot
        // 1 in the row, the preview and the saved line.
        wb.plat.down().chr('R').text(c.typed).enter();
        wb.plat.call([&] {
            expect_lib_rows(
                *wb.sys,
                {lib_row(1, "PART0", "U0"), lib_row(2, c.stored, "U1"), lib_row(3, "PART2", "U2")},
                2, "after RENAME");
            expect_preview(*wb.sys, 1, "after RENAME");
        });
        wb.plat.esc();
        EXPECT_EQ(wb.run(), Changed::yes);
        EXPECT_EQ(wb.saved_library(), lib_file({lib_line(28, 0, "PART0"), lib_line(28, 1, c.stored),
                                                lib_line(28, 2, "PART2")}));
    }
}

TEST(LibEditRename, AnEntryWithoutAUnitIsNotRenamed) {
    Workbench wb(0, 3);
    wb.load_library({lib_line(28, -1, "IMPORTED")});
    // R has to be ignored here. A name prompt would cover the list and take the ESC below, and the
    // list would not leave on it.
    wb.plat.chr('R');
    wb.plat.call([&] { expect_lib_rows(*wb.sys, {lib_row(1, "IMPORTED")}, 1, "no prompt"); });
    wb.plat.esc();  // taken by the list: it leaves
    EXPECT_EQ(wb.run(), Changed::no);
    EXPECT_TRUE(wb.plat.script_done());
    EXPECT_EQ(wb.names(), std::vector<std::string>{"IMPORTED"});
}

TEST(LibEditInsert, RefusedNamesAskForNoUnit) {
    struct Case {
        const char* typed;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"4711", "ERROR SYMBOL.. ENTER ANYKEY"},
        {"RSV49", "ERROR REDEFINITION NAME... ENTER ANYKEY"},
        {"PART0", "ERROR REDEFINITION NAME... ENTER ANYKEY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Workbench wb(2, 3);
        // The name is tested before the picker opens, so a refused one costs a single message and
        // the next ESC belongs to the list.
        wb.plat.chr('A').text(c.typed).enter();
        wb.plat.call([&] { expect_message(*wb.sys, c.message); });
        wb.plat.chr(' ');
        wb.plat.esc();  // would cancel a picker; here it leaves the list
        EXPECT_EQ(wb.run(), Changed::no);
        EXPECT_TRUE(wb.plat.script_done());
        EXPECT_EQ(wb.names(), part_names(2));
    }
}

TEST(LibEditLimit, TheLastFreeEntryCanBeInsertedThenTheLibraryIsFull) {
    // next_entry() = 1997: one entry number (1997) is still free; the library is full at
    // next_entry() = 1998, the largest count line a loader takes.
    Workbench wb(1997 - 50, 3);
    // The second Enter takes slot 0. The cursor is on the first entry, so LAST goes in ahead of
    // PART0.
    wb.plat.chr('I').text("LAST").enter().enter();
    // The limit is tested before the name prompt: the message has to come straight after the
    // letter, with no name typed.
    wb.plat.chr('I');
    wb.plat.call([&] { expect_message(*wb.sys, "ERROR SYMBOL OVER..  ENTER ANYKEY"); });
    wb.plat.chr(' ');
    wb.plat.chr('A');
    wb.plat.call([&] { expect_message(*wb.sys, "ERROR SYMBOL OVER..  ENTER ANYKEY"); });
    wb.plat.chr(' ');
    wb.plat.esc();
    EXPECT_EQ(wb.run(), Changed::yes);
    EXPECT_TRUE(wb.plat.script_done());
    EXPECT_EQ(wb.sys->library.next_entry(), 1998);
    std::vector<std::string> names = wb.names();
    // 1,947 entries and the new one. ASSERT stops the test on a wrong size, as front() and back()
    // on an empty vector are undefined.
    ASSERT_EQ(names.size(), 1948u);
    EXPECT_EQ(names.front(), "LAST");
    EXPECT_EQ(names.back(), "PART1946");
}

TEST(LibEditLimit, UsedUpRecordStorageRefusesNewEntriesLikeAFullLibrary) {
    // Deleted entries keep their records until the next load: after a long run of edits
    // the storage can be used up while entry numbers are still free.
    struct Case {
        const char* what;
        std::function<void(ScriptedPlatform&)> command;
        Changed result;  // the import read a file: a change as far as the list knows
    };
    // All three commands need a new record. ERROR ADD takes its names from the list file written
    // below; Enter confirms the choice.
    const std::vector<Case> cases = {
        {"INSERT", [](ScriptedPlatform& p) { p.chr('I'); }, Changed::no},
        {"APPEND", [](ScriptedPlatform& p) { p.chr('A'); }, Changed::no},
        {"ERROR ADD", [](ScriptedPlatform& p) { p.chr('E').enter(); }, Changed::yes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Workbench wb(3, 3);
        // Two names are offered so that the import could fail twice; it has to give up after the
        // first message.
        wb.folder.write("err/list.err", "X ERROR PARTS : N1 ERROR PARTS : N2\r\n");
        Library& lib = wb.sys->library;
        // This leaves SYMREC_SIZE - 1 bytes free, one too few for a record. It moves just the fill
        // mark: the three entries and their numbers stay, so the entry limit cannot be what
        // refuses the command.
        lib.set_bytes_used(static_cast<uint16_t>(SYMBUFF_SIZE - SYMREC_SIZE + 1));
        // Taken after the fill mark is set and before the script plays, so a difference at the end
        // comes from the run itself.
        const auto before = lib.record_storage();
        c.command(wb.plat);
        wb.plat.call([&] { expect_message(*wb.sys, "ERROR SYMBOL OVER..  ENTER ANYKEY"); });
        wb.plat.chr(' ');
        wb.plat.call([&] { expect_lib_rows(*wb.sys, page_rows(3, 3), 1, "after the message"); });
        wb.plat.esc();  // a second message would take this key and the list would not leave
        EXPECT_EQ(wb.run(), c.result);
        EXPECT_TRUE(wb.plat.script_done());
        EXPECT_EQ(wb.names(), part_names(3));
        // Compared inside EXPECT_TRUE, because EXPECT_EQ would print both storages on a failure.
        EXPECT_TRUE(lib.record_storage() == before) << "the record storage was written";
    }
}

}  // namespace
}  // namespace korv::libtest
