// Replacing a data file keeps what the file is: a link stays a link and the file it names
// gets the new bytes; a hard-linked file is written in place, so every name sees them; the
// owner, group and mode stay; a file the user may not write is left alone; a folder that
// takes no temporary file still lets a writable file be saved. The old bytes of a file
// written in place are kept in the backup folder until the new ones are on disk.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>

#include <cstdlib>
#include <functional>

#include "store/disk_copy.h"
#include "store/folder.h"
#include "store/library.h"
#include "store/unit_store.h"
#include "store_fixture.h"
#include "support/ordinary_user.h"

namespace korv::test {
namespace {

namespace fs = std::filesystem;

// Follows links to the file they name. If stat fails, the test is marked failed and a zeroed
// struct comes back, so the caller goes on.
struct stat stat_of(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
}

// lstat looks at the name itself; stat would follow the link and report the file behind it. A
// missing path gives false.
bool is_link(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// A small tmpfs of its own while it lives (root only).
class ScopedTmpfs {
  public:
    // Without root, or when the mount is refused, only a plain folder without a size limit exists,
    // so a test must ask mounted() before it relies on a full disk.
    ScopedTmpfs(const fs::path& where, const char* size) : m_where(where) {
        fs::create_directory(where);
        if (::geteuid() != 0) return;
        const std::string opts = std::string("size=") + size;
        m_mounted = ::mount("tmpfs", where.c_str(), "tmpfs", 0, opts.c_str()) == 0;
    }
    ~ScopedTmpfs() {
        // MNT_DETACH takes the mount out of the tree at once even if something in it is still in
        // use. The destructor also runs when a failed ASSERT leaves the test early.
        if (m_mounted) ::umount2(m_where.c_str(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }

  private:
    fs::path m_where;
    bool m_mounted = false;
};

class Replace : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        // Backups go to a folder of the test, never to the home folder of whoever runs it.
        const char* old = std::getenv("XDG_STATE_HOME");
        // Unset and empty are different states, so the flag is kept beside the value. The value is
        // copied because a later setenv may invalidate the pointer getenv gave.
        m_had_state = old != nullptr;
        if (m_had_state) m_old_state = old;
        m_state = (dir() / "state").string();
        ::setenv("XDG_STATE_HOME", m_state.c_str(), 1);
    }
    void TearDown() override {
        if (m_had_state) {
            ::setenv("XDG_STATE_HOME", m_old_state.c_str(), 1);
        } else {
            ::unsetenv("XDG_STATE_HOME");
        }
        StoreTest::TearDown();
    }
    // The backups left in the backup folder.
    std::vector<std::string> backups() const {
        const std::string folder = m_state + "/korvlib/backup";
        // The folder need not exist before a first backup is kept, so a missing one counts as
        // empty.
        if (!fs::exists(folder)) return {};
        return dir_names(folder);
    }
    // A library of three entries loaded from tezo.lib, one of them then renamed, and the
    // bytes that a save of it writes.
    std::string load_and_change_library() {
        write_file("tezo.lib", kLibrary);
        // EXPECT, not ASSERT: a fatal assertion returns without a value, which a function
        // returning a string cannot do.
        EXPECT_TRUE(data.load_library());
        SYMREC r;
        library.get_entry(2, r);
        r.WOD = "CHANGED";
        library.put_entry(2, r);
        // These bytes come from the store in memory; tezo.lib on disk still holds kLibrary until a
        // save.
        return library.lib_file_bytes();
    }

    // The count line is one more than the number of records: 3 stands before entries 1 and 2, so
    // get_entry(2) reads SECOND.
    const std::string kLibrary =
        "       3\r\n" + lib_line(28, 1, "FIRST") + lib_line(28, 2, "SECOND");
    std::string m_state;

  private:
    bool m_had_state = false;
    std::string m_old_state;
};

TEST_F(Replace, ALinkOrAHardLinkToASharedLibraryInAnotherFolderSeesTheSave) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& shared, const fs::path& here)> make;
        // False just for the hard link, which lstat shows as a regular file like any other name of
        // it.
        bool link_stays;
    };
    const Case cases[] = {
        {"a relative symbolic link",
         [](const fs::path&, const fs::path& here) {
             // A relative target is resolved from the folder the link lies in, so ../shared is
             // found from here whatever the working folder is.
             fs::create_symlink("../shared/tezo.lib", here / "tezo.lib");
         },
         true},
        {"an absolute symbolic link",
         [](const fs::path& shared, const fs::path& here) {
             fs::create_symlink(shared / "tezo.lib", here / "tezo.lib");
         },
         true},
        {"a link to a link",
         [](const fs::path& shared, const fs::path& here) {
             // Two steps lead to the shared file. A save that stopped after the first would
             // replace middle.lib and leave the shared bytes old, which the comparison below
             // catches.
             fs::create_symlink(shared / "tezo.lib", here / "middle.lib");
             fs::create_symlink("middle.lib", here / "tezo.lib");
         },
         true},
        {"a hard link",
         [](const fs::path& shared, const fs::path& here) {
             fs::create_hard_link(shared / "tezo.lib", here / "tezo.lib");
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path shared = dir() / "shared";
        const fs::path here = dir() / "here";
        fs::remove_all(shared);
        fs::remove_all(here);
        fs::create_directories(shared);
        fs::create_directories(here);
        write_file((shared / "tezo.lib").string(), kLibrary);
        c.make(shared, here);
        // Taken before the save, because the inode tells a file written in place from a new one
        // renamed over it. It is compared for the hard link alone; behind a symbolic link a new
        // file is allowed.
        const ino_t inode = stat_of((shared / "tezo.lib").string()).st_ino;

        // The load and the save use the bare name tezo.lib, so the working folder decides which
        // name they go through. It is set back before the next round removes this folder.
        fs::current_path(here);
        ASSERT_TRUE(data.load_library());
        SYMREC r;
        library.get_entry(2, r);
        r.WOD = "CHANGED";
        library.put_entry(2, r);
        ASSERT_TRUE(data.save_library());
        fs::current_path(dir());

        const std::string want =
            "       3\r\n" + lib_line(28, 1, "FIRST") + lib_line(28, 2, "CHANGED");
        EXPECT_EQ(read_file((shared / "tezo.lib").string()), want) << "the shared file";
        EXPECT_EQ(read_file((here / "tezo.lib").string()), want) << "through the name used";
        EXPECT_EQ(is_link((here / "tezo.lib").string()), c.link_stays);
        if (!c.link_stays) {
            EXPECT_EQ(stat_of((shared / "tezo.lib").string()).st_ino, inode) << "written in place";
            // Still two names for one file. Renaming a new file over one of them would have split
            // the pair and left the other name with the old bytes.
            EXPECT_EQ(stat_of((shared / "tezo.lib").string()).st_nlink, 2u);
        }
        // Besides the bytes, this shows that no temporary file stays beside the shared one.
        EXPECT_EQ(dir_names(shared.string()), std::vector<std::string>{"tezo.lib"});
        EXPECT_TRUE(backups().empty()) << "the kept old bytes go once the new ones are on disk";
    }
}

TEST_F(Replace, ModeIsKeptAndANewFileGetsTheUmasksMode) {
    // 04755 keeps its set-user-ID bit here because the process saving the file also owns it; the
    // group member case further down shows the bit being dropped.
    for (const mode_t mode :
         {mode_t{0640}, mode_t{0604}, mode_t{0666}, mode_t{04755}, mode_t{0600}}) {
        SCOPED_TRACE(mode);
        write_file("tezo.nam", "old\r\n");
        ::chmod("tezo.nam", mode);
        ASSERT_TRUE(replace_file("tezo.nam", "new\r\n"));
        EXPECT_EQ(stat_of("tezo.nam").st_mode & 07777, mode);
        EXPECT_EQ(read_file("tezo.nam"), "new\r\n");
    }
    ::unlink("tezo.nam");
    // With the mask 027 a new file asked for with 0666 comes out as 0640. The old mask returns
    // before the check, so later files are not affected.
    const mode_t mask = ::umask(027);
    ASSERT_TRUE(replace_file("tezo.nam", "new\r\n"));
    ::umask(mask);
    EXPECT_EQ(stat_of("tezo.nam").st_mode & 07777, 0640u);
}

TEST_F(Replace, AFileOfAnotherOwnerKeepsOwnerGroupAndModeWhenRootSavesIt) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another owner needs root";
    for (const mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{06755}}) {
        SCOPED_TRACE(mode);
        write_file("tezo.unt", "old\r\n");
        // The owner is set before the mode, since a change of owner may clear the set-ID bits: in
        // the other order 06755 could already be 0755 before the save.
        ASSERT_EQ(::chown("tezo.unt", kUser, kGroup), 0);
        ASSERT_EQ(::chmod("tezo.unt", mode), 0);
        ASSERT_TRUE(replace_file("tezo.unt", "new\r\n"));
        const struct stat st = stat_of("tezo.unt");
        EXPECT_EQ(st.st_uid, kUser);
        EXPECT_EQ(st.st_gid, kGroup);
        EXPECT_EQ(st.st_mode & 07777, mode) << "the owner is the old one, so the bits stay";
        EXPECT_EQ(read_file("tezo.unt"), "new\r\n");
    }
    EXPECT_EQ(dir_names(), std::vector<std::string>{"tezo.unt"});
}

// The cases where the file cannot be replaced by a new one: it is written in place, its
// old bytes kept until then; owner, group, mode and inode stay.
TEST_F(Replace, AFileThatCannotChangeHandsOrWhoseFolderTakesNoNewFileIsWrittenInPlace) {
    if (::geteuid() != 0) GTEST_SKIP() << "saving as another user and group member needs root";
    struct Case {
        const char* what;
        uid_t file_owner;
        gid_t file_group;
        mode_t file_mode;
        mode_t folder_mode;  // the folder belongs to root
        uid_t saver;
        std::vector<gid_t> saver_groups;
    };
    // An ordinary user cannot give a file to another owner, nor to a group he is not in, so a new
    // file could not take over the old one's owner or group in those cases. In the third case
    // owner and group would fit, but the folder's 0755 lets only root add a file. Each file itself
    // is writable for the saver, by owner, group or other bits, so writing in place remains
    // possible.
    const Case cases[] = {
        {"a group member saves another user's file",
         kOtherUser,
         kGroup,
         0664,
         0775,
         kUser,
         {kGroup}},
        {"the owner saves a file of a group he is not in",
         kUser,
         kOtherGroup,
         0644,
         0777,
         kUser,
         {}},
        {"the folder is not writable, the file is", kUser, kGroup, 0640, 0755, kUser, {}},
        {"the set-user-ID bit of another's file is not carried to the saver",
         kOtherUser,
         kGroup,
         04666,
         0777,
         kUser,
         {kGroup}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = dir() / "data";
        fs::remove_all(folder);
        fs::create_directory(folder);
        const std::string file = (folder / "tezo.lib").string();
        write_file(file, kLibrary);
        ASSERT_EQ(::chown(file.c_str(), c.file_owner, c.file_group), 0);
        ASSERT_EQ(::chmod(file.c_str(), c.file_mode), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.folder_mode), 0);
        // The saver has to pass through the test's own folder to reach the file, so it is opened
        // for searching by others.
        ASSERT_EQ(::chmod(dir().c_str(), 0755), 0);
        const ino_t inode = stat_of(file).st_ino;
        // The saver's backup folder is its own.
        const std::string state = (dir() / "state-user").string();
        // Writing in place first needs a place for the old bytes. In a state folder the saver
        // could not write, the save would be refused before touching the file.
        fs::create_directories(state);
        ASSERT_EQ(::chown(state.c_str(), c.saver, kGroup), 0);
        ::setenv("XDG_STATE_HOME", state.c_str(), 1);

        // Only the save runs as the other user; the setup before it and the checks after it keep
        // root's rights.
        const bool saved = as_user(c.saver, kGroup, c.saver_groups,
                                   [&] { return replace_file(file, "      1\r\n"); });
        ::setenv("XDG_STATE_HOME", m_state.c_str(), 1);
        EXPECT_TRUE(saved);
        const struct stat st = stat_of(file);
        EXPECT_EQ(read_file(file), "      1\r\n");
        // An unchanged inode is the proof of writing in place; owner and group alone could also
        // match on a new file.
        EXPECT_EQ(st.st_ino, inode) << "the same file, written in place";
        EXPECT_EQ(st.st_uid, c.file_owner);
        EXPECT_EQ(st.st_gid, c.file_group);
        EXPECT_EQ(st.st_mode & 0777, c.file_mode & 0777);
        // For the mode 04666 only 0666 remains: the system drops the set-user-ID bit when a user
        // without privileges writes to the file.
        EXPECT_EQ(st.st_mode & 06000, 0u) << "no set-ID bit stays on a file another wrote";
        EXPECT_EQ(dir_names(folder.string()), std::vector<std::string>{"tezo.lib"});
        EXPECT_TRUE(dir_names(state + "/korvlib/backup").empty());
        // Each case starts with a fresh state folder, so a backup found empty speaks for that case
        // alone.
        fs::remove_all(state);
    }
}

TEST_F(Replace, AFileNotWritableForTheUserIsNotReplaced) {
    // Folds both conditions, the save refused and the report naming this file, into one truth
    // value, so the same check can run directly or under as_user.
    const auto attempt = [&](const std::string& file) {
        SaveReport report;
        const bool saved = replace_file(file, "new\r\n", &report);
        return !saved && report.failed == file;
    };
    const fs::path folder = dir() / "data";
    fs::create_directory(folder);
    const std::string file = (folder / "tezo.lib").string();
    write_file(file, kLibrary);
    ::chmod(file.c_str(), 0444);
    if (::geteuid() == 0) {
        // Root may write any file, as its open would have done; an ordinary user may not.
        ASSERT_EQ(::chown(folder.c_str(), kUser, kGroup), 0);
        // The user owns the folder as well as the file, so renaming a new file over the old one
        // would succeed. Only the file's own mode 0444 speaks against it, and the save has to
        // honour that.
        ASSERT_EQ(::chown(file.c_str(), kUser, kGroup), 0);
        ASSERT_EQ(::chmod(dir().c_str(), 0755), 0);
        EXPECT_TRUE(as_user(kUser, kGroup, {}, [&] { return attempt(file); }));
    } else {
        EXPECT_TRUE(attempt(file));
    }
    EXPECT_EQ(read_file(file), kLibrary);
    EXPECT_EQ(stat_of(file).st_mode & 07777, 0444u);
    EXPECT_EQ(dir_names(folder.string()), std::vector<std::string>{"tezo.lib"});
}

TEST_F(Replace, AFolderThatTakesNoNewFileStillSavesAWritableFile) {
    // Without root, the folder's own mode says no; as root, the save runs as a user.
    const fs::path folder = dir() / "data";
    fs::create_directory(folder);
    const std::string file = (folder / "tezo.nam").string();
    write_file(file, "old\r\n");
    ::chmod(folder.c_str(), 0555);
    bool saved = false;
    if (::geteuid() == 0) {
        // The file goes to the user while the folder stays root's with mode 0555, so the user can
        // write the file but cannot create a temporary one beside it.
        ASSERT_EQ(::chown(file.c_str(), kUser, kGroup), 0);
        ASSERT_EQ(::chmod(dir().c_str(), 0755), 0);
        const std::string state = (dir() / "state-user").string();
        fs::create_directories(state);
        ASSERT_EQ(::chown(state.c_str(), kUser, kGroup), 0);
        ::setenv("XDG_STATE_HOME", state.c_str(), 1);
        saved = as_user(kUser, kGroup, {}, [&] { return replace_file(file, "new\r\n"); });
        ::setenv("XDG_STATE_HOME", m_state.c_str(), 1);
    } else {
        // Here the process owns the folder, but 0555 has no write bit even for the owner.
        saved = replace_file(file, "new\r\n");
    }
    ::chmod(folder.c_str(), 0755);
    EXPECT_TRUE(saved);
    EXPECT_EQ(read_file(file), "new\r\n");
    EXPECT_EQ(dir_names(folder.string()), std::vector<std::string>{"tezo.nam"});
}

TEST_F(Replace, AFileWrittenInPlaceThatRunsOutOfRoomGetsItsOldBytesBack) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
    const fs::path folder = dir() / "small";
    ScopedTmpfs tmpfs(folder, "64k");
    if (!tmpfs.mounted()) GTEST_SKIP() << "cannot mount a tmpfs";
    // The 20000 old bytes fit into 64 KiB, the 200000 new ones do not, so the write fails for lack
    // of room and not at the open.
    const std::string old = std::string(20000, 'o');
    write_file((folder / "tezo.lib").string(), old);
    // The second name forces writing in place; with a separate new file the old bytes would never
    // be at risk. The backup lies in the state folder outside the tmpfs, so the full disk does not
    // prevent keeping it.
    fs::create_hard_link(folder / "tezo.lib", folder / "other.lib");
    SaveReport report;
    EXPECT_FALSE(replace_file((folder / "tezo.lib").string(), std::string(200000, 'n'), &report));
    EXPECT_EQ(report.failed, (folder / "tezo.lib").string());
    // The report's kept field would matter only if the old bytes had to stay in the backup folder.
    // Here they were put back, and the backup is removed as well.
    EXPECT_TRUE(report.kept.empty()) << "the old bytes are back in their file";
    EXPECT_EQ(read_file((folder / "tezo.lib").string()), old);
    EXPECT_EQ(read_file((folder / "other.lib").string()), old);
    EXPECT_TRUE(backups().empty());
}

TEST_F(Replace, OldBytesThatCannotBeKeptStopTheSaveBeforeTheFileIsTouched) {
    // No backup folder can be made (its place is a file): a hard-linked file is not written.
    write_file((dir() / "state").string(), "in the way");
    write_file("tezo.lib", kLibrary);
    // The hard link is what makes a backup necessary, since the save must then write over the only
    // copy of the old bytes.
    fs::create_hard_link("tezo.lib", "other.lib");
    EXPECT_FALSE(replace_file("tezo.lib", "new\r\n"));
    EXPECT_EQ(read_file("tezo.lib"), kLibrary);
    // The state entry is still the file that was in the way, and no temporary file was added.
    EXPECT_EQ(dir_names(), (std::vector<std::string>{"other.lib", "state", "tezo.lib"}));
}

TEST_F(Replace, TheBackupFolderFollowsTheStateFolderOrTheHomeFolder) {
    EXPECT_EQ(backup_folder(), m_state + "/korvlib/backup");
    ::unsetenv("XDG_STATE_HOME");
    const char* home = std::getenv("HOME");
    // HOME is copied before setenv changes it. XDG_STATE_HOME needs no such care here, because
    // TearDown restores it.
    const std::string old_home = home != nullptr ? home : "";
    ::setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(backup_folder(), "/home/someone/.local/state/korvlib/backup");
    ::setenv("XDG_STATE_HOME", "relative/not/used", 1);
    // A relative state folder is ignored and the home folder used, as if the variable were unset;
    // otherwise backups would land wherever the program happened to run.
    EXPECT_EQ(backup_folder(), "/home/someone/.local/state/korvlib/backup");
    if (home != nullptr) {
        ::setenv("HOME", old_home.c_str(), 1);
    } else {
        ::unsetenv("HOME");
    }
}

TEST_F(Replace, TemporaryFilesOfAKilledSaveGoOnceTheirProcessIsGone) {
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    // A process that has ended.
    const pid_t gone = ::fork();
    // _exit ends the child without running the test program's exit handlers or flushing its copied
    // buffers. The waitpid after it matters too: until the child is reaped, its number still
    // counts as an existing process.
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string dead = std::to_string(gone);
    // The parent is a running process other than this one, so the test covers both a foreign live
    // process and its own number.
    const std::string alive = std::to_string(::getppid());
    // A name is removed only if it is this data file's temporary, carries a process number, and
    // that process is gone from this machine. A number from another machine says nothing here, as
    // the folder may be shared, so such a file stays; a name without a machine is taken as local.
    const struct {
        std::string name;
        bool removed;
    } cases[] = {
        {".tezo.lib.tmp" + dead + "-0@" + host, true},
        {".tezo.lib.tmp" + dead + "-3", true},  // named without the machine
        {".tezo.lib.tmp" + alive + "-0@" + host, false},
        {".tezo.lib.tmp" + std::to_string(::getpid()) + "-0@" + host, false},
        {".tezo.lib.tmp" + dead + "-0@another-machine", false},
        {".tezo.lib.old" + dead + "-0@" + host, false},  // a second name of an old file
        {".tezo.nam.tmp" + dead + "-0@" + host, false},  // another file's
        {".tezo.lib.tmpX-0@" + std::string(host), false},
        {"tezo.lib.tmp" + dead + "-0", false},
    };
    write_file("tezo.lib", kLibrary);
    for (const auto& c : cases) write_file(c.name, "left over");
    // Called directly first, so that each name is judged without a save creating files of its own.
    remove_stale_temporaries("tezo.lib");
    for (const auto& c : cases) EXPECT_EQ(file_exists(c.name), !c.removed) << c.name;
    // A save removes them too, in the folder of the file a link names.
    fs::create_directory("shared");
    fs::rename("tezo.lib", "shared/tezo.lib");
    fs::create_symlink("shared/tezo.lib", "tezo.lib");
    // The leftover lies beside the real file, not beside the link, because a save makes its
    // temporary in the folder where the rename will happen.
    const std::string stale = "shared/.tezo.lib.tmp" + dead + "-1@" + host;
    write_file(stale, "left over");
    ASSERT_TRUE(replace_file("tezo.lib", "new\r\n"));
    EXPECT_FALSE(file_exists(stale));
    EXPECT_EQ(dir_names("shared"), std::vector<std::string>{"tezo.lib"});
}

TEST_F(Replace, TheUnitFilesAreReplacedTogetherOrNotAtAll) {
    // tezo.unt stands in the way as a folder: tezo.nam, whose new file was complete, stays
    // old too.
    write_file("tezo.nam", "    0\r\n");
    // One named slot and no unit record: the later save writes one entry to tezo.nam but a count
    // of 0 to tezo.unt.
    units.set_name_entry(4, {"NEW", 0});
    units.set_unit_count(1);
    ::mkdir("tezo.unt", 0755);
    // The name file must not be renamed into place before the unit file is known to succeed, or
    // new names would stand beside old units.
    EXPECT_FALSE(data.save_units());
    EXPECT_EQ(read_file("tezo.nam"), "    0\r\n");
    EXPECT_EQ(dir_names(), (std::vector<std::string>{"tezo.nam", "tezo.unt"}));
    ::rmdir("tezo.unt");
    write_file("tezo.unt", "    0\r\n");
    ASSERT_TRUE(data.save_units());
    EXPECT_EQ(read_file("tezo.nam"), "    1\r\n    4\r\nNEW\r\n");
    EXPECT_EQ(read_file("tezo.unt"), "    0\r\n");
}

// Stores large enough that their files fill a small disk.
void fill_units(UnitStore& u) {
    u.clear_units();
    for (int16_t s = 0; s < 60; ++s) {
        UNITREC r{};
        r.NUM = 255;
        // A failed ASSERT leaves only this function, not the test that called it. The size checks
        // there notice a store filled just in part.
        ASSERT_TRUE(u.put_unit(s, unitrec_to_bytes(r)));
        u.set_name_entry(s, {"UNIT" + std::to_string(s), 0});
    }
    u.set_unit_count(u.units_in_use());
}

TEST_F(Replace, AFullDiskBetweenTheTwoUnitFilesLeavesTheOldPairWhole) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
    fill_units(units);
    const std::string nam = units.uname_file_bytes();
    const std::string unt = units.unit_file_bytes();
    // The sizes decide where the disk fills: under 4000 bytes the name file fits into 64 KiB,
    // while over 90000 the unit file cannot. The failure therefore falls on the second file, after
    // the first one's new file is complete.
    ASSERT_LT(nam.size(), 4000u);
    ASSERT_GT(unt.size(), 90000u);
    struct Case {
        const char* what;
        bool unit_file_hard_linked;  // written in place, after the name file's new file
    };
    for (const Case c : {Case{"both replaced by new files", false},
                         Case{"the unit file written in place", true}}) {
        SCOPED_TRACE(c.what);
        const fs::path folder = dir() / "small";
        ScopedTmpfs tmpfs(folder, "64k");
        if (!tmpfs.mounted()) GTEST_SKIP() << "cannot mount a tmpfs";
        const std::string old_nam = "    1\r\n    0\r\nOLD\r\n";
        const std::string old_unt = "    1\r\n  1  0  0  0  0  0  0  0  1  1\r\n";
        write_file((folder / "tezo.nam").string(), old_nam);
        write_file((folder / "tezo.unt").string(), old_unt);
        // With a second name the unit file is overwritten itself, so the old pair survives only if
        // its bytes are put back from the backup.
        if (c.unit_file_hard_linked) fs::create_hard_link(folder / "tezo.unt", folder / "copy.unt");
        // save_units works on the bare names in the working folder, which is why the report says
        // tezo.unt without a path. The test leaves the folder again before the tmpfs is unmounted.
        fs::current_path(folder);
        SaveReport report;
        EXPECT_FALSE(data.save_units(&report));
        fs::current_path(dir());
        EXPECT_EQ(report.failed, "tezo.unt");
        EXPECT_EQ(read_file((folder / "tezo.nam").string()), old_nam);
        EXPECT_EQ(read_file((folder / "tezo.unt").string()), old_unt);
        std::vector<std::string> want = {"tezo.nam", "tezo.unt"};
        // The listing is compared in sorted order, so copy.unt belongs before the tezo files.
        if (c.unit_file_hard_linked) want.insert(want.begin(), "copy.unt");
        EXPECT_EQ(dir_names(folder.string()), want) << "no temporary file left";
        EXPECT_TRUE(backups().empty());
    }
}

TEST_F(Replace, AStoreTellsWhenItsFileWasChangedOnDiskSinceItWasLoadedOrSaved) {
    const std::string mine = load_and_change_library();
    EXPECT_FALSE(data.library_changed_on_disk()) << "as loaded";
    // The same bytes written anew (another copy that saved without a change): nothing lost.
    write_file("tezo.lib.new", kLibrary);
    // The rename brings a new inode and a new time with equal bytes. The answer false means that
    // the contents are compared, not the file's identity or date.
    fs::rename("tezo.lib.new", "tezo.lib");
    EXPECT_FALSE(data.library_changed_on_disk());
    // Another program's save.
    write_file("tezo.lib", kLibrary + lib_line(28, 3, "THEIRS"));
    EXPECT_TRUE(data.library_changed_on_disk());
    // The save goes through although the file was changed: the store only reports the change, and
    // a caller who wants to spare the other's bytes must ask before saving.
    ASSERT_TRUE(data.save_library());
    EXPECT_FALSE(data.library_changed_on_disk()) << "as saved";
    EXPECT_EQ(read_file("tezo.lib"), mine);
    // Gone, or no longer a file: writing loses nothing of another's.
    ::unlink("tezo.lib");
    EXPECT_FALSE(data.library_changed_on_disk());

    write_file("tezo.nam", "    1\r\n    0\r\nA\r\n");
    write_file("tezo.unt", "    0\r\n");
    ASSERT_TRUE(data.load_names());
    ASSERT_TRUE(data.load_units());
    EXPECT_FALSE(data.units_changed_on_disk());
    for (const char* other : {"tezo.nam", "tezo.unt"}) {
        SCOPED_TRACE(other);
        // Writing the old bytes back turns the answer to false again, so it is worked out from the
        // file as it is now and not remembered. A change in either of the two files is enough for
        // true.
        const std::string before = read_file(other);
        write_file(other, before + "\r\n");
        EXPECT_TRUE(data.units_changed_on_disk());
        write_file(other, before);
        EXPECT_FALSE(data.units_changed_on_disk());
    }
    units.rename_slot(0, "B");
    write_file("tezo.unt", "    0\r\n\r\n");
    // The save overwrites the foreign change to tezo.unt and makes the bytes just written the new
    // basis of comparison for both files.
    ASSERT_TRUE(data.save_units());
    EXPECT_FALSE(data.units_changed_on_disk());
}

TEST_F(Replace, RecoveryFilesLieBesideTheDataFilesUnderANameNotYetTaken) {
    const std::string mine = load_and_change_library();
    std::vector<std::string> name;
    // The two flags choose the library and the unit files, and only names of the chosen files
    // count as taken. The first call finds tezo.lib.rec free; the second finds it in use and moves
    // on to rec2.
    ASSERT_TRUE(data.save_library_recovery(data.recovery_suffix(true, false), name));
    EXPECT_EQ(name, std::vector<std::string>{"tezo.lib.rec"});
    ASSERT_TRUE(data.save_library_recovery(data.recovery_suffix(true, false), name));
    EXPECT_EQ(name, std::vector<std::string>{"tezo.lib.rec2"});
    EXPECT_EQ(read_file("tezo.lib.rec"), mine);
    EXPECT_EQ(read_file("tezo.lib.rec2"), mine);
    EXPECT_EQ(read_file("tezo.lib"), kLibrary) << "the data file is never written";

    // The two unit files share a suffix: the first free for both.
    write_file("TEZO.NAM", "    0\r\n");
    write_file("tezo.unt", "    0\r\n");
    // Only the unit file's rec name is taken. TEZO.NAM.rec would be free, yet both files get rec2,
    // so that files of one session can be recognised as a pair.
    write_file("tezo.unt.rec", "an earlier session's");
    units.set_name_entry(9, {"NINE", 0});
    std::vector<std::string> names;
    ASSERT_TRUE(data.save_units_recovery(data.recovery_suffix(false, true), names));
    // The recovery name keeps the spelling of the data file found on disk, here in capitals.
    EXPECT_EQ(names, (std::vector<std::string>{"TEZO.NAM.rec2", "tezo.unt.rec2"}));
    EXPECT_EQ(read_file("TEZO.NAM.rec2"), units.uname_file_bytes());
    EXPECT_EQ(read_file("tezo.unt.rec2"), units.unit_file_bytes());
    EXPECT_EQ(read_file("tezo.unt.rec"), "an earlier session's");

    write_file("tezo.lib.recent", "not a recovery file");
    write_file("tezo.sys.rec", "not one of the files asked for");
    // The list takes in recovery files of earlier sessions too, and sorts capitals first. A name
    // such as tezo.lib.recent does not count, since after rec only a number may follow.
    EXPECT_EQ(data.recovery_files(),
              (std::vector<std::string>{"TEZO.NAM.rec2", "tezo.lib.rec", "tezo.lib.rec2",
                                        "tezo.unt.rec", "tezo.unt.rec2"}));
}

}  // namespace
}  // namespace korv::test
