// Ctrl+S: the changed files are written at once, in the library editor, the unit editor and
// at the main menu, through the exit's careful save; the exit then asks nothing about what
// was written, and a change after the save is asked about as usual. A file changed on disk
// meanwhile is not replaced without asking.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "support/test_support.h"

namespace korv {
namespace {

using test::TempDir;

constexpr char kCtrlS = 19;

struct SaveRun {
    TempDir dir;
    ScriptedPlatform p;
    std::unique_ptr<System> sys;
    std::string lib_before, nam_before;
    int questions = 0;
    SaveRun() {
        test::write_data_set(dir, 3, 3);
        lib_before = dir.read("tezo.lib");
        nam_before = dir.read("tezo.nam");
        sys = std::make_unique<System>(p);
        p.set_idle_limit(20);
    }
    // Counts a question frame standing at this point of the script.
    ScriptedPlatform& count_question() {
        return p.call([this] { questions += sys->planes.saves_pushed == 1; });
    }
    void run() {
        try {
            EXPECT_EQ(run_program(*sys), 0);
        } catch (const ScriptExhausted&) {
            ADD_FAILURE() << "the program was still waiting for input when the script ended";
        }
        EXPECT_TRUE(p.script_done());
    }
    bool lib_has(const char* name) const {
        return dir.read("tezo.lib").find(std::string(" ") + name + "\r\n") != std::string::npos;
    }
};

TEST(SaveNow, CtrlSWritesTheChangedFilesAndTheExitAsksNothingAboutThem) {
    struct Case {
        const char* what;
        std::function<void(ScriptedPlatform&)> script;  // from the main menu to its end
        bool lib_written, nam_written;
        const char* notice;
    };
    const Case cases[] = {
        {"in the library editor",
         [](ScriptedPlatform& p) { p.enter().chr('d').chr('Y').chr(kCtrlS).esc().esc(); }, true,
         false, "saved: tezo.lib"},
        {"at the main menu after a visit",
         [](ScriptedPlatform& p) { p.enter().chr('d').chr('Y').esc().chr(kCtrlS).esc(); }, true,
         false, "saved: tezo.lib"},
        {"in the unit editor",
         [](ScriptedPlatform& p) {
             p.down().enter().chr('r').text("NEWU").enter().chr(kCtrlS).esc().esc();
         },
         false, true, "saved: tezo.nam, tezo.unt"},
        {"both files, at the main menu",
         [](ScriptedPlatform& p) {
             p.enter().chr('d').chr('Y').esc();
             p.down().enter().chr('r').text("NEWU").enter().esc().chr(kCtrlS).esc();
         },
         true, true, "saved: tezo.lib, tezo.nam, tezo.unt"},
        {"nothing changed", [](ScriptedPlatform& p) { p.chr(kCtrlS).esc(); }, false, false,
         "nothing to save"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveRun r;
        c.script(r.p);
        r.run();
        EXPECT_EQ(r.sys->main_menu.yes_answers, 0) << "no exit question answered";
        EXPECT_EQ(r.dir.read("tezo.lib") != r.lib_before, c.lib_written);
        EXPECT_EQ(r.dir.read("tezo.nam") != r.nam_before, c.nam_written);
        if (c.lib_written) {
            EXPECT_FALSE(r.lib_has("PART0"));
        }
        if (c.nam_written) {
            EXPECT_NE(r.dir.read("tezo.nam").find("NEWU"), std::string::npos);
        }
        EXPECT_EQ(r.p.last_notice(), c.notice);
    }
}

TEST(SaveNow, AChangeAfterTheSaveIsAskedAboutAtTheExit) {
    SaveRun r;
    // PART0 deleted and saved, then PART1 deleted; N at the exit keeps the saved file.
    r.p.enter().chr('d').chr('Y').chr(kCtrlS).chr('d').chr('Y').esc().esc();
    r.count_question().chr('N');
    r.run();
    EXPECT_EQ(r.questions, 1) << "REPLACE LIBRARY FILE for the second deletion";
    EXPECT_FALSE(r.lib_has("PART0"));
    EXPECT_TRUE(r.lib_has("PART1")) << "the second deletion was given up";
}

TEST(SaveNow, AFileChangedOnDiskIsReplacedOnlyWhenTheOperatorSaysSo) {
    for (const char answer : {'N', 'Y'}) {
        SCOPED_TRACE(answer);
        SaveRun r;
        r.p.enter().chr('d').chr('Y');
        r.p.call([&] {
            std::ofstream(r.dir.path() / "tezo.lib", std::ios::app) << "; another program\r\n";
        });
        r.p.chr(kCtrlS);
        r.count_question().chr(answer);
        if (answer == 'N') {
            // Not saved: the exit asks for the library as before (N: nothing written).
            r.p.esc().esc();
            r.count_question().chr('N');
        } else {
            r.p.esc().esc();
        }
        r.run();
        EXPECT_EQ(r.questions, answer == 'N' ? 2 : 1);
        EXPECT_EQ(r.dir.read("tezo.lib").find("another program") != std::string::npos,
                  answer == 'N');
        if (answer == 'Y') {
            EXPECT_FALSE(r.lib_has("PART0"));
        }
    }
}

}  // namespace
}  // namespace korv
