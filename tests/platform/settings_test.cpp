// The window's settings file: where it lives, what a missing or broken one gives, that what
// is written reads back the same; and where screenshots go.
#include "platform/settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>

namespace korv {
namespace {

namespace fs = std::filesystem;

// A fresh folder, removed with everything in it at the end of the test.
class Folder {
  public:
    Folder() {
        std::random_device rd;
        m_path = fs::temp_directory_path() / ("korv-settings-" + std::to_string(rd()));
        // create_directories also accepts a folder that is already there, so it is the random
        // number in the name that keeps runs apart.
        fs::create_directories(m_path);
    }
    ~Folder() {
        // Errors go into ec and are dropped, since an exception leaving a destructor would end the
        // whole test program.
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    // Each object removes its folder when it goes, so two copies would share one folder and the
    // first to go would take it from the other.
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    const fs::path& path() const { return m_path; }
    void write(const std::string& name, const std::string& bytes) const {
        // The stream is a temporary, closed at the end of the statement, so the bytes are in the
        // file before the next call reads it. A folder missing on the way to name is not created.
        std::ofstream(m_path / name, std::ios::binary) << bytes;
    }

  private:
    fs::path m_path;
};

// An environment made of a table, for the lookups.
EnvLookup env_of(const std::map<std::string, std::string>& vars) {
    // vars is captured by copy because callers pass temporary tables. The returned pointer leads
    // into that copy and is good for as long as the lookup holding it lives; a name not in the
    // table gives nullptr, as getenv does.
    return [vars](const char* name) -> const char* {
        auto it = vars.find(name);
        return it == vars.end() ? nullptr : it->second.c_str();
    };
}

// last_folder is left at its default here; with_folder adds it where a case needs one.
Settings make(ScaleMode scale, Aspect aspect, CaptureMode capture, PixelSize window,
              std::string folder) {
    Settings s;
    s.scale = scale;
    s.aspect = aspect;
    s.capture = capture;
    s.window = window;
    s.screenshot_folder = std::move(folder);
    return s;
}

Settings with_folder(Settings s, std::string last_folder) {
    s.last_folder = std::move(last_folder);
    return s;
}

TEST(Settings, TheFileLivesInTheDesktopsConfigFolder) {
    struct Case {
        std::map<std::string, std::string> env;
        std::string want;
    };
    // An XDG_CONFIG_HOME that is empty or relative counts as unset and falls back to .config under
    // HOME. With neither variable the path is empty, which load_settings and save_settings must
    // accept as well.
    const Case cases[] = {
        {{{"XDG_CONFIG_HOME", "/cfg"}, {"HOME", "/home/op"}}, "/cfg/korvlib/korvlib.conf"},
        {{{"HOME", "/home/op"}}, "/home/op/.config/korvlib/korvlib.conf"},
        // A relative XDG_CONFIG_HOME is not a config folder (it would follow the data folder).
        {{{"XDG_CONFIG_HOME", "cfg"}, {"HOME", "/home/op"}},
         "/home/op/.config/korvlib/korvlib.conf"},
        {{{"XDG_CONFIG_HOME", ""}, {"HOME", "/home/op"}}, "/home/op/.config/korvlib/korvlib.conf"},
        {{}, ""},  // nowhere to keep them: not kept
    };
    for (const Case& c : cases) EXPECT_EQ(settings_path(env_of(c.env)), c.want);
}

TEST(Settings, BrokenLinesKeepTheirDefaultsAndTheRestIsRead) {
    const Settings defaults;
    struct Case {
        const char* what;
        std::string text;
        Settings want;
    };
    // Where a case spells out the result with make, sharp, square, key and an empty size are the
    // defaults for whatever its text leaves out. The binary case gives its length because the text
    // starts with a zero byte, at which a plain C string would end; 15 bytes reach up to the last
    // newline without it. In the case where the last line wins, sharp equals the default, so a
    // result of integer would show that the first line had won. In ~/a#b the # belongs to the
    // name, while a # after a blank starts a comment.
    const Case cases[] = {
        {"empty", "", defaults},
        {"binary", std::string("\x00\xff\x01=\n==\n\x7f scale\n", 15), defaults},
        {"all set",
         "scale = integer\naspect = 4:3\ncapture = focus\nwindow = 1000x700\nscreenshots = "
         "~/shots\n",
         make(ScaleMode::integer, Aspect::four_by_three, CaptureMode::focus, {1000, 700},
              "~/shots")},
        {"case and blanks", "  SCALE=Integer\t\n\tAspect =   SQUARE  \n",
         make(ScaleMode::integer, Aspect::square, CaptureMode::key, {}, "")},
        {"CR LF", "scale = integer\r\nwindow = 800X600\r\n",
         make(ScaleMode::integer, Aspect::square, CaptureMode::key, {800, 600}, "")},
        {"unknown values", "scale = blurry\naspect = 16:9\ncapture = always\n", defaults},
        {"the old capture by a click", "capture = Click\n",
         make(ScaleMode::sharp, Aspect::square, CaptureMode::click, {}, "")},
        {"bad window sizes", "window = 0x400\n", defaults},
        {"too large", "window = 100000x5\n", defaults},
        {"half a size", "window = 12x\n", defaults},
        {"negative", "window = -5x7\n", defaults},
        {"not a size", "window = big\n", defaults},
        {"relative folder", "screenshots = shots\n", defaults},
        {"the last line wins", "scale = integer\nscale = sharp\n", defaults},
        {"comment", "# scale = integer\n", defaults},
        {"no equals sign, then a good line", "scale integer\ncapture = focus",
         make(ScaleMode::sharp, Aspect::square, CaptureMode::focus, {}, "")},
        {"comments after the values",
         "scale = integer   # or sharp\nscreenshots = ~/a#b\t# a folder with # in its name\n",
         make(ScaleMode::integer, Aspect::square, CaptureMode::key, {}, "~/a#b")},
        {"unknown keys", "colour = 7\nscale = integer\n",
         make(ScaleMode::integer, Aspect::square, CaptureMode::key, {}, "")},
        {"the last data folder", "folder = /home/op/Documents/korvlib demo\n",
         with_folder(Settings{}, "/home/op/Documents/korvlib demo")},
        {"a relative data folder is none", "folder = lib\n", defaults},
        {"a data folder under ~ is none (it is written absolute)", "folder = ~/lib\n", defaults},
    };
    // Settings are compared as a whole, so a broken line that disturbed some other field would
    // fail too.
    for (const Case& c : cases) EXPECT_EQ(parse_settings(c.text), c.want) << c.what;
}

TEST(Settings, WhatIsWrittenReadsBackTheSame) {
    // The cases cover the default values, a window size present and absent, a bare ~, blanks
    // inside a folder name and the last data folder, which has its own key.
    const Settings cases[] = {
        Settings{},
        make(ScaleMode::integer, Aspect::four_by_three, CaptureMode::focus, {1366, 768},
             "/home/op/Pictures/korv"),
        make(ScaleMode::sharp, Aspect::four_by_three, CaptureMode::click, {640, 480}, "~"),
        make(ScaleMode::integer, Aspect::square, CaptureMode::key, {3840, 2160},
             "~/Bilder mit Leerzeichen"),
        with_folder(make(ScaleMode::sharp, Aspect::square, CaptureMode::click, {}, ""),
                    "/home/op/Documents/korvlib-demo"),
    };
    Folder dir;
    // Neither cfg nor korvlib exists yet, so the first save has to make both levels.
    const std::string path = (dir.path() / "cfg" / "korvlib" / "korvlib.conf").string();
    for (const Settings& s : cases) {
        EXPECT_EQ(parse_settings(format_settings(s)), s);
        // From the second round on the save replaces an existing file, so anything left over from
        // the earlier settings would show in the load below.
        ASSERT_TRUE(save_settings(path, s));  // makes the folders the first time
        EXPECT_EQ(load_settings(path), s);
    }
    // Nothing is left beside the file.
    int files = 0;
    // Saving goes through a temporary file in the same folder; one that stayed behind would fail
    // the name check and the count.
    for (const auto& e : fs::directory_iterator(dir.path() / "cfg" / "korvlib")) {
        EXPECT_EQ(e.path().filename(), "korvlib.conf");
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST(Settings, AMissingOrUnreadableFileGivesTheDefaults) {
    Folder dir;
    EXPECT_EQ(load_settings((dir.path() / "nothing.conf").string()), Settings{});
    // An empty path is what settings_path gives when there is no home, so it must load as defaults
    // too.
    EXPECT_EQ(load_settings(""), Settings{});
    // A folder can be opened for reading on Linux although reading from it fails, so a successful
    // open alone does not prove that there is a file.
    fs::create_directory(dir.path() / "a folder");
    EXPECT_EQ(load_settings((dir.path() / "a folder").string()), Settings{});
}

TEST(Settings, AFileThatCannotBeWrittenLeavesTheOldOneWhole) {
    Folder dir;
    const std::string path = (dir.path() / "korvlib.conf").string();
    // These values differ from Settings{}, which the failing save below tries to write, so the
    // final load can tell the old file from an overwritten one.
    const Settings old = make(ScaleMode::integer, Aspect::square, CaptureMode::click, {}, "");
    ASSERT_TRUE(save_settings(path, old));
    // A folder where this process's temporary file would go: the write fails, the old file
    // stays.
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    // This must match the name save_settings builds for its temporary file: a dot, the file's
    // name, .tmp, the process id, @ and the host. If that scheme changes, change it here too, or
    // the folder blocks nothing and the save succeeds.
    const std::string tmp =
        (dir.path() / ".korvlib.conf.tmp").string() + std::to_string(::getpid()) + "@" + host;
    fs::create_directory(tmp);
    // The inner folder keeps the outer one from being empty, so a simple remove of a stale
    // temporary file cannot clear it out of the way.
    fs::create_directory(tmp + "/x");
    EXPECT_FALSE(save_settings(path, Settings{}));
    EXPECT_EQ(load_settings(path), old);
    // A file where the settings' folder would be.
    dir.write("plain", "x");
    // plain is a regular file, so no folder of that name can be made and the save has to report
    // failure.
    EXPECT_FALSE(save_settings((dir.path() / "plain" / "korvlib.conf").string(), old));
    EXPECT_FALSE(save_settings("", old));
}

TEST(Screenshots, TheFolderIsTheSettingsOneElseTheDesktopsPicturesFolder) {
    Folder dir;
    const std::string home = (dir.path() / "home").string();
    fs::create_directories(home + "/.config");
    const std::string cfg = (dir.path() / "cfg").string();
    fs::create_directories(cfg);
    // The comment line and the desktop entry come before the wanted one, so the reader has to skip
    // lines that do not concern it. $HOME is written literally and must be replaced from the
    // lookup.
    std::ofstream(cfg + "/user-dirs.dirs")
        << "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
           "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    // The trailing slash is deliberate: the expected result is /srv/pics without it. This file
    // names a different folder from the one in cfg, so the result shows which of the two was read.
    std::ofstream(home + "/.config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"/srv/pics/\"\n";

    struct Case {
        const char* what;
        std::map<std::string, std::string> env;
        std::string want;
    };
    // The cases follow the order of search: an absolute XDG_PICTURES_DIR, then user-dirs.dirs in
    // the config folder, then Pictures under the home folder. A relative value in the variable is
    // passed over, not joined to anything. Without a home the answer is empty.
    const Case cases[] = {
        {"from the environment", {{"XDG_PICTURES_DIR", "/p"}, {"HOME", home}}, "/p"},
        {"from user-dirs.dirs in XDG_CONFIG_HOME",
         {{"XDG_CONFIG_HOME", cfg}, {"HOME", home}},
         home + "/Bilder"},
        {"from user-dirs.dirs in ~/.config", {{"HOME", home}}, "/srv/pics"},
        {"a relative XDG_PICTURES_DIR is not one",
         {{"XDG_PICTURES_DIR", "p"}, {"HOME", home}},
         "/srv/pics"},
        {"no user-dirs.dirs",
         {{"XDG_CONFIG_HOME", home + "/none"}, {"HOME", home}},
         home + "/Pictures"},
        {"no home", {}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(pictures_folder(env_of(c.env)), c.want) << c.what;

    // The documents folder, where a first start from the desktop menu puts its data sets,
    // is found the same way.
    std::ofstream(cfg + "/user-dirs.dirs", std::ios::app)
        << "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
    // The third case reads the file in ~/.config, which has an entry for pictures and none for
    // documents, so it falls back to Documents under the home folder.
    const Case documents[] = {
        {"from the environment", {{"XDG_DOCUMENTS_DIR", "/d"}, {"HOME", home}}, "/d"},
        {"from user-dirs.dirs", {{"XDG_CONFIG_HOME", cfg}, {"HOME", home}}, home + "/Dokumente"},
        {"not in user-dirs.dirs", {{"HOME", home}}, home + "/Documents"},
        {"no home", {}, ""},
    };
    for (const Case& c : documents) EXPECT_EQ(documents_folder(env_of(c.env)), c.want) << c.what;

    // The settings' folder comes first; ~/ is the home folder; the folder is made.
    Settings s;
    s.screenshot_folder = "~/shots/korv";
    std::string why;
    // The pictures folder is set to a different place, so the first expectation holds just because
    // the settings' folder is preferred, and the second because clearing it lets the environment
    // decide.
    const auto env = env_of({{"HOME", home}, {"XDG_PICTURES_DIR", home + "/pics"}});
    EXPECT_EQ(screenshot_folder(s, env, dir.path().string(), &why), home + "/shots/korv");
    EXPECT_TRUE(fs::is_directory(home + "/shots/korv"));
    s.screenshot_folder.clear();
    EXPECT_EQ(screenshot_folder(s, env, dir.path().string(), &why), home + "/pics");
    EXPECT_TRUE(fs::is_directory(home + "/pics"));
}

TEST(Screenshots, NeverIntoTheDataFolder) {
    Folder dir;  // the data folder
    const std::string data = dir.path().string();
    Settings s;
    std::string why;
    // Named in the settings, or as the pictures folder: refused either way.
    s.screenshot_folder = data;
    // The setting is absolute, so HOME is not needed to resolve it; a result under /nowhere would
    // mean that the refused folder had been swapped for another.
    EXPECT_EQ(screenshot_folder(s, env_of({{"HOME", "/nowhere"}}), data, &why), "");
    EXPECT_NE(why.find("data folder"), std::string::npos) << why;
    s.screenshot_folder.clear();
    // why is emptied before each further call, so a message from the previous refusal cannot
    // satisfy the next check.
    why.clear();
    // The added /. names the same folder in other letters, so comparing the two paths as plain
    // text would miss it.
    EXPECT_EQ(screenshot_folder(s, env_of({{"XDG_PICTURES_DIR", data + "/."}}), data, &why), "");
    EXPECT_NE(why.find("data folder"), std::string::npos) << why;
    // A folder that cannot be made (a file is in the way).
    dir.write("plain", "x");
    why.clear();
    // plain is a file, so shots cannot be made below it. The path also lies under the data folder,
    // yet the message expected here is the one about making the folder.
    EXPECT_EQ(
        screenshot_folder(s, env_of({{"XDG_PICTURES_DIR", data + "/plain/shots"}}), data, &why),
        "");
    EXPECT_NE(why.find("cannot make"), std::string::npos) << why;
    // No home, nothing named.
    why.clear();
    EXPECT_EQ(screenshot_folder(s, env_of({}), data, &why), "");
    // With no folder to name, the wording is left open; the caller must just get some reason along
    // with the empty result.
    EXPECT_FALSE(why.empty());
}

}  // namespace
}  // namespace korv
