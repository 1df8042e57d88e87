// The file selector over real folders: what is listed, how the bar and the pages move,
// what is returned, and that the screen below comes back.
#include <cstdio>
#include <functional>

#include "support/test_support.h"
#include "ui_fixture.h"

namespace korv {
namespace {

using test::pointer_of;
using test::PointerSetup;
using test::TempDir;
using test::UiRig;
using Script = std::function<void(ScriptedPlatform&)>;

constexpr int TOP = 150, TIL = 171;

std::string numbered(int i, int width) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "F%0*d", width, i);
    return buf;
}

// Files F01.ERR .. Fnn.ERR in the current folder (created in a shuffled order).
void make_files(const TempDir& dir, int n) {
    // Three digits from 100 files on, so that the names keep one length and sort in number order:
    // F099 before F100.
    int width = n >= 100 ? 3 : 2;
    for (int k = 0; k < n; ++k) {
        // For n = 40 the order begins F01, F08, F15. With n = 14, k = 0 and k = 2 would both give
        // F01, so a new caller has to keep n off the multiples of 7.
        int i = (k * 7) % n + 1;  // every name once, as long as 7 does not divide n
        dir.write(numbered(i, width) + ".ERR", "x");
    }
    for (int i = 1; i <= n; ++i) ASSERT_TRUE(dir.exists(numbered(i, width) + ".ERR")) << i;
}

// Row k (1-based) of the list: name shown and whether the bar is on it.
void expect_row(const UiRig& r, int k, const std::string& name, bool bar) {
    // Rows are 20 pixels apart, row 1 from y 60. The two pixels probed there, (8, 60) and (188,
    // 78), lie at opposite corners, so a bar drawn too short or too low is noticed.
    int bg = bar ? GLRED : GGRAY;
    int ty = 40 + 20 * k;
    EXPECT_EQ(r.px(8, ty), bg) << "row " << k;
    EXPECT_EQ(r.px(188, ty + 18), bg) << "row " << k;
    r.expect_text(name, 16, ty + 1, GWHITE, bg);
}

struct Outcome {
    int16_t result;
    std::string name;
    bool screen_restored;
    bool pointer_restored;
};

// Runs select() on the screen of a list below, the script played meanwhile.
Outcome select(UiRig& r, const std::string& phead, const Script& script,
               const std::string& ext = "err") {
    r.paint_background();
    r.sys.placement.limit_pointer(0, 0, 300, 200);
    r.sys.pointer.move_to(77, 123);
    r.sys.pointer.show();
    test::Planes before = r.planes();
    PointerSetup pointer = pointer_of(r.p);
    // Queues the input before the selector starts. Code inside p.call() runs when its turn in the
    // queue comes, with the list on the screen; code written straight in the script runs here,
    // before the list opens.
    script(r.p);
    Outcome o;
    // A marker: a cancelled or empty selection has to overwrite it too.
    o.name = "unchanged";
    o.result = r.sys.file_selector.select(phead, ext, o.name, TOP, TIL);
    o.screen_restored = r.planes() == before;
    o.pointer_restored = pointer_of(r.p) == pointer;
    return o;
}

TEST(FileSelector, FortyFilesPageAndJumpAsTheOperatorExpects) {
    struct Case {
        const char* name;
        Script keys;
        const char* chosen;
        const char* row1;  // name in row 1 when RETURN is pressed
        int bar;           // row of the bar then
    };
    auto times = [](int n, uint8_t key) {
        return [n, key](ScriptedPlatform& p) {
            for (int i = 0; i < n; ++i) p.special(key);
        };
    };
    // With 40 names and 16 rows, row 1 can show F01 to F25. ROLL UP moves the page by 16 with the
    // bar on row 16: F17 on top, F32 chosen; the next one would put F33 on top and is held at F25,
    // with F40 chosen. ROLL DOWN goes back 16 with the bar on row 1, from F25 to F09, then is held
    // at F01. Of 20 presses of DOWN, 15 move the bar and 5 the page, which leaves F06 on top and
    // F21 chosen.
    const Case cases[] = {
        {"ROLL UP", times(1, keycode::ROLL_UP), "F32", "F17", 16},
        {"ROLL UP twice", times(2, keycode::ROLL_UP), "F40", "F25", 16},
        {"ROLL UP three times", times(3, keycode::ROLL_UP), "F40", "F25", 16},
        {"ROLL UP x3, ROLL DOWN",
         [](ScriptedPlatform& p) {
             for (int i = 0; i < 3; ++i) p.special(keycode::ROLL_UP);
             p.special(keycode::ROLL_DOWN);
         },
         "F09", "F09", 1},
        {"ROLL UP x3, ROLL DOWN x2",
         [](ScriptedPlatform& p) {
             for (int i = 0; i < 3; ++i) p.special(keycode::ROLL_UP);
             p.special(keycode::ROLL_DOWN).special(keycode::ROLL_DOWN);
         },
         "F01", "F01", 1},
        {"ROLL DOWN on the first name", times(1, keycode::ROLL_DOWN), "F01", "F01", 1},
        {"L", [](ScriptedPlatform& p) { p.chr('L'); }, "F40", "F25", 16},
        {"l then t", [](ScriptedPlatform& p) { p.chr('l').chr('t'); }, "F01", "F01", 1},
        // Home and End jump as T and L do.
        {"End", times(1, keycode::HELP), "F40", "F25", 16},
        {"ROLL UP, then Home",
         [](ScriptedPlatform& p) { p.special(keycode::ROLL_UP).special(keycode::HOME); }, "F01",
         "F01", 1},
        {"down 20 scrolls by lines", times(20, keycode::DOWN), "F21", "F06", 16},
        {"up on the first row does not scroll", times(3, keycode::UP), "F01", "F01", 1},
        {"ROLL UP then up 16 scrolls back one line",
         [](ScriptedPlatform& p) {
             p.special(keycode::ROLL_UP);
             for (int i = 0; i < 16; ++i) p.up();
         },
         "F16", "F16", 1},
        {"pointer 16 pixels down is one row", [](ScriptedPlatform& p) { p.move(0, 16); }, "F02",
         "F01", 2},
        {"pointer into the bottom zone scrolls one line each time",
         [](ScriptedPlatform& p) {
             // The pointer is put back on row 16 after each line, so a small motion there
             // does nothing and each push into the zone below scrolls one line.
             p.move(0, 300).move(0, -1).move(0, 1).move(0, 300);
         },
         "F18", "F03", 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        make_files(dir, 40);
        auto r = std::make_unique<UiRig>();
        Outcome o = select(*r, "", [&](ScriptedPlatform& p) {
            c.keys(p);
            // Checked before RETURN, because the list is gone once select() returns.
            p.call([&] {
                expect_row(*r, 1, c.row1, c.bar == 1);
                EXPECT_EQ(r->px(8, 40 + 20 * c.bar), GLRED) << "bar row";
            });
            p.enter();
        });
        EXPECT_EQ(o.result, 0);
        EXPECT_EQ(o.name, c.chosen);
        EXPECT_EQ(r->sys.file_selector.chosen_real_name(), std::string(c.chosen) + ".ERR");
        EXPECT_TRUE(o.screen_restored);
        EXPECT_TRUE(o.pointer_restored);
    }
}

TEST(FileSelector, OneSixteenAndSeventeenFiles) {
    struct Case {
        int files;
        int downs;
        const char* chosen;
        const char* row1;
        int bar;
    };
    // With 17 files, 15 presses of DOWN reach row 16 and the 16th scrolls one line, to F02 on top;
    // further presses change nothing, as the list does not wrap. With 1 or 16 files there is
    // nothing to scroll to.
    const Case cases[] = {
        {1, 3, "F01", "F01", 1},    {16, 16, "F16", "F01", 16}, {17, 15, "F16", "F01", 16},
        {17, 16, "F17", "F02", 16}, {17, 40, "F17", "F02", 16},
    };
    for (Case c : cases) {
        SCOPED_TRACE(testing::Message() << c.files << " files, " << c.downs << " downs");
        TempDir dir;
        make_files(dir, c.files);
        auto r = std::make_unique<UiRig>();
        Outcome o = select(*r, "", [&](ScriptedPlatform& p) {
            p.call([&] {
                // The page as first shown: bar on row 1, rows past the last name empty.
                EXPECT_EQ(r->px(0, 32), GBLACK) << "frame 171";
                EXPECT_EQ(r->px(1, 33), GLBLUE);
                r->expect_text("ERROR FILE  ", 50, 41, GWHITE, GGREEN);
                expect_row(*r, 1, "F01", true);
                for (int k = c.files + 1; k <= 16; ++k) {
                    for (int x = 8; x <= 188; x += 4) ASSERT_EQ(r->px(x, 50 + 20 * k), GGRAY);
                }
                // One row is 16 pixels of pointer travel, not the 20 it takes on the screen, and
                // the range has one step more than the rows shown: 32 for one file, 272 for 16 and
                // for 17.
                EXPECT_EQ(r->p.mouse.max_y(), 16 * (std::min(c.files, 16) + 1));
                EXPECT_FALSE(r->p.mouse.visible());
            });
            for (int i = 0; i < c.downs; ++i) p.down();
            p.call([&] {
                expect_row(*r, 1, c.row1, c.bar == 1);
                EXPECT_EQ(r->px(8, 40 + 20 * c.bar), GLRED);
            });
            p.enter();
        });
        EXPECT_EQ(o.result, 0);
        EXPECT_EQ(o.name, c.chosen);
        EXPECT_TRUE(o.screen_restored);
        EXPECT_TRUE(o.pointer_restored);
    }
}

TEST(FileSelector, EscAndTheRightButtonCancelWithTheEscString) {
    const Script scripts[] = {
        [](ScriptedPlatform& p) { p.down().esc(); },
        [](ScriptedPlatform& p) { p.move(0, 40).click(1); },
    };
    for (const Script& s : scripts) {
        TempDir dir;
        make_files(dir, 5);
        auto r = std::make_unique<UiRig>();
        Outcome o = select(*r, "", s);
        // A cancel also returns 0, so a caller must tell it from a choice by the name, which is
        // then ESC alone.
        EXPECT_EQ(o.result, 0);
        EXPECT_EQ(o.name, "\x1B");
        EXPECT_EQ(r->sys.file_selector.chosen(), -1);
        EXPECT_EQ(r->sys.file_selector.chosen_real_name(), "");
        EXPECT_TRUE(o.screen_restored);
        EXPECT_TRUE(o.pointer_restored);
    }
}

TEST(FileSelector, ALeftPressChoosesTheRowUnderTheBar) {
    TempDir dir;
    make_files(dir, 5);
    auto r = std::make_unique<UiRig>();
    Outcome o = select(*r, "", [](ScriptedPlatform& p) { p.down().down().click(0); });
    EXPECT_EQ(o.result, 0);
    EXPECT_EQ(o.name, "F03");
}

TEST(FileSelector, ExtensionsMatchWithoutRegardToCaseAndOnlyFilesAreListed) {
    TempDir dir;
    // Four of these match: the part after the last dot has to be err, in upper or lower case. That
    // rules out ERRFILE.ER and y.err.bak, lists a.b.err as a.b, and leaves out .err, which has
    // nothing before the dot.
    for (const char* f : {"Abe.Err", "abd.err", "ABC.ERR", "x.txt", "noext", "ERRFILE.ER",
                          "y.err.bak", "a.b.err", ".err"}) {
        dir.write(f, "x");
    }
    // Matches by its name and is left out for being a folder.
    std::filesystem::create_directory(dir.path() / "folder.err");
    auto r = std::make_unique<UiRig>();
    Outcome o = select(*r, "", [&](ScriptedPlatform& p) {
        p.call([&] {
            // The point (2Eh) sorts before b, so a.b comes first; ABC, abd and Abe follow in one
            // order whatever their case. Row 5 is past the last name and blank.
            expect_row(*r, 1, "a.b", true);
            expect_row(*r, 2, "ABC", false);
            expect_row(*r, 3, "abd", false);
            expect_row(*r, 4, "Abe", false);
            expect_row(*r, 5, " ", false);
        });
        p.down().down().enter();
    });
    FileSelector& fsel = r->sys.file_selector;
    ASSERT_EQ(fsel.name_count, 4);
    EXPECT_EQ(fsel.real_name(0), "a.b.err");
    EXPECT_EQ(fsel.real_name(1), "ABC.ERR");
    EXPECT_EQ(fsel.real_name(3), "Abe.Err");
    EXPECT_EQ(fsel.real_name(4), "");
    EXPECT_EQ(o.result, 0);
    EXPECT_EQ(o.name, "abd");
    EXPECT_EQ(fsel.chosen_real_name(), "abd.err");
    EXPECT_EQ(std::filesystem::path(fsel.chosen_real_path()),
              std::filesystem::absolute(dir.path() / "abd.err"));
}

TEST(FileSelector, NamesSortByTheirBytesWithoutRegardToCaseHighBytesLast) {
    TempDir dir;
    const std::string ete = "\xC3\xA9t\xC3\xA9";  // "ete" with accents, in UTF-8
    for (const std::string& f : {ete + ".err", std::string("zeta.err"), std::string("Alpha.err"),
                                 std::string("_u.err"), std::string("1.err")}) {
        dir.write(f, "x");
    }
    auto r = std::make_unique<UiRig>();
    select(*r, "", [](ScriptedPlatform& p) { p.esc(); });
    const FileSelector& fsel = r->sys.file_selector;
    ASSERT_EQ(fsel.name_count, 5);
    // The underscore (5Fh) lies between the upper-case and the lower-case letters, so it precedes
    // Alpha only if letters are compared as lower case. The accented name begins with C3h and
    // comes last only if bytes are compared unsigned; as a signed value it would come before 1.
    const std::string want[] = {"1", "_u", "Alpha", "zeta", ete};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(fsel.names[static_cast<std::size_t>(i)], want[i]) << i;
}

TEST(FileSelector, LongNamesAreShownCutToTwelveAndOpenedByTheirFullName) {
    TempDir dir;
    dir.write("averyveryverylongname.err", "x");
    auto r = std::make_unique<UiRig>();
    Outcome o = select(*r, "", [&](ScriptedPlatform& p) {
        p.call([&] { expect_row(*r, 1, "averyveryver", true); });
        p.enter();
    });
    // The returned name is cut like the shown one and names no file here, so the file has to be
    // opened through chosen_real_name() or chosen_real_path().
    EXPECT_EQ(o.name, "averyveryver");
    EXPECT_EQ(r->sys.file_selector.chosen_real_name(), "averyveryverylongname.err");
}

TEST(FileSelector, FoldersGivenWithBackslashesOrAbsolutePathsAreSearched) {
    TempDir dir;
    dir.write("sub/deep/BOM.ERR", "x");
    // Lies in the current folder, so it would be chosen if the folder in phead were ignored.
    dir.write("TOP.ERR", "x");
    const std::string phead[] = {"sub\\deep\\", "sub/deep/",
                                 (dir.path() / "sub").string() + "\\deep\\",
                                 "SUB\\Deep\\"};  // written on the old machine, in upper case
    for (const std::string& h : phead) {
        SCOPED_TRACE(h);
        auto r = std::make_unique<UiRig>();
        Outcome o = select(*r, h, [](ScriptedPlatform& p) { p.enter(); });
        EXPECT_EQ(o.result, 0);
        EXPECT_EQ(o.name, "BOM");
        // The path carries the folder's real spelling, also for the upper-case phead, which would
        // not be found as written on a file system that tells case apart.
        EXPECT_EQ(std::filesystem::path(r->sys.file_selector.chosen_real_path()),
                  std::filesystem::absolute(dir.path() / "sub" / "deep" / "BOM.ERR"));
    }
}

TEST(FileSelector, NothingToListReturnsMinusOneAndDrawsNothing) {
    TempDir dir;
    dir.write("a.txt", "x");
    dir.write("err/ONE.ERR", "x");
    // In turn: no match in the folder itself, no such folder, a file in place of a folder, and two
    // patterns longer than the 79 characters that are kept.
    const std::string phead[] = {"", "missing/", "a.txt/", std::string(300, 'q') + "/",
                                 std::string(200, '\\')};
    for (const std::string& h : phead) {
        SCOPED_TRACE(h.substr(0, 20));
        auto r = std::make_unique<UiRig>();
        uint64_t pointer_version = 0;
        // The script queues no input and reads the version at once, after the helper has placed
        // the pointer and before the selector runs, so that the comparison below covers the
        // selector alone.
        Outcome o =
            select(*r, h, [&](ScriptedPlatform& p) { pointer_version = p.mouse.version(); });
        EXPECT_EQ(o.result, -1);
        EXPECT_EQ(o.name, "");
        EXPECT_TRUE(o.screen_restored);
        EXPECT_TRUE(o.pointer_restored);
        EXPECT_EQ(r->p.mouse.version(), pointer_version) << "the pointer is not touched";
        EXPECT_EQ(r->sys.file_selector.name_count, 0);
    }
}

TEST(FileSelector, APatternLongerThan79CharactersIsCutBeforeTheSearch) {
    // A 74-character folder name: "<folder>/*.err" is 80 characters, cut to "<folder>/*.er".
    TempDir dir;
    std::string folder(74, 'd');
    dir.write(folder + "/CUT.ER", "x");
    dir.write(folder + "/FULL.ERR", "x");
    auto r = std::make_unique<UiRig>();
    Outcome o = select(*r, folder + "/", [](ScriptedPlatform& p) { p.enter(); });
    // FULL.ERR has the extension asked for and yet is not found: the cut ending .er must match
    // whole, not as the beginning of a longer one.
    EXPECT_EQ(r->sys.file_selector.name_count, 1);
    EXPECT_EQ(o.name, "CUT");
}

TEST(FileSelector, AtMost99NamesAreCollected) {
    TempDir dir;
    make_files(dir, 120);
    auto r = std::make_unique<UiRig>();
    Outcome o = select(*r, "", [](ScriptedPlatform& p) { p.chr('L').enter(); });
    // The files were made out of order, so F099 as the last name means that the 99 lowest names
    // are kept, not the first 99 the folder happens to give.
    EXPECT_EQ(r->sys.file_selector.name_count, 99);
    EXPECT_EQ(o.name, "F099");
    EXPECT_EQ(r->sys.file_selector.real_name(98), "F099.ERR");
}

}  // namespace
}  // namespace korv
