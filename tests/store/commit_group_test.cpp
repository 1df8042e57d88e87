// Files that belong together commit whole: a save of the unit pair leaves nothing beside the
// two files, and a run that finds a group half committed by a process that ended finishes
// it before it removes any temporary, while a group that never committed leaves the old
// pair and no temporary.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/file_writer.h"
#include "store/dataset.h"
#include "store/unit_store.h"
#include "store_fixture.h"

namespace korv::test {
namespace {

namespace fs = std::filesystem;

std::string host() {
    char buf[256] = {};
    ::gethostname(buf, sizeof buf - 1);
    return buf;
}

// The number of a process that has ended.
long ended_process() {
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    return gone;
}

// An intent record as the writer leaves it on disk: its head, each path as its length, a
// blank and the path, and its end line (left out for a record cut short).
std::string record(const std::vector<std::string>& paths, bool complete) {
    std::string out = "korvlib group\n";
    for (const std::string& p : paths) out += std::to_string(p.size()) + " " + p + "\n";
    if (complete) out += "end\n";
    return out;
}

class CommitGroup : public StoreTest {};

TEST_F(CommitGroup, ASaveOfThePairLeavesOnlyThePairEachWithOneName) {
    write_file("tezo.nam", "    0\r\n");
    write_file("tezo.unt", "    0\r\n");
    UnitStore units;
    const std::string nam = units.uname_file_bytes();
    const std::string unt = units.unit_file_bytes();
    const FileImage pair[] = {{"tezo.nam", nam + "x"}, {"tezo.unt", unt + "y"}};
    ASSERT_TRUE(replace_files(pair));
    EXPECT_EQ(read_file("tezo.nam"), nam + "x");
    EXPECT_EQ(read_file("tezo.unt"), unt + "y");
    EXPECT_EQ(dir_names(), (std::vector<std::string>{"tezo.nam", "tezo.unt"}));
    // No hidden second name of an old file stays, so the next save can still rename.
    struct stat st {};
    ASSERT_EQ(::stat("tezo.unt", &st), 0);
    EXPECT_EQ(st.st_nlink, 1u);
}

TEST_F(CommitGroup, AHalfDoneGroupIsFinishedOrDroppedBeforeTemporariesAreCleaned) {
    const std::string dead = std::to_string(ended_process());
    const std::string alive = std::to_string(::getppid());
    const std::string at = "@" + host();
    struct Case {
        const char* what;
        std::string pid;
        bool record_complete;
        bool nam_renamed;  // the first rename was done before the process ended
        bool record_there;
        const char* nam_after;
        const char* unt_after;
        bool side_files_left;
    };
    const Case cases[] = {
        {"committed, no rename done", dead, true, false, true, "new nam", "new unt", false},
        {"committed, one rename done", dead, true, true, true, "new nam", "new unt", false},
        {"record cut short", dead, false, false, true, "old nam", "old unt", false},
        {"no record", dead, true, false, false, "old nam", "old unt", false},
        {"process still running", alive, true, false, true, "old nam", "old unt", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& n : dir_names()) fs::remove(n);
        write_file("tezo.nam", "old nam");
        write_file("tezo.unt", "old unt");
        const std::string nam_tmp = ".tezo.nam.tmp" + c.pid + "-0" + at;
        const std::string unt_tmp = ".tezo.unt.tmp" + c.pid + "-0" + at;
        const std::string nam_old = ".tezo.nam.old" + c.pid + "-0" + at;
        if (c.nam_renamed) {
            ASSERT_EQ(::link("tezo.nam", nam_old.c_str()), 0);
            write_file("tezo.nam", "new nam");
        } else {
            write_file(nam_tmp, "new nam");
        }
        write_file(unt_tmp, "new unt");
        if (c.record_there) {
            write_file(".tezo.nam.commit" + c.pid + "-0" + at,
                       record({nam_tmp, "tezo.nam", unt_tmp, "tezo.unt"}, c.record_complete));
        }
        const std::string names[] = {"tezo.nam", "tezo.unt"};
        finish_and_clean(names);
        EXPECT_EQ(read_file("tezo.nam"), c.nam_after);
        EXPECT_EQ(read_file("tezo.unt"), c.unt_after);
        EXPECT_EQ(dir_names().size() > 2, c.side_files_left)
            << ::testing::PrintToString(dir_names());
    }
}

TEST_F(CommitGroup, ASaveFinishesAGroupThatAnEndedProcessLeftBeforeItWrites) {
    const std::string dead = std::to_string(ended_process());
    const std::string at = "@" + host();
    write_file("tezo.lib", "old lib");
    write_file("tezo.nam", "old nam");
    write_file("tezo.unt", "old unt");
    write_file(".tezo.unt.tmp" + dead + "-0" + at, "new unt");
    write_file(".tezo.nam.tmp" + dead + "-0" + at, "new nam");
    // The record names its own folder's files by name and others by their full path.
    write_file(".tezo.nam.commit" + dead + "-0" + at,
               record({".tezo.nam.tmp" + dead + "-0" + at, "tezo.nam",
                       (fs::current_path() / (".tezo.unt.tmp" + dead + "-0" + at)).string(),
                       (fs::current_path() / "tezo.unt").string()},
                      true));
    ASSERT_TRUE(replace_file("tezo.lib", "new lib"));
    EXPECT_EQ(read_file("tezo.nam"), "new nam");
    EXPECT_EQ(read_file("tezo.unt"), "new unt");
    EXPECT_EQ(read_file("tezo.lib"), "new lib");
    EXPECT_EQ(dir_names(), (std::vector<std::string>{"tezo.lib", "tezo.nam", "tezo.unt"}));
}

TEST_F(CommitGroup, LoadingTheDataSetFinishesAGroupFirstSoTheNewPairIsWhatLoads) {
    const std::string dead = std::to_string(ended_process());
    const std::string at = "@" + host();
    write_file("tezo.nam", "    0\r\n");
    write_file("tezo.unt", "    0\r\n");
    const std::string nam_tmp = ".tezo.nam.tmp" + dead + "-0" + at;
    const std::string unt_tmp = ".tezo.unt.tmp" + dead + "-0" + at;
    write_file(nam_tmp, "    1\r\n    4\r\nNEW\r\n");
    write_file(unt_tmp, "    1\r\n  1  0  4  0  0  0  0  0  2  3\r\n");
    write_file(".tezo.nam.commit" + dead + "-0" + at,
               record({nam_tmp, "tezo.nam", unt_tmp, "tezo.unt"}, true));
    DataSet data;
    const std::optional<LoadFailure> failed = data.load();
    ASSERT_TRUE(failed.has_value()) << "there is no tezo.sys";
    EXPECT_EQ(read_file("tezo.nam"), "    1\r\n    4\r\nNEW\r\n");
    EXPECT_EQ(dir_names(), (std::vector<std::string>{"tezo.nam", "tezo.unt"}));
    // The stores then read the pair that was committed.
    EXPECT_TRUE(data.load_units());
    EXPECT_TRUE(data.load_names());
    EXPECT_TRUE(data.units.slot_in_use(4));
    EXPECT_EQ(data.units.slot_name(4), "NEW");
    EXPECT_NE(data.units.record_of_slot(4), nullptr);
}

TEST_F(CommitGroup, ALinkPlantedAtATemporaryNameIsPassedOverAndWhatItNamesIsUntouched) {
    fs::create_directory("elsewhere");
    write_file("elsewhere/victim", "not yours");
    write_file("tezo.lib", "old lib");
    const std::string planted = ".tezo.lib.tmp" + std::to_string(::getpid()) + "-0@" + host();
    fs::create_symlink("elsewhere/victim", planted);
    ASSERT_TRUE(replace_file("tezo.lib", "new lib"));
    EXPECT_EQ(read_file("tezo.lib"), "new lib");
    EXPECT_EQ(read_file("elsewhere/victim"), "not yours");
    EXPECT_TRUE(fs::is_symlink(planted));
}

}  // namespace
}  // namespace korv::test
