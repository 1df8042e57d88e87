// A start from the desktop menu (no folder named, no terminal) in a folder without a data
// set: the last data folder of the settings is opened again, else the frame offers the demo,
// a new data set, a data set chosen in the folder browser, the last ones opened, or Quit, and
// the choice's folder becomes the data folder. A folder named from the desktop without a
// data set offers a new one there, another or Quit. Every other start is left alone.
#include "shell/first_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "platform/scripted/scripted_platform.h"
#include "shell/folder_browser.h"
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
    // The data folder the editor goes on in; the current directory never changes.
    fs::path here() const { return fs::path(sys.data.folder.absolute()); }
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
    // The pointer starts on "Try the demo"; the buttons are 42 pixels apart: "New data set",
    // "Open a data set", "Quit".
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
        {"a click on Quit", [](ScriptedPlatform& p) { p.move(0, 126).click(0); },
         FirstRunOutcome::quit, "", nullptr},
        {"ESC", [](ScriptedPlatform& p) { p.esc(); }, FirstRunOutcome::quit, "", nullptr},
        {"the right button", [](ScriptedPlatform& p) { p.click(1); }, FirstRunOutcome::quit, "",
         nullptr},
        {"the window closed", [](ScriptedPlatform& p) { p.close_window(); }, FirstRunOutcome::quit,
         "", nullptr},
        {"keys that answer nothing, then n",
         [](ScriptedPlatform& p) { p.chr('x').down().move(200, 0).click(0).chr('9').chr('n'); },
         FirstRunOutcome::as_usual, "korvlib-library", &templ},
        {"the folder browser given up with ESC, then q",
         [](ScriptedPlatform& p) { p.chr('o').esc().chr('q'); }, FirstRunOutcome::quit, "",
         nullptr},
        {"a click on Open a data set, the right button, then Quit",
         [](ScriptedPlatform& p) { p.move(0, 84).click(0).click(1).chr('q'); },
         FirstRunOutcome::quit, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Desktop d;
        int frame_colour = -1, plate_colour = -1;
        d.p.call([&] {
            frame_colour = d.sys.planes.pixel(300, 41);  // the outer outline of the frame
            plate_colour = d.sys.planes.pixel(60, 90);   // inside "Try the demo"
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
            EXPECT_EQ(read(d.here() / "err/sample.err"), read(demo / "err/sample.err"));
        }
        if (c.like == &templ) {
            EXPECT_TRUE(fs::is_directory(d.here() / "err")) << "the work folder";
            EXPECT_EQ(fs::current_path(), d.home) << "the current directory stays";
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
        {"a folder named, from a terminal", true, true, false, true},
        {"a folder named that holds a data set", true, false, true, true},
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

// A data set in another folder: the browser lists the documents folder's folders, those
// that hold a data set marked, and choosing one opens it; choosing a plain folder shows
// what is inside it first. The next start lists it among the last data sets opened, and
// its number opens it.
TEST(FirstRun, OpenADataSetThroughTheFolderBrowser) {
    Desktop d;
    const fs::path demo = fs::path(KORV_SOURCE_DIR) / "examples/demo";
    const fs::path lib = d.docs / "boards" / "\xD0\x94\xD0\xB0";  // a Cyrillic name
    fs::create_directories(lib);
    fs::create_directories(d.docs / "alpha");
    fs::create_directories(d.docs / ".hidden");
    for (const char* f : kDataFiles) fs::copy_file(demo / f, lib / f);
    EXPECT_EQ(folder_rows(d.docs.string(), d.home.string(), d.docs.string()).size(), 4u)
        << "..; the home; alpha; boards (no hidden folder, the documents folder not twice)";
    const std::vector<FolderRow> in_boards =
        folder_rows((d.docs / "boards").string(), d.home.string(), d.docs.string());
    ASSERT_EQ(in_boards.size(), 4u);
    EXPECT_EQ(in_boards[0].label, "..");
    EXPECT_EQ(in_boards[3].path, lib.string());
    EXPECT_TRUE(in_boards[3].data_set);
    EXPECT_FALSE(in_boards[0].data_set);

    // o: the browser in the documents folder, the bar on "..". Down to boards (past the
    // home, the documents folder is "here"; alpha): RETURN shows boards, whose data set
    // has the bar at once; RETURN opens it.
    int marked = 0, bar = 0;
    d.p.chr('o').down().down().down().enter().call([&] {
        // The data set's row (the fourth) is marked in yellow on the bar's light blue.
        for (int y = 72 + 3 * 16; y < 72 + 4 * 16; ++y)
            for (int x = 32; x < 600; ++x) {
                marked += d.sys.planes.pixel(x, y) == 14;
                bar += d.sys.planes.pixel(x, y) == 9;
            }
    });
    d.p.enter();
    EXPECT_EQ(d.start(), FirstRunOutcome::as_usual);
    EXPECT_EQ(d.here(), lib);
    EXPECT_GT(marked, 100) << "the marked row's text";
    EXPECT_GT(bar, 4000) << "the bar on the data set";
    EXPECT_TRUE(d.p.keep_folder());
    EXPECT_EQ(d.p.events_left(), 0u);

    // What a loaded data set leaves in the settings (the window does it at the load),
    // and the next start without the last folder: 1 opens it.
    Settings s;
    note_opened_folder(s, lib.string());
    note_opened_folder(s, (d.dir.path() / "gone").string());  // no data set any more
    ASSERT_TRUE(save_settings(settings_path(d.env()), s));
    Desktop e;
    e.vars = d.vars;
    ASSERT_TRUE(save_settings(settings_path(e.env()), [&] {
        Settings t = s;
        t.last_folder.clear();
        return t;
    }()));
    const FirstRunPlaces places = first_run_places(e.env(), "");
    EXPECT_EQ(places.recent, std::vector<std::string>{lib.string()}) << "only those still there";
    e.p.chr('1');
    EXPECT_EQ(e.start(), FirstRunOutcome::as_usual);
    EXPECT_EQ(e.here(), lib);
}

TEST(FirstRun, TheRecentListKeepsFiveOnceEachTheNewestFirst) {
    Settings s;
    for (const char* f : {"/a", "/b", "/c", "/b", "/d", "/e", "/f"}) note_opened_folder(s, f);
    EXPECT_EQ(s.recent_folders, (std::vector<std::string>{"/f", "/e", "/d", "/b", "/c"}));
    EXPECT_EQ(s.last_folder, "/f");
    EXPECT_EQ(parse_settings(format_settings(s)), s);
}

// A folder named from the desktop that holds no data set: "New data set here" makes one in
// it, "Open another" is the browser, Quit ends.
TEST(FirstRun, AFolderNamedWithoutADataSetOffersOneHere) {
    const fs::path templ = fs::path(KORV_SOURCE_DIR) / "examples/template";
    {
        Desktop d;
        const fs::path empty = d.home / "empty";
        fs::create_directories(empty);
        fs::current_path(empty);
        d.p.chr('N');
        EXPECT_EQ(first_run(d.sys, true, false, d.env(), ""), FirstRunOutcome::as_usual);
        EXPECT_EQ(d.here(), empty);
        EXPECT_TRUE(same_data_set(empty, templ));
    }
    {
        Desktop d;
        const fs::path empty = d.home / "empty";
        fs::create_directories(empty);
        fs::current_path(empty);
        d.p.chr('o').esc().move(0, 84).click(0);  // the browser given up, then Quit
        EXPECT_EQ(first_run(d.sys, true, false, d.env(), ""), FirstRunOutcome::quit);
        EXPECT_EQ(d.p.events_left(), 1u) << "Quit on the press; its release is left";
        EXPECT_FALSE(fs::exists(empty / "tezo.sys"));
    }
}

// A data file given for its folder, and folders of the backup area never remembered.
TEST(FirstRun, ADataFileStandsForItsFolderAndBackupFoldersAreNotKept) {
    test::TempDir dir;
    fs::create_directories(dir.path() / "lib");
    std::ofstream(dir.path() / "lib" / "TEZO.LIB") << "";
    struct Case {
        std::string named, want;
    };
    const std::string lib = (dir.path() / "lib").string();
    const Case cases[] = {
        {lib + "/TEZO.LIB", lib},
        {lib + "/tezo.unt", lib},
        {"tezo.sys", "."},
        {"/tezo.nam", "/"},
        {lib, lib},
        {lib + "/notes.txt", lib + "/notes.txt"},
    };
    for (const Case& c : cases) EXPECT_EQ(data_folder_of(c.named), c.want) << c.named;

    Desktop d;
    d.vars["XDG_STATE_HOME"] = (d.home / "state").string();
    // The backup folder follows the process's environment while this test lives.
    struct StateHome {
        std::string old;
        bool had;
        explicit StateHome(const std::string& now) {
            const char* o = std::getenv("XDG_STATE_HOME");
            had = o != nullptr;
            if (had) old = o;
            ::setenv("XDG_STATE_HOME", now.c_str(), 1);
        }
        ~StateHome() {
            if (had)
                ::setenv("XDG_STATE_HOME", old.c_str(), 1);
            else
                ::unsetenv("XDG_STATE_HOME");
        }
    } state_home(d.vars["XDG_STATE_HOME"]);
    const fs::path set = d.home / "state" / "korvlib" / "backup" / "discarded-20270103-040000";
    fs::create_directories(set);
    std::ofstream(set / "tezo.lib") << "";
    EXPECT_TRUE(in_backup_folder(set.string()));
    EXPECT_FALSE(in_backup_folder(lib));
    EXPECT_FALSE(in_backup_folder((d.home / "state" / "korvlib" / "backupx").string()));
    fs::current_path(set);
    EXPECT_EQ(first_run(d.sys, true, true, d.env(), ""), FirstRunOutcome::as_usual);
    EXPECT_FALSE(d.p.keep_folder()) << "a discarded set looked at is not remembered";
    // Nor offered among the recent ones, should an older program have kept it.
    Settings s;
    note_opened_folder(s, set.string());
    ASSERT_TRUE(save_settings(settings_path(d.env()), s));
    EXPECT_TRUE(first_run_places(d.env(), "").recent.empty());
}

}  // namespace
}  // namespace korv
