// What the operator keeps when another program saves the same folder meanwhile, and when a
// session ends without the exit questions (the terminal hangs up, the display goes away):
// the files on disk, the questions on the screen and the lines on the console.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include "support/test_support.h"

namespace korv {
namespace {

using test::TempDir;

// True when the question frame (entry 33) shows text, drawn as a fresh screen draws it.
bool question_shows(const System& sys, const std::string& text) {
    // A question puts one saved frame on the screen; with none up, or with one frame over another,
    // the pixels below would belong to something else, so the answer is no at once.
    if (sys.planes.saves_pushed != 1) return false;
    ScriptedPlatform rp;
    auto ref = std::make_unique<System>(rp);
    // The reference screen gets the same black ground behind the text as the question frame,
    // because the comparison covers the background pixels of the letters too.
    ref->planes.fill_box(150, 150, 600, 205, 0);
    ref->font.text(text, 250, 169, 15, 0);
    // Compares the character cells of text, 16 rows high and 8 pixels wide each. For the 32
    // characters of "REPLACE LIBRARY FILE  [Y] or [N]" that is x 250 to 505 and y 169 to 184. The
    // frame's border and whatever follows the text are not looked at.
    for (int y = 169; y < 169 + 16; ++y) {
        for (int x = 250; x < 250 + 8 * static_cast<int>(text.size()); ++x) {
            if (sys.planes.pixel(x, y) != ref->planes.pixel(x, y)) return false;
        }
    }
    return true;
}

// A change of the library as an editor makes it: entry n renamed, the flag raised.
void rename_entry(System& sys, int n, const std::string& name) {
    // The record is read whole before the name is replaced, so that putting it back keeps its
    // other fields as they were. n must fit in 16 bits.
    SYMREC r;
    sys.library.get_entry(static_cast<int16_t>(n), r);
    r.WOD = name;
    sys.library.put_entry(static_cast<int16_t>(n), r);
    // The store is changed directly here, with no editor to report it, so the flag that leads to
    // the exit question is raised by hand.
    sys.main_menu.library_changed = 1;
}

// Counterpart of rename_entry for the units. The one flag stands for both tezo.nam and tezo.unt,
// which are asked about and recovered as a pair.
void rename_unit(System& sys, int slot, const std::string& name) {
    sys.units.rename_slot(slot, name);
    sys.main_menu.units_changed = 1;
}

bool holds(const std::string& bytes, const std::string& text) {
    return bytes.find(text) != std::string::npos;
}

// Two copies of the program in one folder, both loaded before either saves: the first
// saves; the second is asked before it replaces what the first wrote.
TEST(TwoCopies, TheSecondSaveAsksBeforeReplacingTheFirstOnesFile) {
    // ask is the ordinary exit question, which the second copy gets first and answers with y.
    // changed_question is the one that must follow when the file on disk is no longer the one it
    // loaded, and answer goes to that one.
    struct Case {
        const char* what;
        const char* file;
        std::function<void(System&, const std::string&)> change;
        const char* ask;
        const char* changed_question;
        char answer;
    };
    // In each case both copies rename the same entry or slot, so a file written by the second copy
    // can hold SECOND but no longer FIRST.
    const Case cases[] = {
        {"library, N keeps the other version", "tezo.lib",
         [](System& s, const std::string& n) { rename_entry(s, 50, n); },
         "REPLACE LIBRARY FILE  [Y] or [N]", "LIBRARY FILE CHANGED  REPLACE [Y] or [N]", 'n'},
        {"library, Y replaces it", "tezo.lib",
         [](System& s, const std::string& n) { rename_entry(s, 51, n); },
         "REPLACE LIBRARY FILE  [Y] or [N]", "LIBRARY FILE CHANGED  REPLACE [Y] or [N]", 'y'},
        {"unit files, N keeps the other version", "tezo.nam",
         [](System& s, const std::string& n) { rename_unit(s, 1, n); },
         "REPLACE UNIT FILE  [Y] or [N]", "UNIT FILE CHANGED  REPLACE [Y] or [N]", 'n'},
        {"unit files, Y replaces them", "tezo.nam",
         [](System& s, const std::string& n) { rename_unit(s, 2, n); },
         "REPLACE UNIT FILE  [Y] or [N]", "UNIT FILE CHANGED  REPLACE [Y] or [N]", 'y'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        test::write_data_set(dir);
        ScriptedPlatform second_platform;
        auto second = std::make_unique<System>(second_platform);
        // The second copy loads the data set here, before the first one saves; started any later
        // it would load the first one's file and find nothing changed on disk.
        ASSERT_TRUE(test::start_system(*second));

        // The first copy changes the file and saves it.
        ScriptedPlatform first_platform;
        auto first = std::make_unique<System>(first_platform);
        // The whole session of the first copy: the change is made while the main menu waits, ESC
        // leaves, and y answers its single question, since nobody else has written the file.
        first_platform.call([&] { c.change(*first, "FIRST"); }).esc().chr('y');
        EXPECT_EQ(run_program(*first), 0);
        ASSERT_TRUE(holds(dir.read(c.file), "FIRST"));
        // The exact bytes of the first save, so that the N cases can tell an untouched file from
        // one written again with similar contents.
        const std::string firsts = dir.read(c.file);

        // The second, which loaded the file before that save, leaves with its own change.
        ScriptedPlatform& p = second_platform;
        // These are set by steps of the script and checked after the run. A step that is not
        // reached leaves its flag false, so the test fails instead of passing unnoticed.
        bool asked = false;
        bool asked_again = false;
        bool flags_kept = false;
        p.call([&] { c.change(*second, "SECOND"); }).esc();
        p.call([&] { EXPECT_TRUE(question_shows(*second, c.ask)); }).chr('y');
        // The y to the ordinary question does not write yet: the file differs from what was
        // loaded, so the second question has to be standing now.
        p.call([&] { asked = question_shows(*second, c.changed_question); }).chr(c.answer);
        if (c.answer == 'n') {
            // Back in the main menu with the change in memory; leaving again asks again.
            p.call([&] {
                // No frame is up, so this is the menu itself. A case raises just one of the two
                // flags, the one for its own kind of file, hence the "or".
                flags_kept =
                    second->planes.saves_pushed == 0 && (second->main_menu.library_changed == 1 ||
                                                         second->main_menu.units_changed == 1);
                EXPECT_EQ(dir.read(c.file), firsts) << "the other version stays on disk";
            });
            p.esc();
            // N at the ordinary question gives the change up and ends the run with nothing
            // written, so the first copy's file must still be there afterwards.
            p.call([&] { asked_again = question_shows(*second, c.ask); }).chr('n');
        }
        // Only the menu is run, as start_system has already loaded the data. run_program does its
        // own start, as the first copy shows, and would load the first one's file.
        second->main_menu.run();
        EXPECT_TRUE(asked) << "the question about the changed file";
        EXPECT_TRUE(p.script_done());
        if (c.answer == 'n') {
            EXPECT_TRUE(flags_kept);
            EXPECT_TRUE(asked_again);
            EXPECT_EQ(dir.read(c.file), firsts);
        } else {
            EXPECT_TRUE(holds(dir.read(c.file), "SECOND")) << "replaced, as the operator said";
            EXPECT_FALSE(holds(dir.read(c.file), "FIRST"));
        }
    }
}

TEST(TwoCopies, ASaveOfTheSameBytesByTheOtherCopyAsksNothing) {
    TempDir dir;
    test::write_data_set(dir);
    ScriptedPlatform p;
    auto sys = std::make_unique<System>(p);
    ASSERT_TRUE(test::start_system(*sys));
    // Another copy wrote the library again as it was (a new file, the same bytes).
    const std::string lib = dir.read("tezo.lib");
    // The copy is written under another name and then renamed over tezo.lib, so the name leads to
    // a new file with old contents. A check going by the file's identity or time would ask here;
    // one going by the bytes does not.
    dir.write("tezo.lib.other", lib);
    std::filesystem::rename(dir.path() / "tezo.lib.other", dir.path() / "tezo.lib");
    p.call([&] { rename_entry(*sys, 50, "MINE"); }).esc().chr('y');
    // The script holds a single y, so a question about a changed file would find no answer left.
    sys->main_menu.run();
    EXPECT_TRUE(p.script_done()) << "no further question";
    EXPECT_TRUE(holds(dir.read("tezo.lib"), "MINE"));
}

// The ways a session ends without the operator, each at some moment of the run.
struct LostSession {
    const char* what;
    // Called from a step of the script, while the program is running. The platform is handed over
    // because losing the display is a state of that platform, whereas a signal goes to the
    // process.
    std::function<void(ScriptedPlatform&)> end;
};
// Unhandled, SIGHUP would end the test process itself, so it is raised while run_program is at
// work. raise returns after the handler has run, and the program then has to notice the hang-up by
// itself.
const LostSession kLost[] = {
    {"SIGHUP", [](ScriptedPlatform&) { std::raise(SIGHUP); }},
    {"the display lost", [](ScriptedPlatform& p) { p.set_display_lost(); }},
};

TEST(LostSession, ChangesGoToRecoveryFilesBesideTheDataFilesAndTheExitCodeIsZero) {
    for (const LostSession& l : kLost) {
        SCOPED_TRACE(l.what);
        TempDir dir;
        test::write_data_set(dir, 3, 3);
        const std::string lib = dir.read("tezo.lib");
        const std::string nam = dir.read("tezo.nam");
        const std::string unt = dir.read("tezo.unt");
        ScriptedPlatform p;
        auto sys = std::make_unique<System>(p);
        // In the library editor: PART0 deleted, then the session ends while the list is up.
        p.enter().special(keycode::DEL).chr('y');
        // The units are changed behind the library editor's back, so that both flags are up when
        // the session ends and all three recovery files are due.
        p.call([&] { rename_unit(*sys, 0, "RENAMED"); });
        p.call([&] { l.end(p); });
        EXPECT_EQ(run_program(*sys), 0);
        EXPECT_TRUE(p.script_done());
        EXPECT_EQ(dir.read("tezo.lib"), lib) << "the data files are never written";
        EXPECT_EQ(dir.read("tezo.nam"), nam);
        EXPECT_EQ(dir.read("tezo.unt"), unt);
        const std::string rec = dir.read("tezo.lib.rec");
        // The first line is the entry count, 8 characters and a line end. 52 is 50 entries besides
        // the data set's own, plus its 3, less the deleted PART0.
        EXPECT_EQ(rec.substr(0, 10), "      52\r\n");
        EXPECT_FALSE(holds(rec, " PART0\r\n"));
        EXPECT_TRUE(holds(rec, " PART1\r\n"));
        EXPECT_TRUE(holds(dir.read("tezo.nam.rec"), "RENAMED"));
        // Renaming a unit alters tezo.nam alone, yet tezo.unt.rec is written too, with the same
        // bytes as the data file, so that the two recovery files fit together.
        EXPECT_EQ(dir.read("tezo.unt.rec"), unt) << "the pair is written whole";
        EXPECT_TRUE(holds(p.console_log, "[ NOTICE ]  Recovery File Written .. tezo.lib.rec\n"));
        EXPECT_TRUE(holds(p.console_log, "[ NOTICE ]  Recovery File Written .. tezo.nam.rec\n"));
        EXPECT_TRUE(holds(p.console_log, "[ NOTICE ]  Recovery File Written .. tezo.unt.rec\n"));

        // The next start-up says that they are there; a second lost session does not write
        // over them.
        ScriptedPlatform next;
        // A fresh start in the same folder, with the recovery files of the first round still
        // there. It loads tezo.lib, which was not touched, so entry 50 exists again.
        auto again = std::make_unique<System>(next);
        next.call([&] { rename_entry(*again, 50, "LATER"); });
        next.call([&] { l.end(next); });
        EXPECT_EQ(run_program(*again), 0);
        EXPECT_TRUE(holds(next.console_log, "[ NOTICE ]  Recovery File Found .. tezo.lib.rec\n"));
        EXPECT_TRUE(holds(next.console_log, "[ NOTICE ]  Recovery File Found .. tezo.nam.rec\n"));
        EXPECT_TRUE(
            holds(next.console_log, "[ NOTICE ]  Recovery File Written .. tezo.lib.rec2\n"));
        // The name .rec is taken, so the second round went to .rec2 and the first rescue keeps its
        // bytes.
        EXPECT_EQ(dir.read("tezo.lib.rec"), rec);
        EXPECT_TRUE(holds(dir.read("tezo.lib.rec2"), "LATER"));
        EXPECT_FALSE(dir.exists("tezo.nam.rec2")) << "the unit files were not changed";
    }
}

TEST(LostSession, DuringTheExitQuestionsOnlyWhatNoSaveWroteIsRecovered) {
    for (const LostSession& l : kLost) {
        SCOPED_TRACE(l.what);
        TempDir dir;
        test::write_data_set(dir);
        const std::string nam = dir.read("tezo.nam");
        ScriptedPlatform p;
        auto sys = std::make_unique<System>(p);
        p.call([&] {
            rename_entry(*sys, 50, "SAVED");
            rename_unit(*sys, 0, "RESCUED");
        });
        // YES to the library; the session ends while the unit question waits.
        p.esc().chr('y').call([&] { l.end(p); });
        // The y has saved the library and settled its flag before the session ends, which leaves
        // the unit files as the only unsaved change.
        EXPECT_EQ(run_program(*sys), 0);
        EXPECT_TRUE(holds(dir.read("tezo.lib"), "SAVED"));
        EXPECT_FALSE(dir.exists("tezo.lib.rec"));
        EXPECT_EQ(dir.read("tezo.nam"), nam);
        EXPECT_TRUE(holds(dir.read("tezo.nam.rec"), "RESCUED"));
        EXPECT_TRUE(dir.exists("tezo.unt.rec"));
    }
}

TEST(LostSession, WithNothingChangedNothingIsWritten) {
    for (const LostSession& l : kLost) {
        SCOPED_TRACE(l.what);
        TempDir dir;
        test::write_data_set(dir);
        ScriptedPlatform p;
        auto sys = std::make_unique<System>(p);
        p.enter().call([&] { l.end(p); });
        EXPECT_EQ(run_program(*sys), 0);
        // Counting the folder's entries catches a leftover under whatever name: the four are
        // tezo.sys, tezo.lib, tezo.unt and tezo.nam.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                                std::filesystem::directory_iterator()),
                  4);
        EXPECT_FALSE(holds(p.console_log, "Recovery"));
    }
}

TEST(LostSession, ClosingTheWindowStillAsksTheQuestions) {
    TempDir dir;
    test::write_data_set(dir);
    ScriptedPlatform p;
    auto sys = std::make_unique<System>(p);
    bool asked = false;
    // Closing the window is a request the operator can still answer, unlike a hang-up or a lost
    // display, so it leads to the exit questions and not to recovery files.
    p.call([&] { rename_entry(*sys, 50, "KEPT"); }).close_window();
    p.call([&] { asked = question_shows(*sys, "REPLACE LIBRARY FILE  [Y] or [N]"); }).chr('y');
    EXPECT_EQ(run_program(*sys), 0);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(holds(dir.read("tezo.lib"), "KEPT"));
    EXPECT_FALSE(dir.exists("tezo.lib.rec"));
}

TEST(KilledSave, ItsTemporaryFilesAreRemovedAtTheNextStartOnceItsProcessIsGone) {
    TempDir dir;
    test::write_data_set(dir);
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    // A child that ends at once and is waited for yields a process id that no longer runs. Without
    // the wait it would remain as a zombie, whose id still counts as existing.
    const pid_t gone = ::fork();
    // _exit leaves the child without running the test program's exit handlers or flushing its
    // copied output buffers a second time.
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    // The names carry the process id, a number and the host, since a process id means something
    // only on its own machine.
    const std::string stale[] = {".tezo.lib.tmp" + std::to_string(gone) + "-0@" + host,
                                 ".tezo.nam.tmp" + std::to_string(gone) + "-0@" + host,
                                 ".tezo.unt.tmp" + std::to_string(gone) + "-1@" + host};
    // The parent of the test is a process sure to be alive that is not the test itself, so its
    // file must be left alone.
    const std::string running = ".tezo.unt.tmp" + std::to_string(::getppid()) + "-0@" + host;
    for (const std::string& name : stale) dir.write(name, "half a file");
    dir.write(running, "being written");
    ScriptedPlatform p;
    auto sys = std::make_unique<System>(p);
    p.esc();
    EXPECT_EQ(run_program(*sys), 0);
    for (const std::string& name : stale) EXPECT_FALSE(dir.exists(name)) << name;
    EXPECT_TRUE(dir.exists(running)) << "its process still runs";
}

TEST(LostSession, AFolderThatTakesNoNewFileSendsTheRecoveryFilesToTheBackupFolder) {
    TempDir state;
    TempDir dir;
    test::write_data_set(dir);
    const char* old_state = std::getenv("XDG_STATE_HOME");
    // Copied before setenv, which may make the pointer from getenv invalid.
    const std::string kept_state = old_state != nullptr ? old_state : "";
    ::setenv("XDG_STATE_HOME", state.path().c_str(), 1);
    // Root writes into any folder; for root the folder is made read-only by a mount.
    bool mounted = false;
    if (::geteuid() == 0) {
        // Two steps, because a bind mount does not reliably take the read-only flag when it is
        // first made: the folder is bound onto itself, then that mount is remounted read-only.
        mounted = ::mount(dir.path().c_str(), dir.path().c_str(), nullptr, MS_BIND, nullptr) == 0 &&
                  ::mount(nullptr, dir.path().c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                          nullptr) == 0;
        // The current directory is the folder under the mount until it is entered again.
        std::filesystem::current_path(dir.path());
    } else {
        ::chmod(dir.path().c_str(), 0555);
    }
    // Root without the mount could still write into the folder, so the checks would mean nothing;
    // the restoring below runs all the same.
    if (::geteuid() != 0 || mounted) {
        ScriptedPlatform p;
        auto sys = std::make_unique<System>(p);
        p.call([&] {
            rename_entry(*sys, 50, "ELSEWHERE");
            rename_unit(*sys, 1, "THERE");
        });
        p.call([] { std::raise(SIGHUP); });
        EXPECT_EQ(run_program(*sys), 0);
        const std::string backup = (state.path() / "korvlib" / "backup").string() + "/";
        // For each file the attempt beside the data is reported as failed first, and then the full
        // path in the backup folder where it did go.
        for (const char* file : {"tezo.lib.rec", "tezo.nam.rec", "tezo.unt.rec"}) {
            EXPECT_TRUE(
                holds(p.console_log,
                      std::string("[ ERROR ]  Recovery File Not Written .. ") + file + "\n"));
            EXPECT_TRUE(holds(p.console_log,
                              "[ NOTICE ]  Recovery File Written .. " + backup + file + "\n"));
        }
        EXPECT_TRUE(holds(state.read("korvlib/backup/tezo.lib.rec"), "ELSEWHERE"));
        EXPECT_TRUE(holds(state.read("korvlib/backup/tezo.nam.rec"), "THERE"));
        EXPECT_FALSE(dir.exists("tezo.lib.rec")) << p.console_log;
    }
    // The current directory is moved out before the mount is detached, then the path is entered
    // again, which now leads to the writable folder beneath.
    if (mounted) {
        std::filesystem::current_path(state.path());
        ::umount2(dir.path().c_str(), MNT_DETACH);
        std::filesystem::current_path(dir.path());
    }
    ::chmod(dir.path().c_str(), 0755);
    // An unset variable is unset again, not left empty, so that later tests see the environment
    // they would have had.
    if (old_state != nullptr) {
        ::setenv("XDG_STATE_HOME", kept_state.c_str(), 1);
    } else {
        ::unsetenv("XDG_STATE_HOME");
    }
    // The skip returns from the test, so it stands last, after the folder's modes and the
    // environment have been put back.
    if (::geteuid() == 0 && !mounted) GTEST_SKIP() << "cannot make a read-only bind mount";
}

}  // namespace
}  // namespace korv
