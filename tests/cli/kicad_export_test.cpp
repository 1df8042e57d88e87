// korvlib export kicad at the real size, into a folder that holds footprints already, and
// export equ: the footprint associations as KiCad's footprint assignment tool reads them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>

#include "cli/dataset.h"
#include "cli/export.h"
#include "cli/paths.h"
#include "cli_fixture.h"
#include "sexpr.h"

namespace korv {
namespace {

using test::Folder;
using test::run_korvlib;
using test::Sexpr;

// Millimetres throughout. A pad is taken as round, so one size serves for both directions.
struct PadAt {
    double x, y, size, drill;
};

// The pads come back in the order of the file. The tests below rely on it: they take pads[k] as
// pin k + 1.
std::vector<PadAt> pads_of(const std::string& text) {
    const Sexpr e = test::SexprReader(text).read_all();
    std::vector<PadAt> pads;
    for (const Sexpr* p : e.all("pad")) {
        // Value 0 of a list is its head, so number(1) is the first value after it. For at that is
        // x, with y in number(2); for size it is the width, and the height is not read.
        pads.push_back({p->one("at").number(1), p->one("at").number(2), p->one("size").number(1),
                        p->one("drill").number(1)});
    }
    return pads;
}

TEST(ExportKicadRealSize, TheDemoDip8IsAStandardDip8) {
    Folder out;
    const auto r = run_korvlib({"export", "kicad", test::demo_folder(), "-o", out / "d.pretty"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<PadAt> pads = pads_of(out.read("d.pretty/DIP8.kicad_mod"));
    ASSERT_EQ(pads.size(), 8u);
    // Pins 1 to 4 down the left row, 5 to 8 up the right one: 2.54 mm apart, rows 7.62 mm.
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(pads[k].x, 0, 1e-9);
        EXPECT_NEAR(pads[k].y, 2.54 * k, 1e-9);
        // The right row is counted from its end: k = 0 is pad 8, level with pad 1 at y = 0, and k
        // = 3 is pad 5 at y = 7.62, level with pad 4.
        EXPECT_NEAR(pads[7 - k].x, 7.62, 1e-9);
        EXPECT_NEAR(pads[7 - k].y, 2.54 * k, 1e-9);
    }
    for (const PadAt& p : pads) {
        EXPECT_DOUBLE_EQ(p.size, 1.6);
        EXPECT_DOUBLE_EQ(p.drill, 0.8);
    }
}

TEST(ExportKicadRealSize, PadsShrinkSoThatNoTwoOverlapAtTheSmallestDistance) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> pins;
        const char* options;  // "" or --pad / --drill
        double pad, drill;
    };
    // Pins are in grid steps of 1.27 mm. The closest pair decides for the whole footprint: in
    // ONESTEP the third pin is two steps from its neighbour and still gets the small pad. A size
    // given on the command line is kept, so PADGIVEN has 1.2 mm pads at 1.27 mm; its drill stays
    // at 0.8, since 1.2 - 0.35 = 0.85 leaves room. DRILLGIVEN gives the drill alone and the pad
    // still shrinks to 1.02.
    const Case cases[] = {
        {"ONEPIN", {{0, 0}}, "", 1.6, 0.8},
        {"TWOSTEPS", {{0, 0}, {0, 2}}, "", 1.6, 0.8},
        // 1.27 mm apart: 1.27 - 0.25 = 1.02 mm pads, 1.02 - 0.35 = 0.67 mm drills.
        {"ONESTEP", {{0, 0}, {1, 0}, {3, 0}}, "", 1.02, 0.67},
        // The diagonal: 1.796 mm - 0.25, rounded down to 0.01 mm.
        {"DIAGONAL", {{0, 0}, {1, 1}}, "", 1.54, 0.8},
        {"PADGIVEN", {{0, 0}, {1, 0}}, "pad", 1.2, 0.8},
        {"DRILLGIVEN", {{0, 0}, {1, 0}}, "drill", 1.02, 0.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folder dir;
        test::write_data_set(dir, {}, {{0, c.name, c.pins}});
        Folder out;
        std::vector<std::string> args = {"export", "kicad", dir.path(), "-o", out / "x.pretty"};
        if (std::string(c.options) == "pad") args.insert(args.end(), {"--pad", "1.2"});
        if (std::string(c.options) == "drill") args.insert(args.end(), {"--drill", "0.6"});
        const auto r = run_korvlib(args);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<PadAt> pads =
            pads_of(out.read(std::string("x.pretty/") + c.name + ".kicad_mod"));
        ASSERT_EQ(pads.size(), c.pins.size());
        for (const PadAt& p : pads) {
            EXPECT_NEAR(p.size, c.pad, 1e-9);
            EXPECT_NEAR(p.drill, c.drill, 1e-9);
        }
        // Only sizes the export chose itself are held to the gap: the 1.2 mm pads of PADGIVEN
        // leave 1.27 - 1.2 = 0.07 mm.
        if (std::string(c.options).empty()) {
            EXPECT_EQ(r.err, "");
            for (std::size_t i = 0; i < pads.size(); ++i) {
                for (std::size_t j = i + 1; j < pads.size(); ++j) {
                    const double d = std::hypot(pads[i].x - pads[j].x, pads[i].y - pads[j].y);
                    // Centre distance less two radii is the copper-free gap. ONESTEP meets the
                    // limit exactly, 1.27 - 1.02 = 0.25, so the small tolerance absorbs the
                    // rounding of the doubles.
                    EXPECT_GE(d - pads[i].size, 0.25 - 1e-9) << "copper between pads";
                }
            }
        }
    }
}

// A folder with what an earlier export and the user left in it.
struct Earlier {
    Folder out;
    // Members are initialised in the order of their declaration, so out has to stay above pretty,
    // which is built from it.
    std::string pretty = out / "lib.pretty";
    // The folder holds one footprint that the export will replace, one it does not know, a file
    // that is no footprint and two temporary files. A temporary name ends in the process id and
    // host of its writer. The id 999999999 lies above the largest that Linux gives out, 4194304,
    // so no running process can have it.
    Earlier() {
        out.write("lib.pretty/DIP8.kicad_mod", "old DIP8");
        out.write("lib.pretty/MINE.kicad_mod", "a footprint of my own");
        out.write("lib.pretty/notes.txt", "keep me");
        // A temporary file of an export whose process is gone, and one of a process that
        // still runs (this one's parent), which is not touched.
        out.write("lib.pretty/.TO92.kicad_mod.tmp999999999@" + host(), "half");
        out.write("lib.pretty/.TO92.kicad_mod.tmp" + std::to_string(::getppid()) + "@" + host(),
                  "being written");
    }
    static std::string host() {
        // The buffer starts as zeros and its last byte is never offered to gethostname, so the
        // text is terminated even when a long name is cut off.
        char buf[256] = {};
        ::gethostname(buf, sizeof buf - 1);
        return buf;
    }
};

TEST(ExportKicadIntoAFolder, SaysWhatItReplacedAndAddedAndLeavesTheRest) {
    Folder dir;
    // DIP8 is there already and will be replaced, TO92 is new and will be added. MINE is the one
    // other footprint in the messages; notes.txt and the temporary files are not counted.
    test::write_data_set(dir, {}, {{0, "DIP8", {{0, 0}, {0, 2}}}, {1, "TO92", {{0, 0}, {2, 0}}}});
    Earlier e;
    const auto before = e.out.files();

    const auto dry = run_korvlib({"export", "kicad", dir.path(), "-o", e.pretty, "--dry-run"});
    EXPECT_EQ(dry.status, 0) << dry.err;
    EXPECT_EQ(dry.out, "korvlib export kicad: would replace " + e.pretty +
                           "/DIP8.kicad_mod\n"
                           "korvlib export kicad: would add " +
                           e.pretty +
                           "/TO92.kicad_mod\n"
                           "korvlib export kicad: 2 footprints would be written in " +
                           e.pretty +
                           ": 1 replaced, 1 added, 1 other footprint left as they are; nothing "
                           "was written (--dry-run)\n");
    EXPECT_EQ(e.out.files(), before) << "a dry run writes and removes nothing";

    const auto r = run_korvlib({"export", "kicad", dir.path(), "-o", e.pretty});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "korvlib export kicad: 2 footprints in " + e.pretty +
                         ": 1 replaced, 1 added, 1 other footprint left as they are\n");
    auto after = e.out.files();
    EXPECT_NE(after.at("lib.pretty/DIP8.kicad_mod"), "old DIP8");
    EXPECT_NE(after.at("lib.pretty/TO92.kicad_mod").find("(footprint \"TO92\""), std::string::npos);
    EXPECT_EQ(after.at("lib.pretty/MINE.kicad_mod"), "a footprint of my own");
    EXPECT_EQ(after.at("lib.pretty/notes.txt"), "keep me");
    const std::string running =
        "lib.pretty/.TO92.kicad_mod.tmp" + std::to_string(::getppid()) + "@" + Earlier::host();
    EXPECT_EQ(after.at(running), "being written");
    // With the running process's file set aside, any .tmp name still in the map is either the dead
    // process's leftover or one of this run's own, and both have to be gone.
    after.erase(running);
    for (const auto& [path, bytes] : after) {
        EXPECT_EQ(path.find(".tmp"), std::string::npos) << path << " left behind";
    }
    // files() lists folders as well: lib.pretty itself is the fifth entry beside DIP8, TO92, MINE
    // and notes.txt.
    EXPECT_EQ(after.size(), 5u) << "the folder, two footprints written, two files of the user";

    // Again: both replaced now.
    const auto again = run_korvlib({"export", "kicad", dir.path(), "-o", e.pretty});
    EXPECT_EQ(again.out, "korvlib export kicad: 2 footprints in " + e.pretty +
                             ": 2 replaced, 0 added, 1 other footprint left as they are\n");
}

TEST(ExportKicadIntoAFolder, ADryRunMakesNoFolderAndAFolderInTheWayStopsEverything) {
    Folder dir;
    test::write_data_set(dir, {}, {{0, "DIP8", {{0, 0}, {0, 2}}}, {1, "TO92", {{0, 0}, {2, 0}}}});
    Folder out;
    const auto dry =
        run_korvlib({"export", "kicad", dir.path(), "-o", out / "new.pretty", "--dry-run"});
    EXPECT_EQ(dry.status, 0);
    EXPECT_FALSE(out.exists("new.pretty"));

    out.write("x.pretty/TO92.kicad_mod/inside", "a folder under a footprint's name");
    const auto r = run_korvlib({"export", "kicad", dir.path(), "-o", out / "x.pretty"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "korvlib export kicad: " + (out / "x.pretty") +
                         "/TO92.kicad_mod: not a regular file; it is left as it is\n"
                         "korvlib export kicad: the footprints were not written\n");
    // DIP8 comes before TO92 and nothing stands in its way, so its absence shows that the check
    // goes over every target before the first write.
    EXPECT_FALSE(out.exists("x.pretty/DIP8.kicad_mod")) << "nothing is written before the check";
}

TEST(ExportKicadIntoAFolder, AFolderThatTakesNoFileIsAFailureWithNothingLeft) {
    Folder dir;
    test::write_data_set(dir, {}, {{0, "DIP8", {{0, 0}, {0, 2}}}});
    Folder out;
    out.write("ro.pretty/DIP8.kicad_mod", "old");
    // The old file itself stays writable. What the mode forbids is making a temporary file beside
    // it, which needs write permission on the folder. The mode is put back after the run, since
    // without it an ordinary user could not remove the file from the folder.
    ASSERT_EQ(::chmod((out / "ro.pretty").c_str(), 0555), 0);
    // Root writes into any folder: the export runs as an ordinary user.
    const auto r = test::run_korvlib_as_ordinary_user(
        {"export", "kicad", dir.path(), "-o", out / "ro.pretty"}, {dir.path(), out.path()});
    ::chmod((out / "ro.pretty").c_str(), 0755);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Permission denied"), std::string::npos) << r.err;
    EXPECT_EQ(out.read("ro.pretty/DIP8.kicad_mod"), "old");
    EXPECT_EQ(r.out, "");
}

TEST(ExportKicadIntoAFolder, AReadOnlyFootprintStopsTheExportBeforeAnythingIsWritten) {
    Folder dir;
    test::write_data_set(dir, {}, {{0, "DIP8", {{0, 0}, {0, 2}}}, {1, "TO92", {{0, 0}, {2, 0}}}});
    Folder out;
    out.write("x.pretty/TO92.kicad_mod", "mine, kept");
    // A rename over this file would succeed, because it needs write permission on the folder and
    // not on the file. The export therefore has to look at the file's own mode to keep a read-only
    // footprint.
    ASSERT_EQ(::chmod((out / "x.pretty/TO92.kicad_mod").c_str(), 0444), 0);
    // Root may write any file: the export runs as an ordinary user.
    const auto r = test::run_korvlib_as_ordinary_user(
        {"export", "kicad", dir.path(), "-o", out / "x.pretty"}, {dir.path(), out.path()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "korvlib export kicad: " + (out / "x.pretty/TO92.kicad_mod") +
                         ": not writable; it is left as it is\n"
                         "korvlib export kicad: the footprints were not written\n");
    EXPECT_EQ(out.read("x.pretty/TO92.kicad_mod"), "mine, kept");
    EXPECT_FALSE(out.exists("x.pretty/DIP8.kicad_mod"));
}

TEST(ExportKicadIntoAFolder, AFileThatCannotBeWrittenLeavesEveryOldFileAndNoTemporary) {
    Folder dir;
    test::write_data_set(dir, {}, {{0, "DIP8", {{0, 0}, {0, 2}}}, {1, "TO92", {{0, 0}, {2, 0}}}});
    Folder out;
    out.write("x.pretty/DIP8.kicad_mod", "old DIP8");
    out.write("x.pretty/TO92.kicad_mod", "old TO92");
    // The export runs in this process: a folder under the temporary name of its TO92.
    const std::string blocked =
        "x.pretty/.TO92.kicad_mod.tmp" + std::to_string(::getpid()) + "@" + Earlier::host();
    // A file inside keeps the folder from being removed as an empty one, so opening the temporary
    // file fails with the system's text Is a directory.
    out.write(blocked + "/in", "");
    const auto r = run_korvlib({"export", "kicad", dir.path(), "-o", out / "x.pretty"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "korvlib export kicad: " + (out / blocked) +
                         ": Is a directory\n"
                         "korvlib export kicad: the footprints were not written\n");
    // DIP8 comes first and could have been written. Its old text shows that no footprint takes its
    // final name until all the temporary files are complete.
    EXPECT_EQ(out.read("x.pretty/DIP8.kicad_mod"), "old DIP8");
    EXPECT_EQ(out.read("x.pretty/TO92.kicad_mod"), "old TO92");
    for (const auto& [path, bytes] : out.files()) {
        EXPECT_TRUE(path.find(".DIP8.kicad_mod.tmp") == std::string::npos) << path << " left";
    }
}

// An equivalence file read by the rules of KiCad's footprint assignment tool: a line whose
// first character after blanks is '#', or that is blank, is skipped; otherwise it is
// 'VALUE' then blanks then 'LIBRARY:FOOTPRINT', each between single quotes (a value
// cannot hold one), and nothing else on the line. False on a line that breaks them.
bool read_equ(const std::string& text, std::vector<std::pair<std::string, std::string>>& out,
              std::string& bad_line) {
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        // For a last line without a line end this is text.size() + 1, which ends the loop just the
        // same.
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        std::size_t i = first;
        // Reads one quoted text at the cursor i and moves the cursor behind the closing quote. On
        // failure it changes neither the cursor nor value.
        auto quoted = [&](std::string& value) {
            if (i >= line.size() || line[i] != '\'') return false;
            const std::size_t close = line.find('\'', i + 1);
            if (close == std::string::npos) return false;
            value = line.substr(i + 1, close - i - 1);
            i = close + 1;
            return true;
        };
        std::string value, footprint;
        bool ok = quoted(value);
        const std::size_t gap = i;
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        // i > gap demands at least one blank between the two texts. After a failed first text the
        // && keeps the second from being read.
        ok = ok && i > gap && quoted(footprint);
        ok = ok && line.find_first_not_of(" \t", i) == std::string::npos;
        // Exactly one colon, with text on both sides. In KORVANEX demo:DIP8 it is at index 13, and
        // the search from 14 finds no other. Without a colon the chain stops before colon + 1 is
        // worked out from npos.
        const std::size_t colon = footprint.find(':');
        ok = ok && !value.empty() && colon != std::string::npos && colon > 0 &&
             colon + 1 < footprint.size() && footprint.find(':', colon + 1) == std::string::npos;
        if (!ok) {
            bad_line = line;
            return false;
        }
        out.emplace_back(value, footprint);
    }
    return true;
}

TEST(ExportEqu, OneLineForEveryEntryBoundToAUnitThatKiCadReads) {
    Folder dir;
    // Of the 8 entries 4 are written. O'NEIL is named in its own message. TP has no unit, slot 7
    // of NOWHERE is empty and the unit in slot 5 has no pins; these make up the 3 of the second
    // message.
    test::write_data_set(
        dir,
        {{"NE555", 0},
         {"LM 358 N", 0},
         {"O'NEIL", 0},
         {"TP", -1},
         {"NOWHERE", 7},
         {"EMPTYUNIT", 5},
         {"R/4", 3},
         {"#HASH", 0}},
        {{0, "DIP8", {{0, 0}, {0, 2}}}, {3, "R 1/4W", {{0, 0}, {4, 0}}}, {5, "NOPINS", {}}});
    Folder out;
    const auto r = run_korvlib(
        {"export", "equ", dir.path(), "-o", out / "korv.equ", "--library", "KORVANEX demo"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "korvlib export equ: 4 associations in " + (out / "korv.equ") + "\n");
    EXPECT_EQ(r.err,
              "korvlib export equ: the part name \"O'NEIL\" cannot be written in the file (a ' "
              "or a character outside printable ASCII); left out\n"
              "korvlib export equ: 3 entries without a unit (or bound to a unit without pins) "
              "left out\n");
    std::vector<std::pair<std::string, std::string>> lines;
    std::string bad;
    // In a value the blanks become underscores and the slash stays, as in LM_358_N and R/4; in a
    // footprint name the slash is replaced too, so R 1/4W gives R_1_4W. #HASH is no comment line
    // because a quote stands before the #.
    ASSERT_TRUE(read_equ(out.read("korv.equ"), lines, bad)) << bad;
    // The footprint names of export kicad; names with blanks and a leading # stay whole.
    EXPECT_EQ(lines,
              (std::vector<std::pair<std::string, std::string>>{{"NE555", "KORVANEX demo:DIP8"},
                                                                {"LM_358_N", "KORVANEX demo:DIP8"},
                                                                {"R/4", "KORVANEX demo:R_1_4W"},
                                                                {"#HASH", "KORVANEX demo:DIP8"}}));

    // The same to standard output.
    const auto to_out =
        run_korvlib({"export", "equ", dir.path(), "-o", "-", "--library", "KORVANEX demo"});
    EXPECT_EQ(to_out.status, 0);
    EXPECT_EQ(to_out.out, out.read("korv.equ"));
}

TEST(ExportEqu, TheDemoGivesALineForEachBoundEntry) {
    Folder out;
    const auto r = run_korvlib(
        {"export", "equ", test::demo_folder(), "-o", out / "demo.equ", "--library", "korvanex"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::pair<std::string, std::string>> lines;
    std::string bad;
    ASSERT_TRUE(read_equ(out.read("demo.equ"), lines, bad)) << bad;
    // Every entry of the demo bound to a unit with a footprint, in the order of the library:
    // the CSV export names the same footprints.
    const auto csv = run_korvlib({"export", "csv", test::demo_folder(), "-o", out / "demo.csv"});
    ASSERT_EQ(csv.status, 0);
    std::vector<std::pair<std::string, std::string>> expected;
    const std::string table = out.read("demo.csv");
    // Starts behind the header row. From then on at stands on the start of a row, and every row
    // has to end in CR LF.
    for (std::size_t at = table.find("\r\n") + 2; at < table.size();) {
        const std::size_t end = table.find("\r\n", at);
        std::vector<std::string> fields;
        std::string row = table.substr(at, end - at);
        for (std::size_t f = 0;;) {
            const std::size_t comma = row.find(',', f);
            // For the last field comma is npos; the length is then larger than the rest of the
            // row, and substr cuts it to what is there.
            fields.push_back(row.substr(f, comma - f));
            if (comma == std::string::npos) break;
            f = comma + 1;
        }
        // Field 1 is the part name and field 5 its footprint. An empty field 5 marks an entry
        // without one, which export equ leaves out.
        if (!fields.at(5).empty()) expected.emplace_back(fields[1], "korvanex:" + fields[5]);
        at = end + 2;
    }
    EXPECT_EQ(lines, expected);
    EXPECT_GT(lines.size(), 40u);
}

TEST(ExportEqu, AFileThatCannotBeWrittenIsNamedWithTheReason) {
    Folder dir;
    test::write_data_set(dir, {{"NE555", 0}}, {{0, "DIP8", {{0, 0}, {0, 2}}}});
    const auto before = dir.files();
    // The set's own file is written in small letters, tezo.lib, and the output is refused under
    // TEZO.LIB all the same: the name is compared without regard to case.
    const auto into_lib =
        run_korvlib({"export", "equ", dir.path(), "-o", dir / "TEZO.LIB", "--library", "L"});
    EXPECT_EQ(into_lib.status, 1);
    EXPECT_EQ(into_lib.err, "korvlib export equ: " + (dir / "TEZO.LIB") +
                                " is a data file of the data set; it is never written\n");
    const auto nowhere = run_korvlib(
        {"export", "equ", dir.path(), "-o", dir / "no/such/folder.equ", "--library", "L"});
    EXPECT_EQ(nowhere.status, 1);
    EXPECT_EQ(nowhere.err, "korvlib export equ: " + (dir / "no/such/folder.equ") +
                               ": No such file or directory\n");
    EXPECT_EQ(dir.files(), before);
}

TEST(ExportEqu, TheLibraryNameAndTheOutputAreNeeded) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // None of these names a data folder. The faults are found in the command line itself, so the
    // status is 2 for wrong usage, where a failed export gives 1.
    const Case cases[] = {
        {{"export", "equ", "-o", "x.equ"}, "export equ needs --library NAME"},
        {{"export", "equ", "-o", "x.equ", "--library", "a:b"},
         "the library name 'a:b' holds a character KiCad does not take in a library nickname "
         "(' \" : or one outside printable ASCII)"},
        {{"export", "equ", "-o", "x.equ", "--library", " L"},
         "the library name ' L' begins or ends with a blank"},
        {{"export", "equ", "-o", "x.equ", "--library", "L", "--pitch", "2"},
         "export equ takes no option --pitch"},
        {{"export", "kicad", "-o", "-"},
         "export kicad writes a folder of files, never standard output"},
        {{"export", "kicad", "-o", "x", "--library", "L"},
         "export kicad takes no option --library"},
        {{"export", "kicad", "-o", "x", "--dry-run=yes"}, "option --dry-run takes no value"},
    };
    for (const Case& c : cases) {
        const auto r = run_korvlib(c.args);
        EXPECT_EQ(r.status, 2) << c.error;
        EXPECT_EQ(r.err, test::usage_error_text(c.args[0] + " " + c.args[1], c.error));
    }
}

TEST(ExportHelp, SaysTheUsageTheDefaultsAndTheExitStatus) {
    for (const char* flag : {"--help", "-h"}) {
        const auto r = run_korvlib({"export", "kicad", flag});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        for (const char* word :
             {"export kicad", "--dry-run", "default pitch is 1.27 mm", "0.1 inch", "Exit status"}) {
            EXPECT_NE(r.out.find(word), std::string::npos) << word;
        }
        EXPECT_NE(run_korvlib({"export", "equ", flag}).out.find("--library NAME"),
                  std::string::npos);
        EXPECT_NE(run_korvlib({"import", "kicad", flag}).out.find("0  every footprint was added"),
                  std::string::npos);
    }
}

}  // namespace
}  // namespace korv

namespace korv {
namespace {

TEST(KicadCommandLine, ReadsTheSubcommandsAndTheirOptions) {
    using Action = Command::Action;
    struct Case {
        std::vector<std::string> args;
        Action action;
        std::string dir, output, library, source;
        bool dry_run;
        double pitch;
        bool pad_given;
    };
    // The first case shows the defaults: folder . and pitch 1.27. The second puts an option before
    // the subcommand's name and gives a value with =, the third joins a value to its letter, so
    // -o- is standard output. In the last, -- ends the options: without it -odd.kicad_mod would
    // read as -o with the value dd.kicad_mod.
    const Case cases[] = {
        {{"export", "kicad", "-o", "x.pretty"},
         Action::export_kicad,
         ".",
         "x.pretty",
         "",
         "",
         false,
         1.27,
         false},
        {{"export", "-o", "x.pretty", "kicad", "lib", "--dry-run", "--pad=1"},
         Action::export_kicad,
         "lib",
         "x.pretty",
         "",
         "",
         true,
         1.27,
         true},
        {{"export", "equ", "lib", "-o-", "--library", "My Lib"},
         Action::export_equ,
         "lib",
         "-",
         "My Lib",
         "",
         false,
         1.27,
         false},
        {{"import", "kicad", "a.pretty"},
         Action::import_kicad,
         ".",
         "",
         "",
         "a.pretty",
         false,
         1.27,
         false},
        {{"import", "kicad", "--pitch", "2.54", "--dry-run", "--", "-odd.kicad_mod", "lib"},
         Action::import_kicad,
         "lib",
         "",
         "",
         "-odd.kicad_mod",
         true,
         2.54,
         false},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) shown += a + " ";
        SCOPED_TRACE(shown);
        const Command cmd = parse_command_line(c.args);
        EXPECT_EQ(cmd.action, c.action) << cmd.error;
        EXPECT_EQ(cmd.dir, c.dir);
        EXPECT_EQ(cmd.output, c.output);
        EXPECT_EQ(cmd.library, c.library);
        EXPECT_EQ(cmd.source, c.source);
        EXPECT_EQ(cmd.dry_run, c.dry_run);
        EXPECT_DOUBLE_EQ(cmd.sizes.pitch_mm, c.pitch);
        EXPECT_EQ(cmd.sizes.pad_given, c.pad_given);
    }
}

}  // namespace
}  // namespace korv
