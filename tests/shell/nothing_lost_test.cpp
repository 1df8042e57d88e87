// Nothing of a session is lost: changes given up at the exit stay in a dated set of the
// backup folder that the editor loads, a save that fails leaves recovery files named on
// standard error and in the title, and a data folder that takes no changes is told at the
// start.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "base/quote.h"
#include "store/discarded.h"
#include "support/test_support.h"
#include "unitedit/unitedit_fixture.h"

namespace korv {
namespace {

using test::TempDir;
namespace fs = std::filesystem;

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool holds(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// XDG_STATE_HOME pointed at a folder of the test's own while it lives, its name starting
// with prefix.
class StateHome {
  public:
    explicit StateHome(const char* prefix = "korvtest") : m_dir(prefix) {
        const char* old = std::getenv("XDG_STATE_HOME");
        m_had = old != nullptr;
        if (m_had) m_old = old;
        ::setenv("XDG_STATE_HOME", m_dir.path().c_str(), 1);
    }
    ~StateHome() {
        if (m_had) {
            ::setenv("XDG_STATE_HOME", m_old.c_str(), 1);
        } else {
            ::unsetenv("XDG_STATE_HOME");
        }
    }
    fs::path backup() const { return m_dir.where() / "korvlib" / "backup"; }

  private:
    test::TempFolder m_dir;
    bool m_had = false;
    std::string m_old;
};

// The data folder made read-only: by a read-only bind mount for root (who writes anywhere
// else), by its modes otherwise. ok() is false when that could not be done.
class ReadOnlyFolder {
  public:
    explicit ReadOnlyFolder(const fs::path& dir) : m_dir(dir) {
        if (::geteuid() == 0) {
            m_mounted = ::mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
                        ::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                                nullptr) == 0;
            fs::current_path(dir);  // the folder under the mount
            m_ok = m_mounted;
        } else {
            for (const auto& e : fs::directory_iterator(dir)) ::chmod(e.path().c_str(), 0444);
            ::chmod(dir.c_str(), 0555);
            m_ok = true;
        }
    }
    ~ReadOnlyFolder() {
        if (m_mounted) {
            fs::current_path("/");
            ::umount2(m_dir.c_str(), MNT_DETACH);
            fs::current_path(m_dir);
        }
        ::chmod(m_dir.c_str(), 0755);
        for (const auto& e : fs::directory_iterator(m_dir)) ::chmod(e.path().c_str(), 0644);
    }
    bool ok() const { return m_ok; }

  private:
    fs::path m_dir;
    bool m_mounted = false;
    bool m_ok = false;
};

void rename_first_entry(ScriptedPlatform& p, const std::string& name) {
    p.enter().chr('R').text(name).enter().esc();
}

// Runs the editor on the data set of the current folder, renames the first entry to name
// and answers N at the exit question; what the console was told.
std::string discard_a_rename(const std::string& name) {
    ScriptedPlatform p;
    auto sys = std::make_unique<System>(p);
    rename_first_entry(p, name);
    p.esc().chr('N');
    EXPECT_EQ(run_program(*sys), 0);
    return p.console_log;
}

TEST(DiscardedChanges, AnsweringNKeepsADatedSetThatLoadsInTheEditor) {
    StateHome state;
    TempDir dir;
    test::write_data_set(dir, 3, 3);
    const std::string lib_on_disk = dir.read("tezo.lib");
    ScriptedPlatform p;
    auto sys = std::make_unique<System>(p);
    rename_first_entry(p, "KEPTNAME");
    p.esc().chr('N');
    ASSERT_EQ(run_program(*sys), 0);
    EXPECT_EQ(dir.read("tezo.lib"), lib_on_disk);  // N writes nothing into the data folder

    const std::vector<std::string> sets = discarded_sets();
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(fs::path(sets[0]).parent_path(), state.backup());
    EXPECT_TRUE(holds(p.console_log, "[ NOTICE ]  Discarded Changes Kept .. " + sets[0] + "\n"))
        << p.console_log;
    // The set is a data folder of its own: the editor starts on it and shows the change.
    fs::current_path(sets[0]);
    ScriptedPlatform p2;
    System sys2(p2);
    ASSERT_TRUE(test::start_system(sys2));
    SYMREC e;
    sys2.library.get_entry(SYSTEMSYM, e);
    EXPECT_EQ(e.WOD, "KEPTNAME");
    EXPECT_EQ(sys2.units.uname_file_bytes(), sys->units.uname_file_bytes());
    fs::current_path(dir.path());
}

TEST(DiscardedChanges, TheConsoleNamesASetInAnOddFolderQuotedOnOneLine) {
    // A backup folder whose name sets the terminal's title and holds a line end.
    StateHome state("korv\n\x1b]0;x\x07");
    TempDir dir;
    test::write_data_set(dir, 3, 3);
    const std::string console = discard_a_rename("KEPTNAME");
    const std::vector<std::string> sets = discarded_sets();
    ASSERT_EQ(sets.size(), 1u);
    const std::string shown = quoted_for_terminal(sets[0]);
    ASSERT_NE(shown, sets[0]);
    EXPECT_NE(shown.find("korv\\x0A\\x1B]0;x\\x07"), std::string::npos) << shown;
    EXPECT_TRUE(holds(console, "\n[ NOTICE ]  Discarded Changes Kept .. " + shown + "\n"))
        << console;
    EXPECT_FALSE(holds(console, sets[0])) << "the raw name reached the console";
}

TEST(DiscardedChanges, TheNewestTwentySetsStay) {
    StateHome state;
    fs::create_directories(state.backup());
    // Twenty older sets, two of them of one second.
    for (int i = 0; i < 19; ++i) {
        fs::create_directory(state.backup() / ("discarded-20000101-0000" +
                                               std::string(i < 10 ? "0" : "") + std::to_string(i)));
    }
    fs::create_directory(state.backup() / "discarded-20000101-000000-2");
    fs::create_directory(state.backup() / "tezo.lib-20000101-000000-77");  // not a set
    TempDir dir;
    test::write_data_set(dir, 3, 3);
    discard_a_rename("NEWEST");
    const std::vector<std::string> sets = discarded_sets();
    ASSERT_EQ(sets.size(), 20u);
    // The oldest went; the second set of that second stayed, the new one is the last.
    EXPECT_FALSE(fs::exists(state.backup() / "discarded-20000101-000000"));
    EXPECT_EQ(fs::path(sets.front()).filename(), "discarded-20000101-000000-2");
    EXPECT_TRUE(holds(read_file(sets.back() + "/tezo.lib"), "NEWEST"));
    EXPECT_TRUE(fs::exists(state.backup() / "tezo.lib-20000101-000000-77"));
}

// The name a set made at time t would get first.
std::string set_name_at(std::time_t t) {
    std::tm tm{};
    ::localtime_r(&t, &tm);
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    return std::string("discarded-") + stamp;
}

// Sets are kept by the order they were made in: twenty dated in the future (a clock once
// wrong), links planted at the names of the coming seconds and a set an ended process left
// half written never cost the new set its place.
TEST(DiscardedChanges, TheNewSetIsKeptWhateverTheNamesAroundItSay) {
    StateHome state;
    fs::create_directories(state.backup());
    std::tm future{};
    future.tm_year = 2099 - 1900;
    future.tm_mday = 1;
    future.tm_isdst = -1;
    const std::time_t in_2099 = std::mktime(&future);
    for (int i = 0; i < 20; ++i) fs::create_directory(state.backup() / set_name_at(in_2099 + i));
    TempDir elsewhere;  // where the planted links point
    for (int ahead = 0; ahead < 5; ++ahead) {
        fs::create_directory_symlink(elsewhere.path(),
                                     state.backup() / set_name_at(std::time(nullptr) + ahead));
    }
    const pid_t gone = ::fork();  // a process that has ended, and the set it was writing
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    const fs::path half =
        state.backup() / (".discarded-20261231-235959.tmp" + std::to_string(gone) + "@" + host);
    fs::create_directory(half);
    std::ofstream(half / "tezo.lib") << "half";

    TempDir dir;
    test::write_data_set(dir, 3, 3);
    discard_a_rename("NEWEST");
    const std::vector<std::string> sets = discarded_sets();
    ASSERT_EQ(sets.size(), 20u);
    EXPECT_TRUE(holds(read_file(sets.back() + "/tezo.lib"), "NEWEST"));
    EXPECT_FALSE(fs::is_symlink(sets.back()));
    EXPECT_TRUE(fs::is_empty(elsewhere.path())) << "nothing written through a planted link";
    EXPECT_FALSE(fs::exists(half));
    // The next set makes the one before it older, not the future-dated ones newer.
    discard_a_rename("NEWER");
    const std::vector<std::string> after = discarded_sets();
    ASSERT_EQ(after.size(), 20u);
    EXPECT_EQ(after[after.size() - 2], sets.back());
    EXPECT_TRUE(holds(read_file(after.back() + "/tezo.lib"), "NEWER"));
}

TEST(DiscardedChanges, NothingIsKeptWhenEverythingWasSavedOrNothingChanged) {
    StateHome state;
    TempDir dir;
    test::write_data_set(dir, 3, 3);
    {
        ScriptedPlatform p;
        auto sys = std::make_unique<System>(p);
        rename_first_entry(p, "SAVED");
        p.esc().chr('Y');
        ASSERT_EQ(run_program(*sys), 0);
    }
    {
        ScriptedPlatform p;
        auto sys = std::make_unique<System>(p);
        p.enter().esc().esc();
        ASSERT_EQ(run_program(*sys), 0);
    }
    EXPECT_TRUE(discarded_sets().empty());
    EXPECT_TRUE(holds(dir.read("tezo.lib"), "SAVED"));
}

TEST(ReadOnlyDataFolder, ToldAtStartAndAFailedSaveEndsInRecoveryFiles) {
    StateHome state;
    TempDir dir;
    test::write_data_set(dir, 3, 3);
    const std::string lib_on_disk = dir.read("tezo.lib");
    ReadOnlyFolder read_only(dir.path());
    if (!read_only.ok()) GTEST_SKIP() << "cannot make the folder read-only";
    ScriptedPlatform p;
    auto sys = std::make_unique<System>(p);
    const std::string told = "read-only: changes will go to " + state.backup().string();
    p.call([&] {
        EXPECT_TRUE(holds(p.console_log, "[ NOTICE ]  " + told + "\n")) << p.console_log;
        EXPECT_EQ(p.title_detail().warning, told);
    });
    rename_first_entry(p, "RESCUED");
    p.esc().chr('Y');  // the save fails: the old message, then the menu again
    std::string title_after, message;
    p.call([&] {
        title_after = p.title_detail().warning;
        message = test::message_text(*sys);
    });
    p.enter();  // the message frame
    p.esc().chr('N');
    ASSERT_EQ(run_program(*sys), 0);
    EXPECT_EQ(dir.read("tezo.lib"), lib_on_disk);
    EXPECT_EQ(message, "ERROR FILE WRITE... ENTER ANYKEY");  // as the old system says it

    const std::string lib = (fs::current_path() / "tezo.lib").string();
    const std::string rec = (state.backup() / "tezo.lib.rec").string();
    EXPECT_TRUE(holds(p.error_log, "korvlib: " + lib + " not saved: ")) << p.error_log;
    EXPECT_TRUE(holds(p.error_log, "korvlib: changes kept in " + rec + "\n")) << p.error_log;
    EXPECT_TRUE(holds(title_after, "not saved: " + lib + ": ")) << title_after;
    EXPECT_TRUE(holds(title_after, "kept in " + rec)) << title_after;
    EXPECT_TRUE(holds(read_file(rec), "RESCUED"));
    // Leaving with N then keeps the set as well: nothing of the session is lost.
    ASSERT_EQ(discarded_sets().size(), 1u);
}

}  // namespace
}  // namespace korv
