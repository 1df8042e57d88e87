// Undo and redo in both editors, on the whole program: every command taken back gives the
// data as they were, made again gives them as the command left them; the cursor goes to
// what changed, the title says what was done, and data back as loaded are not asked about.
#include <gtest/gtest.h>

#include <functional>

#include "support/test_support.h"

namespace korv {
namespace {

using test::TempDir;
using Script = std::function<void(ScriptedPlatform&)>;

// The bytes of the three files the editors change, as a save would write them.
struct Data {
    std::string lib, nam, unt;
    bool operator==(const Data&) const = default;
};
Data data_of(const System& sys) {
    return {sys.library.lib_file_bytes(), sys.units.uname_file_bytes(),
            sys.units.unit_file_bytes()};
}

struct ProgramRun {
    TempDir dir;
    ScriptedPlatform p;
    std::unique_ptr<System> sys;
    ProgramRun() {
        test::write_data_set(dir, 3, 3);
        dir.write("err/list.err", "X ERROR PARTS : R1 ERROR PARTS : R2 ERROR PARTS : R3\r\n");
        sys = std::make_unique<System>(p);
        p.set_idle_limit(20);
    }
    void run() {
        try {
            EXPECT_EQ(run_program(*sys), 0);
        } catch (const ScriptExhausted&) {
            ADD_FAILURE() << "the program was still waiting for input when the script ended";
        }
        EXPECT_TRUE(p.script_done());
    }
};

struct CommandCase {
    const char* what;
    bool library;        // in the library editor, else the unit editor
    Script command;      // with the editor open, its cursor on its first row
    const char* undone;  // the notice after Ctrl+Z
};

const CommandCase kCommands[] = {
    {"library DELETE", true, [](ScriptedPlatform& p) { p.chr('d').chr('Y'); },
     "undone: DELETE PART0"},
    {"library INSERT", true, [](ScriptedPlatform& p) { p.chr('i').text("NEWP").enter().enter(); },
     "undone: INSERT NEWP"},
    {"library APPEND", true, [](ScriptedPlatform& p) { p.chr('a').text("NEWP").enter().enter(); },
     "undone: APPEND NEWP"},
    {"library RENAME", true, [](ScriptedPlatform& p) { p.chr('R').text("NEWP").enter(); },
     "undone: RENAME PART0 TO NEWP"},
    {"library SELECT UNIT", true, [](ScriptedPlatform& p) { p.chr('u').down().down().enter(); },
     "undone: SELECT UNIT PART0"},
    {"library ERROR ADD, three names in one step", true,
     [](ScriptedPlatform& p) { p.chr('e').enter(); }, "undone: ERROR ADD (3 NAMES)"},
    {"unit SETUP and its pin editor", false,
     [](ScriptedPlatform& p) {
         p.down().down().down();  // slot 3, empty
         p.chr('s').text("NEWU").enter().text("4").enter();
         p.enter().right().enter().esc();  // pin 1 moved one to the right
     },
     "undone: SETUP NEWU"},
    {"unit EDIT, one run of the pin editor", false,
     [](ScriptedPlatform& p) { p.chr('e').enter().right().enter().down().down().esc(); },
     "undone: EDIT U0"},
    {"unit DELETE", false, [](ScriptedPlatform& p) { p.chr('d').enter().chr('Y'); },
     "undone: DELETE U0"},
    {"unit RENAME", false, [](ScriptedPlatform& p) { p.chr('r').text("NEWU").enter(); },
     "undone: RENAME U0 TO NEWU"},
};

TEST(Undo, EveryCommandOfBothEditorsIsTakenBackAndMadeAgain) {
    for (const CommandCase& c : kCommands) {
        SCOPED_TRACE(c.what);
        ProgramRun r;
        Data loaded, changed, undone, redone, undone_again;
        TitleDetail title_changed, title_undone;
        r.p.call([&] { loaded = data_of(*r.sys); });
        if (!c.library) r.p.down();
        r.p.enter();  // into the editor
        c.command(r.p);
        r.p.call([&] {
            changed = data_of(*r.sys);
            title_changed = r.p.title_detail();
        });
        r.p.undo();
        r.p.call([&] {
            undone = data_of(*r.sys);
            title_undone = r.p.title_detail();
            EXPECT_EQ(r.p.last_notice(), c.undone);
        });
        r.p.redo();
        r.p.call([&] { redone = data_of(*r.sys); });
        r.p.undo();
        r.p.call([&] { undone_again = data_of(*r.sys); });
        // Everything taken back: the editor and the main menu are left without a question.
        r.p.esc().esc();
        r.run();
        EXPECT_NE(changed, loaded);
        EXPECT_EQ(undone, loaded);
        EXPECT_EQ(redone, changed);
        EXPECT_EQ(undone_again, loaded);
        EXPECT_TRUE(title_changed.modified);
        EXPECT_FALSE(title_undone.modified);
        EXPECT_EQ(r.sys->main_menu.yes_answers, 0);
    }
}

TEST(Undo, ReachesAcrossVisitsAndANewChangeDropsTheRedo) {
    ProgramRun r;
    Data loaded, after_first;
    r.p.call([&] { loaded = data_of(*r.sys); });
    r.p.enter().chr('d').chr('Y').esc();  // PART0 deleted, back in the main menu
    r.p.call([&] { after_first = data_of(*r.sys); });
    r.p.down().enter().chr('r').text("NEWU").enter().esc();  // a unit renamed
    r.p.up().enter();                                        // the library editor again
    r.p.undo();                                              // the deletion of the first visit
    r.p.call([&] {
        EXPECT_EQ(r.sys->library.lib_file_bytes(), loaded.lib);
        EXPECT_EQ(r.p.last_notice(), "undone: DELETE PART0");
    });
    r.p.chr('R').text("OTHER").enter();  // a new change: the redo is gone
    r.p.redo();
    r.p.call([&] { EXPECT_EQ(r.p.last_notice(), "nothing to redo"); });
    r.p.undo().undo();  // the rename, then nothing more in this history
    r.p.call([&] {
        EXPECT_EQ(r.sys->library.lib_file_bytes(), loaded.lib);
        EXPECT_EQ(r.p.last_notice(), "nothing to undo");
    });
    // The unit rename is still unsaved: only its question comes.
    r.p.esc().esc().chr('N');
    r.run();
    EXPECT_EQ(r.dir.read("tezo.lib"), loaded.lib);
}

// The pin editor on U2, pins (0, 0), (1, 0), (0, 1): pin 1 to (2, 0), then pin 2 to (1, 2).
void two_pin_moves(ScriptedPlatform& p) {
    p.down().down().chr('e');  // slot 2
    p.enter().right().right().enter();
    p.left().enter().down().down().enter();
}

TEST(Undo, PinMovesAreTakenBackInsideThePinEditorAndItsRunIsOneStepOfTheList) {
    // Every move taken back in the editor: the unit as loaded, no question at the end.
    {
        ProgramRun r;
        Data loaded, after_run;
        r.p.call([&] { loaded = data_of(*r.sys); });
        r.p.down().enter();
        two_pin_moves(r.p);
        r.p.undo().call([&] { EXPECT_EQ(r.p.last_notice(), "undone: MOVE P002"); });
        r.p.redo().call([&] { EXPECT_EQ(r.p.last_notice(), "redone: MOVE P002"); });
        r.p.undo().undo().call([&] { EXPECT_EQ(r.p.last_notice(), "undone: MOVE P001"); });
        r.p.undo().call([&] { EXPECT_EQ(r.p.last_notice(), "nothing to undo"); });
        r.p.esc().call([&] {
            after_run = data_of(*r.sys);
            EXPECT_FALSE(r.p.title_detail().modified);
        });
        r.p.esc().esc();  // no exit question
        r.run();
        EXPECT_EQ(after_run, loaded);
        EXPECT_EQ(r.dir.read("tezo.unt"), loaded.unt);
    }
    // One of two moves taken back: the unit saved as after the other alone; in the list the
    // run is one step.
    Data loaded, one_move, after_undo, after_redo;
    std::string saved_with_keys;
    {
        ProgramRun r;
        r.p.call([&] { loaded = data_of(*r.sys); });
        r.p.down().enter();
        two_pin_moves(r.p);
        r.p.undo().esc();
        r.p.undo().call([&] {
            after_undo = data_of(*r.sys);
            EXPECT_EQ(r.p.last_notice(), "undone: EDIT U2");
        });
        r.p.redo().call([&] { after_redo = data_of(*r.sys); });
        r.p.esc().esc().chr('Y');
        r.run();
        saved_with_keys = r.dir.read("tezo.unt");
    }
    {
        ProgramRun r;
        r.p.down().enter();
        r.p.down().down().chr('e').enter().right().right().enter().esc();
        r.p.call([&] { one_move = data_of(*r.sys); });
        r.p.esc().esc().chr('Y');
        r.run();
        EXPECT_EQ(saved_with_keys, r.dir.read("tezo.unt"));
    }
    EXPECT_NE(one_move, loaded);
    EXPECT_EQ(after_undo, loaded);
    EXPECT_EQ(after_redo, one_move);
}

}  // namespace
}  // namespace korv
