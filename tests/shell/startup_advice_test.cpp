// The line of advice after a failed start-up, made from the failure start-up hands back:
// it names the file that failed, with its full path, and what to do.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "base/display_advice.h"
#include "support/test_support.h"

namespace korv {
namespace {

// Runs the program once and hands back what start-up wrote through the out parameter. The status
// is checked with EXPECT, since gtest's ASSERT macros only work in functions that return void. A
// run that does not end with 1 is therefore reported, but the caller still goes on with whatever
// the failure then holds.
StartupFailure failure_of(System& sys) {
    StartupFailure failure;
    EXPECT_EQ(run_program(sys, &failure), 1);
    return failure;
}

TEST(StartupAdvice, NamesTheFileThatFailedAndWhatToDo) {
    struct Case {
        const char* what;
        DataFile file;
        const char* bytes;   // nullptr: the file is removed
        std::string advice;  // after "korvlib: " and the folder
    };
    const Case cases[] = {
        {"no system file", DataFile::system, nullptr,
         "/tezo.sys not found; the data set in DIR is incomplete: put the file back, or create "
         "a new data set in an empty folder with korvlib init DIR"},
        {"no library", DataFile::library, nullptr,
         "/tezo.lib not found; the data set in DIR is incomplete: put the file back, or create "
         "a new data set in an empty folder with korvlib init DIR"},
        {"a library that ends early", DataFile::library, "      52\r\n      27       1  W\r\n",
         "/tezo.lib:2: the file ends after 1 entry, but its count line (52) announces 51; "
         "correct the file and start again"},
        {"a unit past the slots", DataFile::units, "    1\r\n  1  0 1000  0  0  0  0  0  0  0\r\n",
         "/tezo.unt:2: slot 1000 is not within 0 to 999; correct the file and start again"},
        {"a name file of too many names", DataFile::names, " 1999\r\n",
         "/tezo.nam:1: the count 1999 is not within 0 to 1998; correct the file and start again"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        // A complete set is written first and then a single file is spoilt, so the failure can
        // come from that file alone.
        test::write_data_set(dir);
        if (c.bytes == nullptr) {
            std::filesystem::remove(dir.path() / data_file_name(c.file));
        } else {
            dir.write(data_file_name(c.file), c.bytes);
        }
        ScriptedPlatform p;
        System sys(p);
        const StartupFailure failure = failure_of(sys);
        EXPECT_EQ(failure.console_text(), data_file_error_text(c.file))
            << "the console text of that file";
        const std::string folder = dir.path().string();
        std::string want = "korvlib: " + folder + c.advice;
        // Only a DIR followed by " is" stands for the real folder. The DIR that ends "korvlib init
        // DIR" stays as it is, because there the advice means some other, empty folder that the
        // operator picks. Each replacement removes the match just found, and the loop ends when
        // none is left.
        for (std::size_t at; (at = want.find("DIR is")) != std::string::npos;)
            want.replace(at, 3, folder);
        EXPECT_EQ(startup_advice(failure, folder), want);
    }
}

TEST(StartupAdvice, AFileThatIsThereButCannotBeReadIsNamedWithTheReason) {
    struct Case {
        DataFile file;
        std::function<void(const std::filesystem::path&)> make;
        const char* reason;
    };
    // The second case grows the good name file to 5 << 20 = 5242880 bytes, which is past the limit
    // of 4 << 20 = 4194304 that the message quotes.
    const Case cases[] = {
        {DataFile::library, [](const auto& p) { std::filesystem::create_directory(p); },
         "a folder, not a file"},
        {DataFile::names,
         [](const auto& p) { std::filesystem::resize_file(p, std::uintmax_t{5} << 20); },
         "too large: 5242880 bytes, more than the 4194304 that are read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        test::TempDir dir;
        test::write_data_set(dir);
        const std::filesystem::path path = dir.path() / data_file_name(c.file);
        // A folder cannot be made under a name that a regular file still holds, so the library
        // goes first. The name file has to stay, because resize_file works only on a file that
        // exists.
        if (c.file == DataFile::library) std::filesystem::remove(path);
        c.make(path);
        ScriptedPlatform p;
        System sys(p);
        const StartupFailure failure = failure_of(sys);
        // The console text is the same as for a missing file; only the advice tells the two apart.
        EXPECT_EQ(failure.console_text(), data_file_error_text(c.file));
        EXPECT_EQ(startup_advice(failure, dir.path().string()),
                  "korvlib: " + path.string() + ": " + c.reason);
    }
}

TEST(StartupAdvice, AnEmptyFolderIsToldAboutInit) {
    // No data set is written here. The first file looked for is missing just as in the "no system
    // file" case, but with the other three absent too the advice proposes init instead of putting
    // the file back.
    test::TempDir dir;
    ScriptedPlatform p;
    System sys(p);
    const StartupFailure failure = failure_of(sys);
    const std::string folder = dir.path().string();
    // The folder in the text is the one passed in, so the same failure can be worded again below
    // for another folder. There the quotes go round the folder where it stands alone or in the
    // command, not round the path of the file.
    EXPECT_EQ(startup_advice(failure, folder), "korvlib: " + folder +
                                                   "/tezo.sys not found, there is "
                                                   "no data set in " +
                                                   folder + "; korvlib init " + folder +
                                                   " creates a new data set");
    // A folder name with a blank is quoted for the shell.
    EXPECT_EQ(startup_advice(failure, "/data/my lib"),
              "korvlib: /data/my lib/tezo.sys not found, there is no data set in '/data/my lib'; "
              "korvlib init '/data/my lib' creates a new data set");
}

TEST(StartupAdvice, NoWindowAndNoPointer) {
    test::TempDir dir;
    ScriptedPlatform no_display;
    no_display.set_display_ok(false);
    System a(no_display);
    const StartupFailure graph = failure_of(a);
    const char* saved = std::getenv("DISPLAY");
    // The value is copied because the setenv below may invalidate the pointer getenv returned.
    // From here on, saved serves only to tell whether the variable was set at all.
    const std::string old = saved != nullptr ? saved : "";
    setenv("DISPLAY", ":7", 1);
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // The advice names the display tried (its texts: base/display_advice.h).
    EXPECT_EQ(startup_advice(graph, "/x"), no_display_advice(":7", wayland, driver));
    // Which display is tried also depends on the two other variables of the machine running the
    // test, so the X wording is checked only where X is the one chosen.
    if (display_tried(":7", wayland, driver) == DisplayTried::x11) {
        EXPECT_NE(startup_advice(graph, "/x").find("the X display :7 (DISPLAY)"),
                  std::string::npos);
    }
    // The same failure now gives different advice, which shows that the environment is read when
    // the advice is made and not when start-up fails.
    unsetenv("DISPLAY");
    EXPECT_EQ(startup_advice(graph, "/x"), no_display_advice(nullptr, wayland, driver));
    if (saved != nullptr) setenv("DISPLAY", old.c_str(), 1);

    // The folder was empty for the display part. Now all the files are there, leaving the pointer
    // as the only thing that can fail.
    test::write_data_set(dir);
    ScriptedPlatform no_mouse;
    no_mouse.mouse.set_installed(false);
    System b(no_mouse);
    EXPECT_EQ(startup_advice(failure_of(b), "/x"),
              "korvlib: no pointer could be set up for the window");
}

TEST(StartupAdvice, TheMessageBoxHasTheConsoleTextThenEachPartOfTheAdviceOnALine) {
    // A blank line parts the console text from the advice. The advice is broken after each
    // semicolon, which stays at the end of its line while the blank after it is dropped.
    EXPECT_EQ(failure_box_text("[ ERROR ]  System File Not Found .. ",
                               "korvlib: /d/tezo.sys not found, there is no data set in /d; "
                               "korvlib init /d creates a new data set"),
              "[ ERROR ]  System File Not Found .. \n\n"
              "korvlib: /d/tezo.sys not found, there is no data set in /d;\n"
              "korvlib init /d creates a new data set");
    // With no console text the box starts directly with the advice, without a leading blank line,
    // and the colons do not break it.
    EXPECT_EQ(failure_box_text("", "korvlib: cannot open the folder /x: No such file or directory"),
              "korvlib: cannot open the folder /x: No such file or directory");
}

}  // namespace
}  // namespace korv
