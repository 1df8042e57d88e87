// Start-up and shutdown as the operator sees them: the console lines, the order of the
// loads, the exit code (1 when start-up fails, 0 after the main menu), and the screen at
// the end.
#include <gtest/gtest.h>

#include <map>

#include "support/test_support.h"

namespace korv {
namespace {

using test::TempDir;

const std::string kSys = "システム　ファイルローディング........\n";
const std::string kLib = "ライブラリファイルローディング........\n";
const std::string kUnt = "ユニット　ファイルローディング........\n";
const std::string kNam = "ユニットネーム　ファイルローディング........\n";

TEST(Startup, EachMissingFileEndsWithItsErrorLineAfterItsLoadingLine) {
    struct Case {
        const char* missing;
        std::string console;
    };
    const Case cases[] = {
        {"tezo.sys", kSys + "[ ERROR ]  System File Not Found .. "},
        {"tezo.lib", kSys + kLib + "[ ERROR ]  Library File Not Found .. "},
        {"tezo.unt", kSys + kLib + kUnt + "[ ERROR ]  PartsUnit File Not Found .. "},
        {"tezo.nam", kSys + kLib + kUnt + kNam + "[ ERROR ]  PartsName File Not Found .. "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        TempDir dir;
        test::write_data_set(dir);
        std::filesystem::remove(dir.path() / c.missing);
        ScriptedPlatform p;
        System sys(p);
        std::string failure;
        EXPECT_EQ(run_program(sys, &failure), 1) << "a failed start-up ends with status 1";
        EXPECT_EQ(p.console_log, c.console);
        EXPECT_EQ(failure, c.console.substr(c.console.rfind('\n') + 1));
        EXPECT_EQ(p.presentations, 0u) << "nothing is drawn before the main menu";
        for (const auto& plane : sys.planes.plane) {
            for (uint8_t b : plane) ASSERT_EQ(b, 0);
        }
    }
}

TEST(Startup, BadFilesAreRefusedLikeMissingOnes) {
    struct Case {
        const char* file;
        std::string bytes;
        const char* error;
    };
    const Case cases[] = {
        {"tezo.lib", "    1999\r\n", "[ ERROR ]  Library File Not Found .. "},
        {"tezo.unt", "   -1\r\n", "[ ERROR ]  PartsUnit File Not Found .. "},
        {"tezo.unt", "    1\r\n  1  0 1000  0  0  0  0  0  0  0\r\n",
         "[ ERROR ]  PartsUnit File Not Found .. "},
        {"tezo.nam", " 1999\r\n", "[ ERROR ]  PartsName File Not Found .. "},
        {"tezo.nam", "    2\r\n    7\r\nABC\r\n", "[ ERROR ]  PartsName File Not Found .. "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        TempDir dir;
        test::write_data_set(dir);
        dir.write(c.file, c.bytes);
        ScriptedPlatform p;
        System sys(p);
        std::string failure;
        EXPECT_EQ(run_program(sys, &failure), 1);
        EXPECT_EQ(failure, c.error);
        const std::string& log = p.console_log;
        ASSERT_GE(log.size(), std::string(c.error).size());
        EXPECT_EQ(log.substr(log.size() - std::string(c.error).size()), c.error);
    }
}

TEST(Startup, NoDisplayWritesTheGraphModeErrorAndOpensNoFile) {
    TempDir dir;  // no data files at all: nothing may be looked at
    ScriptedPlatform p;
    p.set_display_ok(false);
    System sys(p);
    std::string failure;
    EXPECT_EQ(run_program(sys, &failure), 1);
    EXPECT_EQ(p.console_log, "Error GraphMode MisMatch...");
    EXPECT_EQ(failure, "Error GraphMode MisMatch...");
}

TEST(Startup, NoPointerDriverWritesTheMouseError) {
    TempDir dir;
    test::write_data_set(dir);
    ScriptedPlatform p;
    p.mouse.set_installed(false);
    System sys(p);
    std::string failure;
    EXPECT_EQ(run_program(sys, &failure), 1);
    EXPECT_EQ(p.console_log, "[ ERROR ]  MouseMode MisMatch...");
    EXPECT_EQ(failure, "[ ERROR ]  MouseMode MisMatch...");
}

TEST(Startup, LeavingAtOnceClearsTheConsoleWritesNothingAndEndsBlack) {
    TempDir dir;
    test::write_data_set(dir);
    const std::string names[] = {"tezo.sys", "tezo.lib", "tezo.unt", "tezo.nam"};
    std::map<std::string, std::string> before;
    for (const auto& n : names) before[n] = dir.read(n);
    ScriptedPlatform p;
    p.esc();
    System sys(p);
    EXPECT_EQ(run_program(sys), 0);
    EXPECT_EQ(p.console_log, kSys + kLib + kUnt + kNam);
    EXPECT_EQ(p.console_text, "") << "the loading lines are cleared away";
    for (const auto& n : names) EXPECT_EQ(dir.read(n), before[n]) << n;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              4) << "no file was added";
    for (const auto& plane : sys.planes.plane) {
        for (uint8_t b : plane) ASSERT_EQ(b, 0);
    }
    EXPECT_FALSE(p.mouse.visible());
    EXPECT_FALSE(p.mouse.has_handler());
}

}  // namespace
}  // namespace korv
