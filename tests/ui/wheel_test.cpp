// The wheel in the toolkit's pop-ups: the function menu and the file selector move their
// highlight one row per notch as the cursor keys do; a message, a question and the name
// prompt take no notice of it.
#include <functional>

#include "support/test_support.h"
#include "ui_fixture.h"

namespace korv {
namespace {

using test::UiRig;

// Positive notches go down. A turn of several notches counts as that many steps, so 3 gives choice
// 3, and 7 passes through all seven choices back to 0.
TEST(FunctionMenuWheel, NotchesMoveTheHighlightAndWrapAsTheCursorKeysDo) {
    struct Case {
        const char* what;
        std::vector<int> turns;
        int16_t chosen;  // choose's result for RETURN after the turns
    };
    const Case cases[] = {
        {"one notch down", {1}, 1},
        {"three notches in one turn", {3}, 3},
        {"down two, up one", {2, -1}, 1},
        {"up from the first choice wraps to EXIT", {-1}, 6},
        {"seven down wraps to the first", {7}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiRig r;
        r.paint_background();
        const auto before = r.planes();
        // The turns and the RETURN are queued first, as choose runs until the RETURN.
        for (int n : c.turns) r.p.wheel(n);
        r.p.enter();
        const int16_t chosen = r.sys.function_menu.choose(MenuTable(r.sys.menus.UNITMENU));
        EXPECT_EQ(chosen, c.chosen);
        EXPECT_TRUE(r.planes() == before) << "the screen under the menu comes back";
        // Input left in the script would mean that choose returned too early.
        EXPECT_TRUE(r.p.script_done());
    }
}

// Unlike the function menu, the file list does not wrap at the top: four notches up leave the bar
// on F01.
TEST(FileSelectorWheel, NotchesMoveTheBarAndScrollPastTheLastRow) {
    struct Case {
        const char* what;
        std::vector<int> turns;
        const char* chosen;
    };
    const Case cases[] = {
        {"two notches", {2}, "F03"},
        {"down three, up one", {3, -1}, "F03"},
        {"up on the first name stays", {-4}, "F01"},
        {"twenty notches scroll by lines", {20}, "F21"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        for (int i = 1; i <= 30; ++i) {
            char name[16];
            // Two digits keep the order by name the same as the order by number, so n notches down
            // from F01 reach file n + 1: 20 lead to F21.
            std::snprintf(name, sizeof name, "F%02d.ERR", i);
            dir.write(name, "x");
        }
        UiRig r;
        for (int n : c.turns) r.p.wheel(n);
        r.p.enter();
        std::string name;
        // The extension is asked for in lower case and matches the .ERR files; the name comes back
        // without it.
        EXPECT_EQ(r.sys.file_selector.select("", "err", name, 150, 171), 0);
        EXPECT_EQ(name, c.chosen);
        EXPECT_TRUE(r.p.script_done());
    }
}

TEST(FramesIgnoreTheWheel, AMessageAQuestionAndThePromptWaitForTheirOwnAnswers) {
    {
        SCOPED_TRACE("message");
        UiRig r;
        // Starts at -1, which no count of saves can be, so a callback that never ran would fail
        // the check.
        int frames_up = -1;
        // The callback stands between the wheel and the key: one saved screen at that moment means
        // the wheel did not close the message.
        r.p.wheel(1).wheel(-3).call([&] { frames_up = r.sys.planes.saves_pushed; }).chr('x');
        r.sys.frames.wait_message(icon::MESSAGE_FRAME, "MESSAGE", 10);
        EXPECT_EQ(frames_up, 1) << "the message is still up after the wheel";
        EXPECT_TRUE(r.p.script_done());
    }
    {
        SCOPED_TRACE("question");
        UiRig r;
        int frames_up = -1;
        r.p.wheel(2).call([&] { frames_up = r.sys.planes.saves_pushed; }).chr('n');
        // The answer 1 belongs to the n, not to the wheel.
        EXPECT_EQ(r.sys.frames.ask(icon::QUESTION_FRAME, "QUESTION", 15), 1);
        EXPECT_EQ(frames_up, 1);
        EXPECT_TRUE(r.p.script_done());
    }
    {
        SCOPED_TRACE("name prompt");
        UiRig r;
        r.p.chr('A').wheel(1).wheel(-1).chr('B').enter();
        // The string carries the prompt in and the answer out, with the prompt gone. Notches
        // between the letters must add nothing to it.
        std::string text = "ENTER : ";
        EXPECT_TRUE(r.sys.frames.ask_name(icon::NAME_PROMPT, text));
        EXPECT_EQ(text, "AB");
        EXPECT_TRUE(r.p.script_done());
    }
}

}  // namespace
}  // namespace korv
