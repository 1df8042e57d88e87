// The pop-up function menu of the list screens and the menu-table stack under it.
#include <functional>

#include "base/check.h"
#include "ui_fixture.h"

namespace korv {
namespace {

using test::pointer_of;
using test::PointerSetup;
using test::UiRig;
using test::UiTest;
using Script = std::function<void(ScriptedPlatform&)>;

// A list screen under the menu, with its own pointer set-up and menu table.
void list_below(UiRig& r) {
    r.paint_background();
    r.sys.planes.set_mode(GXOR);
    r.sys.placement.limit_pointer(0, 0, 300, 200);
    r.sys.pointer.move_to(77, 123);
    r.sys.pointer.show();
    r.sys.menus.make_current(r.sys.menus.WEMMENU);
}

// A script queues the input and want is what choose must return for it: the number of the choice
// counted from 0, or -1 when the menu is left without one.
struct Case {
    const char* name;
    Script script;
    int want;
};

// Runs a table of cases against one of the two menus. Besides the answer, it checks that choose
// gives back what it borrowed from the list: planes, pointer set-up, current menu table and write
// mode. The values list_below sets are unusual on purpose, so that a return to defaults would not
// pass for a restore.
void run_cases(const Case* begin, const Case* end, bool library) {
    for (const Case* c = begin; c != end; ++c) {
        SCOPED_TRACE(c->name);
        // A new rig for each case keeps queued input and pointer position from leaking into the
        // next one.
        auto r = std::make_unique<UiRig>();
        list_below(*r);
        // Both snapshots belong between list_below and choose. Taken earlier they would miss the
        // list's own set-up, taken later they would hold the menu's leftovers.
        test::Planes before = r->planes();
        PointerSetup pointer = pointer_of(r->p);
        // The whole script is queued before choose is called, because choose does not return until
        // some input ends the menu.
        c->script(r->p);
        // The arms of the conditional are both made MenuTable so that they have one common type.
        MenuTable table =
            library ? MenuTable(r->sys.menus.LIBMENU) : MenuTable(r->sys.menus.UNITMENU);
        EXPECT_EQ(r->sys.function_menu.choose(table), c->want);
        EXPECT_TRUE(r->planes() == before) << "the list reappears unchanged";
        EXPECT_TRUE(pointer_of(r->p) == pointer) << "the list's pointer set-up is back";
        // The addresses are compared, so a different table with equal contents would fail here.
        EXPECT_EQ(r->sys.menus.current().data(), r->sys.menus.WEMMENU.data());
        EXPECT_EQ(r->sys.menus.pushed, 0);
        EXPECT_EQ(r->sys.planes.write_mode, GXOR);
    }
}

// Seven choices numbered 0 to 6, with choice 0 highlighted at the start. The pointer starts at y =
// 17 and a choice takes 12 pixels: 36 down gives 53, which is choice 3. A move of 60 gives 77,
// choice 5, and 40 more would be 117, past the limit of 96, so the highlight wraps to choice 0.
TEST(FunctionMenuChoice, TheUnitListMenuAnswersLettersKeysAndThePointer) {
    const Case cases[] = {
        {"s", [](ScriptedPlatform& p) { p.chr('s'); }, 3},
        {"S", [](ScriptedPlatform& p) { p.chr('S'); }, 3},
        {"t", [](ScriptedPlatform& p) { p.chr('t'); }, 0},
        {"L", [](ScriptedPlatform& p) { p.chr('L'); }, 1},
        {"e", [](ScriptedPlatform& p) { p.chr('e'); }, 2},
        {"d", [](ScriptedPlatform& p) { p.chr('d'); }, 4},
        {"R", [](ScriptedPlatform& p) { p.chr('R'); }, 5},
        {"RETURN at once", [](ScriptedPlatform& p) { p.enter(); }, 0},
        {"up wraps to EXIT", [](ScriptedPlatform& p) { p.up().enter(); }, 6},
        {"down twice", [](ScriptedPlatform& p) { p.down().down().enter(); }, 2},
        {"down seven times wraps to the first",
         [](ScriptedPlatform& p) {
             // With seven choices the seventh step leads from choice 6 back to choice 0.
             for (int i = 0; i < 7; ++i) p.down();
             p.enter();
         },
         0},
        {"ESC", [](ScriptedPlatform& p) { p.down().esc(); }, -1},
        {"right click", [](ScriptedPlatform& p) { p.down().click(1); }, -1},
        {"key code 1Bh", [](ScriptedPlatform& p) { p.special(keycode::ESC_NOCHAR); }, -1},
        {"unknown letter and cursor left change nothing",
         [](ScriptedPlatform& p) { p.chr('z').chr('q').left().right().enter(); }, 0},
        {"12 pixels down is one choice", [](ScriptedPlatform& p) { p.move(0, 12).enter(); }, 1},
        {"36 pixels down, left click", [](ScriptedPlatform& p) { p.move(0, 36).click(0); }, 3},
        {"past the top wraps to the last", [](ScriptedPlatform& p) { p.move(0, -20).enter(); }, 6},
        {"past the bottom wraps to the first",
         [](ScriptedPlatform& p) { p.move(0, 60).move(0, 40).enter(); }, 0},
    };
    run_cases(std::begin(cases), std::end(cases), false);
}

// Nine choices, 0 to 8. A letter that is no key leaves the menu open, so the script for r needs
// the ESC after it to make choose return, and -1 is the answer to the ESC.
TEST(FunctionMenuChoice, TheLibraryListMenuTakesUpperCaseROnlyForRename) {
    const Case cases[] = {
        {"R", [](ScriptedPlatform& p) { p.chr('R'); }, 6},
        {"r is no key", [](ScriptedPlatform& p) { p.chr('r').esc(); }, -1},
        {"i", [](ScriptedPlatform& p) { p.chr('i'); }, 2},
        {"a", [](ScriptedPlatform& p) { p.chr('a'); }, 4},
        {"E", [](ScriptedPlatform& p) { p.chr('E'); }, 5},
        {"u", [](ScriptedPlatform& p) { p.chr('u'); }, 7},
        {"up is EXIT", [](ScriptedPlatform& p) { p.up().enter(); }, 8},
    };
    run_cases(std::begin(cases), std::end(cases), true);
}

TEST_F(UiTest, FunctionMenuHighlightsTheChoiceUnderTheBarAndPutsThePointerOnTheWrappedRow) {
    paint_background();
    // The checks in call run while the menu is open: they are queued here like input and reached
    // inside choose at the end of the test.
    p.call([&] {
        EXPECT_EQ(px(150, 72), GBLACK) << "frame 148 filled black";
        EXPECT_EQ(px(151, 73), GLBLUE) << "with light blue outlines";
        expect_text("== FUNCTION ==", 169, 81, GWHITE, GLBLUE);
        EXPECT_EQ(px(158, 100), GLMAGENTA) << "choice 1 highlighted";
        expect_text("JUMP TOP    #T", 169, 101, GWHITE, GLMAGENTA);
        EXPECT_EQ(px(158, 120), GBLUE) << "choice 2 in its enabled colour";
        // Pointer rows are 12 pixels high: 17 lies in row 1 (17 div 12 = 1), and 96 div 12 = 8 is
        // one past row 7, which leaves room to push the pointer over the bottom edge. The plates
        // on the screen have their own spacing of 20.
        EXPECT_EQ(p.mouse.y(), 17);
        EXPECT_EQ(p.mouse.max_y(), 96);
        EXPECT_FALSE(p.mouse.visible());
    });
    // After the wrap the pointer must follow the highlight to 17 + 6 * 12 = 89. Left at the top
    // edge, it would no longer agree with the highlighted row. EXIT's plate is at 100 + 6 * 20 =
    // 220.
    p.move(0, -20).call([&] {
        EXPECT_EQ(px(158, 100), GBLUE);
        EXPECT_EQ(px(158, 220), GLMAGENTA) << "EXIT highlighted";
        EXPECT_EQ(p.mouse.y(), 89) << "pointer on row 7";
    });
    p.esc();
    EXPECT_EQ(sys.function_menu.choose(sys.menus.UNITMENU), -1);
}

TEST_F(UiTest, ADisabledChoiceIsGreyedIsNotChosenByReturnButItsLetterStillWorks) {
    // A reference, so that the change below is made in the table that choose is given.
    auto& t = sys.menus.UNITMENU;
    // Table index and answer differ by one: entry 3 is the choice that choose reports as 2.
    t[3].EN = 0;  // "EDIT        #E"
    p.down().down().call([&] { EXPECT_EQ(px(158, 140), GLGRAY) << "highlighted while disabled"; });
    // RETURN and the left click are both ignored on the disabled row, or choose would have ended
    // with 2 before reaching the cursor-up.
    p.enter().click(0).up().call([&] { EXPECT_EQ(px(158, 140), GGRAY) << "disabled colour CN"; });
    p.enter();
    EXPECT_EQ(sys.function_menu.choose(t), 1);

    // The same entry, still disabled, is now reached by its letter and is answered with 2.
    p.chr('e');
    EXPECT_EQ(sys.function_menu.choose(t), 2);
}

TEST_F(UiTest, DisppartplateFillsTheRowAndWritesTheNameEightPixelsIn) {
    struct Case {
        int c, fill;
    };
    for (Case k : {Case{-1, GGRAY}, Case{GLRED, GLRED}}) {
        SCOPED_TRACE(k.c);
        // Colour 5 is neither fill, so the two probes just outside the plate show any overrun.
        sys.planes.clear(5);
        sys.function_menu.draw_name_plate(101, k.c, "DIP14");  // row 8, 60, 188, 78
        EXPECT_EQ(px(8, 60), k.fill);
        EXPECT_EQ(px(188, 78), k.fill);
        EXPECT_EQ(px(15, 61), k.fill);
        expect_text("DIP14", 16, 61, GWHITE, k.fill);
        EXPECT_EQ(px(7, 60), 5);
        EXPECT_EQ(px(8, 79), 5);
    }
}

TEST(MenuTablesStack, PushesPastTheCapacityAreRefusedWithTheirPopsAndAnEmptyPopDoesNothing) {
    ScriptedPlatform p;
    System sys(p);
    MenuTables& m = sys.menus;
    std::array<std::array<MENUREC, 3>, 10> tables{};
    m.pop_current();  // empty: nothing
    EXPECT_EQ(m.pushed, 0);
    ProgrammingErrorTrap trap;  // the pushes past the capacity are programming errors
    for (std::size_t i = 0; i < tables.size(); ++i) {
        // Ten tables go in and eight fit: tables 0 to 7 are saved, the pushes of 8 and 9 are
        // refused.
        m.make_current(tables[i]);
        m.push_current();
    }
    EXPECT_EQ(m.pushed, 8);
    EXPECT_EQ(trap.count(), 2);
    // Another table is made current so that a pop which wrongly restored something would show.
    m.make_current(m.LIBMENU);
    // The two refused pushes are matched by the first two pops, which change nothing.
    m.pop_current();
    m.pop_current();
    EXPECT_EQ(m.current().data(), m.LIBMENU.data());
    // From here the saved tables come back last in, first out, from 7 down to 0.
    for (int i = 7; i >= 0; --i) {
        m.pop_current();
        EXPECT_EQ(m.current().data(), tables[static_cast<std::size_t>(i)].data()) << i;
    }
    EXPECT_EQ(m.pushed, 0);
    m.pop_current();
    EXPECT_EQ(m.current().data(), tables[0].data());
}

TEST(MenuTablesStack, PutmenuChangesTheWorkingTableForTheRestOfTheRun) {
    ScriptedPlatform p;
    System sys(p);
    MenuTables& m = sys.menus;
    m.make_current(m.EDITMENU);
    MENUREC e;
    // The entry is copied out, so setting EN in e has no effect on the table until put_item.
    m.copy_item(1, e);
    EXPECT_EQ(e.ICON, 95);
    EXPECT_EQ(e.EN, 0);
    e.EN = 1;
    m.put_item(1, e);
    // Going to another table and back shows that the change lives in the table and not in the
    // selection.
    m.make_current(m.UNITMENU);
    m.make_current(m.EDITMENU);
    m.copy_item(1, e);
    EXPECT_EQ(e.EN, 1);
    EXPECT_EQ(EDITMENU_INIT[1].EN, 0) << "the program's constant stays as it was";
    m.copy_item(6, e);  // past the table: an empty entry, nothing read
    EXPECT_EQ(e.ICON, 0);
    // One index past the end and one before the start, both with values that would be noticed if
    // written.
    m.put_item(6, MENUREC{1, 2, 3, 4});  // refused
    m.put_item(-1, MENUREC{1, 2, 3, 4});
    EXPECT_EQ(sys.menus.UNITMENU[0].ICON, 140) << "the next table is not touched";
}

}  // namespace
}  // namespace korv
