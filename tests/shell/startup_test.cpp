// Start-up and shutdown as the operator sees them: the console lines, the order of the
// loads, the exit code (1 when start-up fails, 0 after the main menu), and the screen at
// the end.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <map>

#include "support/test_support.h"

namespace korv {
namespace {

using test::TempDir;

// The four loading lines stand in the order of the loads. Each ends in a newline while the error
// lines do not, and the tests rely on this to cut the error off the end of the log.
const std::string kSys = "システム　ファイルローディング........\n";
const std::string kLib = "ライブラリファイルローディング........\n";
const std::string kUnt = "ユニット　ファイルローディング........\n";
const std::string kNam = "ユニットネーム　ファイルローディング........\n";

TEST(Startup, EachMissingFileEndsWithItsErrorLineAfterItsLoadingLine) {
    struct Case {
        const char* missing;
        std::string console;
    };
    // A loading line is written before its file is tried, and the first failure stops the rest.
    // Without tezo.unt, for example, the log has three loading lines and the error, but nothing
    // about tezo.nam.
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
        StartupFailure failure;
        EXPECT_EQ(run_program(sys, &failure), 1) << "a failed start-up ends with status 1";
        EXPECT_EQ(p.console_log, c.console);
        // The failure carries the error line alone, so the expected text is what follows the last
        // newline of the console.
        EXPECT_EQ(failure.console_text(), c.console.substr(c.console.rfind('\n') + 1));
        EXPECT_EQ(p.presentations, 0u) << "nothing is drawn before the main menu";
        // All the planes must still be zero. ASSERT stops at the first wrong byte instead of
        // reporting each one.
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
    // Two of the values lie just past a limit: slot 1000 where 999 is the last, and a count of
    // 1999 names where 1998 is the most.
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
        StartupFailure failure;
        EXPECT_EQ(run_program(sys, &failure), 1);
        EXPECT_EQ(failure.console_text(), c.error);
        const std::string& log = p.console_log;
        // Without this check a log shorter than the error would make the unsigned subtraction
        // below wrap round, and substr would throw instead of the test failing with a clear
        // message. Only the tail is compared, as the number of loading lines before it differs
        // from file to file.
        ASSERT_GE(log.size(), std::string(c.error).size());
        EXPECT_EQ(log.substr(log.size() - std::string(c.error).size()), c.error);
    }
}

TEST(Startup, AFifoADeviceAFolderOrARunawayFileEndsAtOnceWithThatFilesErrorLine) {
    struct Odd {
        const char* what;
        std::function<void(const std::string&)> make;
    };
    // Each of these can trap a plain open and read: opening a FIFO for reading waits for a writer,
    // /dev/zero never comes to an end, a folder opens but cannot be read as a file, and the sparse
    // file would take 40 GiB of memory.
    const Odd odd[] = {
        {"a FIFO", [](const std::string& n) { ::mkfifo(n.c_str(), 0644); }},
        {"a link to /dev/zero", [](const std::string& n) { ::symlink("/dev/zero", n.c_str()); }},
        {"a folder", [](const std::string& n) { ::mkdir(n.c_str(), 0755); }},
        {"a sparse file of 40 GiB",
         [](const std::string& n) {
             // Setting the length of an empty file leaves a hole, so the 40 GiB take up next to no
             // disk space. The shift is done in off_t because 40 << 30 does not fit in an int.
             const int fd = ::open(n.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
             EXPECT_EQ(::ftruncate(fd, off_t{40} << 30), 0);
             ::close(fd);
         }},
    };
    const std::pair<const char*, const char*> files[] = {
        {"tezo.sys", "[ ERROR ]  System File Not Found .. "},
        {"tezo.lib", "[ ERROR ]  Library File Not Found .. "},
        {"tezo.unt", "[ ERROR ]  PartsUnit File Not Found .. "},
        {"tezo.nam", "[ ERROR ]  PartsName File Not Found .. "},
    };
    for (const auto& [file, error] : files) {
        for (const Odd& o : odd) {
            SCOPED_TRACE(std::string(file) + " as " + o.what);
            TempDir dir;
            test::write_data_set(dir);
            // mkfifo, symlink and mkdir all fail when the name is already taken, so the good file
            // must go first.
            std::filesystem::remove(dir.path() / file);
            // The bare file name is enough because the test folder is the current directory while
            // the TempDir lives.
            o.make(file);
            ScriptedPlatform p;
            System sys(p);
            // Start-up runs on its own thread so that a hang can be noticed. The destructor of a
            // future from std::async waits for its thread, so giving up after the ten seconds
            // would not by itself end the test.
            auto run = std::async(std::launch::async, [&] { return run_program(sys); });
            const bool ended = run.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
            if (!ended) {
                // Let a start-up that waits on the FIFO go on, so that the test ends.
                const int fd = ::open(file, O_WRONLY | O_NONBLOCK);
                // With O_NONBLOCK, opening a FIFO for writing fails at once when nobody is reading
                // it, hence the check. When it succeeds, open and close together release the
                // waiting reader and give it an end of file.
                if (fd >= 0) ::close(fd);
            }
            EXPECT_TRUE(ended) << "start-up waited";
            // get waits until the thread is done, so it has to come before the console log is read
            // below.
            EXPECT_EQ(run.get(), 1) << "a failed start-up ends with status 1";
            const std::string& log = p.console_log;
            ASSERT_GE(log.size(), std::string(error).size());
            EXPECT_EQ(log.substr(log.size() - std::string(error).size()), error);
        }
    }
}

TEST(Startup, NoDisplayWritesTheGraphModeErrorAndOpensNoFile) {
    TempDir dir;  // no data files at all: nothing may be looked at
    ScriptedPlatform p;
    p.set_display_ok(false);
    System sys(p);
    StartupFailure failure;
    EXPECT_EQ(run_program(sys, &failure), 1);
    // The whole log is compared, not just its end: no loading line may come before the error,
    // which shows that the display is checked ahead of the first load.
    EXPECT_EQ(p.console_log, "Error GraphMode MisMatch...");
    EXPECT_EQ(failure.console_text(), "Error GraphMode MisMatch...");
}

TEST(Startup, NoPointerDriverWritesTheMouseError) {
    TempDir dir;
    // The files are complete, so nothing but the pointer can fail. The log again has no loading
    // line, so the pointer too is checked before the loads.
    test::write_data_set(dir);
    ScriptedPlatform p;
    p.mouse.set_installed(false);
    System sys(p);
    StartupFailure failure;
    EXPECT_EQ(run_program(sys, &failure), 1);
    EXPECT_EQ(p.console_log, "[ ERROR ]  MouseMode MisMatch...");
    EXPECT_EQ(failure.console_text(), "[ ERROR ]  MouseMode MisMatch...");
}

TEST(Startup, LeavingAtOnceClearsTheConsoleWritesNothingAndEndsBlack) {
    TempDir dir;
    test::write_data_set(dir);
    const std::string names[] = {"tezo.sys", "tezo.lib", "tezo.unt", "tezo.nam"};
    std::map<std::string, std::string> before;
    for (const auto& n : names) before[n] = dir.read(n);
    ScriptedPlatform p;
    // The key is queued before the program runs and is taken once the main menu waits for input.
    // Nothing has been changed, so no exit question needs an answer.
    p.esc();
    System sys(p);
    EXPECT_EQ(run_program(sys), 0);
    // console_log keeps everything ever written, while console_text is what is still showing. Both
    // are needed to see that the lines appeared and were then cleared.
    EXPECT_EQ(p.console_log, kSys + kLib + kUnt + kNam);
    EXPECT_EQ(p.console_text, "") << "the loading lines are cleared away";
    for (const auto& n : names) EXPECT_EQ(dir.read(n), before[n]) << n;
    // Counting the entries of the folder catches a stray new file, which comparing the four known
    // ones would miss.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              4)
        << "no file was added";
    for (const auto& plane : sys.planes.plane) {
        for (uint8_t b : plane) ASSERT_EQ(b, 0);
    }
    // The pointer must be given back as well: hidden, and with no handler that could still be
    // called after the program has ended.
    EXPECT_FALSE(p.mouse.visible());
    EXPECT_FALSE(p.mouse.has_handler());
}

}  // namespace
}  // namespace korv
