// The whole program on the scripted platform: what it gives the window's title (the data
// folder and a mark while changes are unsaved), and the wheel in the main menu. The files
// change only when the operator answers Y at the exit.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "support/test_support.h"

namespace korv {
namespace {

using test::TempDir;
using Script = std::function<void(ScriptedPlatform&)>;

const char* const kFiles[] = {"tezo.sys", "tezo.lib", "tezo.unt", "tezo.nam"};

std::map<std::string, std::string> snapshot(const TempDir& dir) {
    std::map<std::string, std::string> m;
    for (const char* f : kFiles) m[f] = dir.read(f);
    return m;
}

struct ProgramRun {
    TempDir dir;
    ScriptedPlatform p;
    std::unique_ptr<System> sys;
    ProgramRun() {
        test::write_data_set(dir, 3, 3);
        sys = std::make_unique<System>(p);
        p.set_idle_limit(20);
    }
    std::string folder() const { return dir.path().filename().string(); }
    void run() {
        try {
            EXPECT_EQ(run_program(*sys), 0);
        } catch (const ScriptExhausted&) {
            ADD_FAILURE() << "the program was still waiting for input when the script ended";
        }
    }
};

TEST(WindowTitleDetail, TheFolderFromTheStartAndModifiedFromTheFirstChangeOn) {
    struct Case {
        const char* what;
        Script in_editor;  // opens an editor from the main menu and works in it
        bool changed;      // the title says modified while still in the editor
        bool saved;        // the answer to the exit question is Y
    };
    const Case cases[] = {
        {"library editor, nothing done", [](ScriptedPlatform& p) { p.enter().down(); }, false,
         false},
        {"library rename cancelled", [](ScriptedPlatform& p) { p.enter().chr('R').esc(); }, false,
         false},
        {"library rename, not saved",
         [](ScriptedPlatform& p) { p.enter().chr('R').text("NEWNAME").enter(); }, true, false},
        {"library rename, saved",
         [](ScriptedPlatform& p) { p.enter().chr('R').text("NEWNAME").enter(); }, true, true},
        {"unit rename, not saved",
         [](ScriptedPlatform& p) { p.down().enter().chr('R').text("NEWUNIT").enter(); }, true,
         false},
        {"unit editor, a find only",
         [](ScriptedPlatform& p) { p.down().enter().chr('F').text("U2").enter(); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramRun r;
        const auto before = snapshot(r.dir);
        TitleDetail at_menu, in_editor, back_in_menu;
        r.p.call([&] { at_menu = r.p.title_detail(); });
        c.in_editor(r.p);
        r.p.call([&] { in_editor = r.p.title_detail(); });
        r.p.esc();  // back in the main menu
        r.p.call([&] { back_in_menu = r.p.title_detail(); });
        r.p.esc();  // leaves the main menu; a change is asked about
        if (c.changed) r.p.chr(c.saved ? 'Y' : 'N');
        r.run();
        EXPECT_TRUE(r.p.script_done());
        const TitleDetail clean{r.folder(), false}, modified{r.folder(), true};
        EXPECT_EQ(at_menu, clean);
        EXPECT_EQ(in_editor, c.changed ? modified : clean);
        EXPECT_EQ(back_in_menu, c.changed ? modified : clean);
        // Each change of the detail is given once.
        const std::vector<TitleDetail> want =
            c.changed ? std::vector<TitleDetail>{clean, modified} : std::vector<TitleDetail>{clean};
        EXPECT_EQ(r.p.title_details, want);
        EXPECT_EQ(snapshot(r.dir) != before, c.saved);
    }
}

TEST(WindowTitleDetail, AFolderNamedByTheShellIsUsedAsItIs) {
    ProgramRun r;
    const auto before = snapshot(r.dir);
    r.sys->main_menu.data_folder = "parts";
    r.p.esc();
    r.run();
    EXPECT_EQ(r.p.title_details, (std::vector<TitleDetail>{{"parts", false}}));
    EXPECT_EQ(snapshot(r.dir), before);
}

// Colour of the plate of main-menu item i (1-5) at its top-left corner; 3 when highlighted.
int highlighted_item(const System& sys) {
    static const int ty[] = {0, 60, 82, 104, 126, 148};
    int found = -1;
    for (int i = 1; i <= 5; ++i) {
        if (sys.planes.pixel(8, ty[i]) == 3) found = found == -1 ? i : 0;
    }
    return found;
}

TEST(MainMenuWheel, ANotchMovesTheHighlightAsACursorKeyWrappingRound) {
    ProgramRun r;
    const auto before = snapshot(r.dir);
    std::vector<std::pair<int, int>> seen;  // (highlighted item, pointer y)
    auto probe = [&] { seen.emplace_back(highlighted_item(*r.sys), r.p.mouse.y()); };
    r.p.wheel(1).call(probe);   // item 2
    r.p.wheel(2).call(probe);   // item 4
    r.p.wheel(-4).call(probe);  // 3, 2, 1, then round to 5
    r.p.wheel(1).call(probe);   // round to 1
    r.p.wheel(1).enter();       // item 2: EDIT  UNIT
    r.p.call([&] {
        // The unit list is up: its title plate "UNIT SELECT " on colour 4 where the main
        // menu's title plate was colour 9.
        EXPECT_EQ(r.sys->planes.pixel(20, 49), 4);
    });
    r.p.esc().esc();
    r.run();
    EXPECT_TRUE(r.p.script_done());
    const std::vector<std::pair<int, int>> want = {{2, 29}, {4, 53}, {5, 65}, {1, 17}};
    EXPECT_EQ(seen, want);
    EXPECT_EQ(snapshot(r.dir), before);
}

}  // namespace
}  // namespace korv
