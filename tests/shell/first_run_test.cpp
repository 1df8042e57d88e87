// A start from the desktop menu (no folder named, no terminal) in a folder without a data
// set: the last data folder of the settings is opened again, else the frame offers the demo,
// a new data set or Quit, and the choice's folder becomes the current folder. Every other
// start is left alone.
#include "shell/first_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "platform/scripted/scripted_platform.h"
#include "support/test_support.h"

namespace korv {
namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A home folder with its own config and documents folders; the program starts in it, as a
// launcher starts it.
struct Desktop {
    test::TempDir dir;
    fs::path home = dir.path() / "home";
    fs::path docs = home / "Dokumente";
    std::map<std::string, std::string> vars{{"HOME", home.string()},
                                            {"XDG_CONFIG_HOME", (home / ".config").string()},
                                            {"XDG_DOCUMENTS_DIR", docs.string()}};
    ScriptedPlatform p;
    System sys{p};

    Desktop() {
        fs::create_directories(home);
        fs::current_path(home);
    }
    EnvLookup env() const {
        return [this](const char* name) -> const char* {
            auto it = vars.find(name);
            return it == vars.end() ? nullptr : it->second.c_str();
        };
    }
    void remember(const fs::path& folder) {
        Settings s;
        s.last_folder = folder.string();
        ASSERT_TRUE(save_settings(settings_path(env()), s));
    }
    // From the desktop menu: no folder named, no terminal. The demo and the template come
    // from the source tree (no installed program).
    FirstRunOutcome start() { return first_run(sys, false, false, env(), ""); }
    fs::path here() const { return fs::current_path(); }
};

const char* const kDataFiles[] = {"tezo.sys", "tezo.lib", "tezo.unt", "tezo.nam"};

bool same_data_set(const fs::path& a, const fs::path& b) {
    for (const char* f : kDataFiles) {
        if (!fs::exists(a / f) || read(a / f) != read(b / f)) return false;
    }
    return true;
}

TEST(FirstRun, TheChoiceInTheFrameBecomesTheDataFolder) {
    const fs::path demo = fs::path(KORV_SOURCE_DIR) / "examples/demo";
    const fs::path templ = fs::path(KORV_SOURCE_DIR) / "examples/template";
    struct Case {
        const char* what;
        std::function<void(ScriptedPlatform&)> answer;
        FirstRunOutcome outcome;
        const char* folder;  // under the documents folder; "" for the home folder
        const fs::path* like;
    };
    // The pointer starts on "Try the demo"; the buttons are 42 pixels apart.
    const Case cases[] = {
        {"T", [](ScriptedPlatform& p) { p.chr('T'); }, FirstRunOutcome::as_usual, "korvlib-demo",
         &demo},
        {"t", [](ScriptedPlatform& p) { p.chr('t'); }, FirstRunOutcome::as_usual, "korvlib-demo",
         &demo},
        {"n", [](ScriptedPlatform& p) { p.chr('n'); }, FirstRunOutcome::as_usual, "korvlib-library",
         &templ},
        {"a click on Try the demo", [](ScriptedPlatform& p) { p.click(0); },
         FirstRunOutcome::as_usual, "korvlib-demo", &demo},
        {"a click on New data set", [](ScriptedPlatform& p) { p.move(0, 42).click(0); },
         FirstRunOutcome::as_usual, "korvlib-library", &templ},
        {"q", [](ScriptedPlatform& p) { p.chr('q'); }, FirstRunOutcome::quit, "", nullptr},
        {"a click on Quit", [](ScriptedPlatform& p) { p.move(0, 84).click(0); },
         FirstRunOutcome::quit, "", nullptr},
        {"ESC", [](ScriptedPlatform& p) { p.esc(); }, FirstRunOutcome::quit, "", nullptr},
        {"the right button", [](ScriptedPlatform& p) { p.click(1); }, FirstRunOutcome::quit, "",
         nullptr},
        {"the window closed", [](ScriptedPlatform& p) { p.close_window(); }, FirstRunOutcome::quit,
         "", nullptr},
        {"keys that answer nothing, then n",
         [](ScriptedPlatform& p) { p.chr('x').down().move(200, 0).click(0).chr('n'); },
         FirstRunOutcome::as_usual, "korvlib-library", &templ},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Desktop d;
        int frame_colour = -1, plate_colour = -1;
        d.p.call([&] {
            frame_colour = d.sys.planes.pixel(300, 111);  // the outer outline of the frame
            plate_colour = d.sys.planes.pixel(60, 160);   // inside "Try the demo"
        });
        c.answer(d.p);
        EXPECT_EQ(d.start(), c.outcome);
        EXPECT_EQ(frame_colour, 15) << "the frame's white outline";
        EXPECT_EQ(plate_colour, 9) << "the light blue button";
        if (c.like == nullptr) {
            EXPECT_EQ(d.here(), d.home) << "Quit enters no folder";
            EXPECT_FALSE(fs::exists(d.docs)) << "and makes none";
            continue;
        }
        EXPECT_EQ(d.here(), d.docs / c.folder);
        EXPECT_TRUE(same_data_set(d.here(), *c.like));
        EXPECT_FALSE(fs::exists(d.here() / "make_demo.cpp")) << "only the data set is copied";
        if (c.like == &demo) {
            EXPECT_EQ(read("err/sample.err"), read(demo / "err/sample.err"));
        }
        if (c.like == &templ) {
            EXPECT_TRUE(fs::is_directory("err")) << "the work folder";
        }
    }
}

TEST(FirstRun, TheLastDataFolderOpensWithoutAQuestion) {
    Desktop d;
    const fs::path lib = d.dir.path() / "pcb lib";
    fs::create_directories(lib);
    std::ofstream(lib / "TEZO.SYS") << "x\r\n";  // one data file, in upper case, is enough
    d.remember(lib);
    d.p.chr('q');  // would quit, were the frame shown
    EXPECT_EQ(d.start(), FirstRunOutcome::as_usual);
    EXPECT_EQ(d.here(), lib);
    EXPECT_EQ(d.p.events_left(), 1u) << "no frame asked anything";

    // A last folder that no longer holds a data set: the frame asks.
    Desktop e;
    e.remember(e.dir.path() / "gone");
    e.p.chr('q');
    EXPECT_EQ(e.start(), FirstRunOutcome::quit);
    EXPECT_EQ(e.p.events_left(), 0u);
}

TEST(FirstRun, OtherStartsAreLeftAlone) {
    struct Case {
        const char* what;
        bool folder_named, from_terminal, data_file_here, display;
    };
    const Case cases[] = {
        {"a folder named", true, false, false, true},
        {"from a terminal", false, true, false, true},
        {"a data file here", false, false, true, true},
        {"no display: start-up fails as before", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Desktop d;
        if (c.data_file_here) std::ofstream(d.home / "tezo.lib") << "";
        d.p.set_display_ok(c.display);
        d.p.chr('t');
        EXPECT_EQ(first_run(d.sys, c.folder_named, c.from_terminal, d.env(), ""),
                  FirstRunOutcome::as_usual);
        EXPECT_EQ(d.here(), d.home);
        EXPECT_EQ(d.p.events_left(), 1u);
        EXPECT_FALSE(fs::exists(d.docs));
        EXPECT_EQ(d.p.console_log, "") << "nothing on the console";
    }
}

TEST(FirstRun, EditsOfTheDemoCopyAndAnotherDataSetAreKept) {
    Desktop d;
    fs::create_directories(d.docs / "korvlib-demo");
    std::ofstream(d.docs / "korvlib-demo" / "tezo.lib") << "edited";
    fs::create_directories(d.docs / "korvlib-library");
    std::ofstream(d.docs / "korvlib-library" / "tezo.nam") << "mine";
    const FirstRunPlaces places = first_run_places(d.env(), "");
    EXPECT_EQ(places.demo_copy, (d.docs / "korvlib-demo").string());
    EXPECT_EQ(places.new_data_set, (d.docs / "korvlib-library-2").string());

    d.p.chr('t');
    EXPECT_EQ(d.start(), FirstRunOutcome::as_usual);
    EXPECT_EQ(read(d.docs / "korvlib-demo" / "tezo.lib"), "edited") << "the copy is opened as is";
    EXPECT_FALSE(fs::exists(d.docs / "korvlib-demo" / "tezo.sys"));

    Desktop e;
    fs::create_directories(e.docs / "korvlib-library");
    std::ofstream(e.docs / "korvlib-library" / "tezo.nam") << "mine";
    e.p.chr('n');
    EXPECT_EQ(e.start(), FirstRunOutcome::as_usual);
    EXPECT_EQ(e.here(), e.docs / "korvlib-library-2");
    EXPECT_EQ(read(e.docs / "korvlib-library" / "tezo.nam"), "mine");
}

TEST(FirstRun, AFolderThatTakesNoDataSetIsSaidAndTheFrameAsksAgain) {
    Desktop d;
    std::ofstream(d.docs.string()) << "a file where the documents folder would be";
    std::string said;
    d.p.chr('t').call([&] { said = d.sys.planes.pixel(151, 175) == 15 ? "frame" : ""; }).chr('x');
    d.p.chr('q');
    EXPECT_EQ(d.start(), FirstRunOutcome::quit);
    EXPECT_EQ(said, "frame") << "a message frame after the failed copy";
    EXPECT_EQ(d.p.events_left(), 0u);
}

}  // namespace
}  // namespace korv
