// korvlib merge: the three-way merge of one data file as git's merge driver. A clean merge
// is a file the editor loads; a conflict names the entry, slot or line and both values,
// and check and show name it too.
#include "inspect/merge.h"

#include <gtest/gtest.h>

#include "cli/show.h"
#include "cli_fixture.h"
#include "inspect/data_file.h"

namespace korv {
namespace {

using test::Folder;
using test::run_korvlib;
using test::TestPart;
using test::TestUnit;

using test::kDip8;
using test::kParts;
using test::kTo92;
using test::kUnits;
// It has as many pins as kTo92 but in other places, so a unit changed from one to the other
// differs in its pin positions alone. The conflict text lists them in this order: 0,0 4,0 2,2
// against 0,0 2,0 4,0.
const std::vector<std::pair<int, int>> kSot23 = {{0, 0}, {4, 0}, {2, 2}};

// One version of a data set, its files' bytes by name.
struct Version {
    std::vector<TestPart> parts;
    std::vector<TestUnit> units;
    // The bytes come from writing a real data set into a temporary folder and reading it back, so
    // the merge gets files as the fixture writes them. The map is returned by value and outlives
    // the folder.
    std::map<std::string, std::string> files() const {
        Folder dir;
        test::write_data_set(dir, parts, units);
        return dir.files();
    }
};

// Merges every data file of the three versions into folder; the conflicts of all files.
std::vector<MergeConflict> merge_into(const Folder& folder, const Version& base,
                                      const Version& ours, const Version& theirs) {
    // Each call of files() writes a whole data set, so it is done once per version and not once
    // per file.
    const auto b = base.files(), o = ours.files(), t = theirs.files();
    std::vector<MergeConflict> all;
    // The order matters to callers that look at the first conflict: a slot that both sides fill
    // with different pins and different names is reported from tezo.unt, before tezo.nam is
    // merged.
    for (const auto& [name, kind] :
         std::vector<std::pair<std::string, DataFile>>{{"tezo.sys", DataFile::system},
                                                       {"tezo.lib", DataFile::library},
                                                       {"tezo.unt", DataFile::units},
                                                       {"tezo.nam", DataFile::names}}) {
        const MergeResult r = merge_data_file(kind, b.at(name), o.at(name), t.at(name));
        // The bytes are written even when there are conflicts, since check and show are then run
        // on the file with its markers.
        folder.write(name, r.bytes);
        all.insert(all.end(), r.conflicts.begin(), r.conflicts.end());
    }
    return all;
}

// The names of the library proper in order, as show gives them.
std::vector<std::string> part_names(const Folder& folder) {
    // The names are taken from the printed text, so this relies on show giving each entry a line
    // that begins with "entry " and has the name as its next word.
    const auto shown = run_korvlib({"show", "--no-names", folder / "tezo.lib"});
    std::vector<std::string> names;
    std::istringstream in(shown.out);
    for (std::string line; std::getline(in, line);) {
        // rfind with position 0 can match at the start of the line alone, which makes it a test
        // for the prefix.
        if (line.rfind("entry ", 0) != 0) continue;
        // The six characters of "entry " are skipped and the name ends at the next blank, so the
        // part names in these cases must hold no blanks.
        std::istringstream words(line.substr(6));
        std::string name;
        words >> name;
        names.push_back(name);
    }
    return names;
}

// Every case starts from kParts and kUnits as the base. In the third, both sides add TL431 with
// the same unit, which gives one entry and no conflict, and LM358, untouched by theirs, stays
// removed. In the fourth, the pins change in tezo.unt and the name in tezo.nam, so the two changes
// meet in no file.
TEST(Merge, ChangesOfBothSidesMergeCleanlyIntoASetThatPassesTheStrictCheck) {
    struct Case {
        const char* what;
        Version ours, theirs;
        std::vector<std::string> parts;  // the merged library proper, in order
    };
    const Case cases[] = {
        {"each side adds a part and a unit in its own slot",
         {{{"NE555", 0}, {"LM358", 0}, {"2SC1815", 3}, {"78L05", 3}, {"BC547", 5}},
          {{0, "DIP8", kDip8}, {3, "TO92", kTo92}, {5, "TO92B", kTo92}}},
         {{{"NE555", 0}, {"TL072", 7}, {"LM358", 0}, {"2SC1815", 3}, {"78L05", 3}},
          {{0, "DIP8", kDip8}, {3, "TO92", kTo92}, {7, "SOT23", kSot23}}},
         // Theirs' addition after the entry it follows in theirs, ours' at its place.
         {"NE555", "TL072", "LM358", "2SC1815", "78L05", "BC547"}},
        {"one side renames a part, the other rebinds it",
         {{{"NE555", 0}, {"LM393", 0}, {"2SC1815", 3}, {"78L05", 3}}, kUnits},
         {{{"NE555", 0}, {"LM358", 3}, {"2SC1815", 3}, {"78L05", 3}}, kUnits},
         {"NE555", "LM393", "2SC1815", "78L05"}},
        {"one side removes a part the other leaves alone, both add the same one",
         {{{"NE555", 0}, {"2SC1815", 3}, {"78L05", 3}, {"TL431", 3}}, kUnits},
         {{{"NE555", 0}, {"LM358", 0}, {"2SC1815", 3}, {"78L05", 3}, {"TL431", 3}}, kUnits},
         {"NE555", "2SC1815", "78L05", "TL431"}},
        {"one side moves a pin, the other renames the unit",
         {kParts, {{0, "DIP8", kDip8}, {3, "TO92", kSot23}}},
         {kParts, {{0, "DIP8", kDip8}, {3, "TO-92", kTo92}}},
         {"NE555", "LM358", "2SC1815", "78L05"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folder merged;
        const std::vector<MergeConflict> conflicts =
            merge_into(merged, {kParts, kUnits}, c.ours, c.theirs);
        // The message is evaluated when the expectation fails, so front() is not called on an
        // empty vector.
        EXPECT_TRUE(conflicts.empty()) << conflicts.front().text;
        EXPECT_EQ(part_names(merged), c.parts);
        // The check reads the folder as a whole, so the four files, each merged on its own, must
        // also fit together as one data set.
        const auto check = run_korvlib({"check", "--strict", merged.path()});
        EXPECT_EQ(check.status, 0) << check.out;
    }
    // Both changes of one unit are in the result.
    Folder merged;
    // This picks the pin and rename case by its index, so it must stay the fourth in the list.
    const Case& pin_and_name = cases[3];
    // The folder of the loop went away with its iteration, so the case is merged once more.
    merge_into(merged, {kParts, kUnits}, pin_and_name.ours, pin_and_name.theirs);
    // The file shown is tezo.unt, while the new name was merged in tezo.nam: show must find the
    // names beside the file it is given.
    EXPECT_NE(run_korvlib({"show", merged / "tezo.unt"}).out.find("unit   3 TO-92"),
              std::string::npos);
}

// An entry is named as the base has it when both sides change it: LM358, though neither side keeps
// that name after two renames. When a renamed part meets a new one, the name they both claim is
// given instead, here TL072. A side that dropped the entry reads "removed".
TEST(Merge, DifferentChangesOfOneThingAreAConflictThatCheckAndShowName) {
    struct Case {
        const char* what;
        Version ours, theirs;
        std::string conflict;  // the first conflict's text
        const char* file;      // where it is
    };
    const Case cases[] = {
        {"two renames of one part",
         {{{"NE555", 0}, {"LM393", 0}, {"2SC1815", 3}, {"78L05", 3}}, kUnits},
         {{{"NE555", 0}, {"LM324", 0}, {"2SC1815", 3}, {"78L05", 3}}, kUnits},
         "entry \"LM358\": ours \"LM393\" (kind 28, unit 0), theirs \"LM324\" (kind 28, unit 0)",
         "tezo.lib"},
        {"a part removed on one side and rebound on the other",
         {{{"NE555", 0}, {"2SC1815", 3}, {"78L05", 3}}, kUnits},
         {{{"NE555", 0}, {"LM358", 3}, {"2SC1815", 3}, {"78L05", 3}}, kUnits},
         "entry \"LM358\": ours removed, theirs \"LM358\" (kind 28, unit 3)",
         "tezo.lib"},
        {"ours renames a part to the name theirs gives a new one",
         {{{"NE555", 0}, {"TL072", 0}, {"2SC1815", 3}, {"78L05", 3}}, kUnits},
         {{{"NE555", 0}, {"LM358", 0}, {"2SC1815", 3}, {"78L05", 3}, {"TL072", 3}}, kUnits},
         "entry \"TL072\": ours another entry of this name, theirs \"TL072\" (kind 28, unit 3)",
         "tezo.lib"},
        {"one slot filled with two different units",
         {kParts, {{0, "DIP8", kDip8}, {3, "TO92", kTo92}, {5, "SOT23", kSot23}}},
         {kParts, {{0, "DIP8", kDip8}, {3, "TO92", kTo92}, {5, "TO92B", kTo92}}},
         "unit 5: ours 3 pins: 0,0 4,0 2,2, theirs 3 pins: 0,0 2,0 4,0",
         "tezo.unt"},
        {"one unit renamed differently",
         {kParts, {{0, "DIP8", kDip8}, {3, "TO92A", kTo92}}},
         {kParts, {{0, "DIP8", kDip8}, {3, "TO92B", kTo92}}},
         "unit 3: ours \"TO92A\", theirs \"TO92B\"",
         "tezo.nam"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folder merged;
        const std::vector<MergeConflict> conflicts =
            merge_into(merged, {kParts, kUnits}, c.ours, c.theirs);
        // This has to stop the test, because front() below needs at least one conflict.
        ASSERT_FALSE(conflicts.empty());
        EXPECT_EQ(conflicts.front().text, c.conflict);
        // check stops at the conflict and names it with both values.
        const auto check = run_korvlib({"check", merged.path()});
        // Status 2 means that the data set could not be loaded. A conflict in tezo.sys ends with 1
        // instead, as the test of the system file shows.
        EXPECT_EQ(check.status, 2);
        EXPECT_NE(check.out.find(std::string(c.file) + ":"), std::string::npos) << check.out;
        EXPECT_NE(check.out.find(": merge conflict at line "), std::string::npos) << check.out;
        EXPECT_NE(check.out.find(c.conflict), std::string::npos) << check.out;
        // show as git's textconv shows both sides.
        const auto shown = run_korvlib({"show", "--textconv", merged / c.file});
        // git gives up on a diff when its textconv command fails, so a file with markers must
        // still end with 0.
        EXPECT_EQ(shown.status, 0);
        // The opening marker carries the whole text of the conflict, so show can name it from the
        // file alone.
        EXPECT_NE(shown.out.find("merge conflict: ours begins: <<<<<<< " + c.conflict),
                  std::string::npos)
            << shown.out;
        EXPECT_NE(shown.out.find("merge conflict: theirs begins: ======="), std::string::npos);
    }
}

TEST(Merge, AResultBeyondTheStoresBoundsIsAConflictNeverAFileTheEditorRefuses) {
    // Two sides that each fill the library to its last entry.
    std::vector<TestPart> parts;
    // This leaves room for exactly one more entry, so either side's addition fits alone and the
    // two together do not.
    for (int k = 0; k < SYMCTRM_MAX - 1 - 49 - 1; ++k)
        parts.push_back({"P" + std::to_string(k), -1});
    Version base{parts, {}};
    Version ours = base, theirs = base;
    ours.parts.push_back({"OURS", -1});
    // The name must differ from the one ours adds: two equal additions would merge into a single
    // entry, and that would still fit.
    theirs.parts.push_back({"THEIRS", -1});
    const auto b = base.files(), o = ours.files(), t = theirs.files();
    // One more entry on one side only still fits.
    const MergeResult one =
        merge_data_file(DataFile::library, b.at("tezo.lib"), o.at("tezo.lib"), b.at("tezo.lib"));
    EXPECT_TRUE(one.conflicts.empty());
    // With theirs equal to the base, the merge must give back ours byte for byte.
    EXPECT_EQ(one.bytes, o.at("tezo.lib"));
    const MergeResult both =
        merge_data_file(DataFile::library, b.at("tezo.lib"), o.at("tezo.lib"), t.at("tezo.lib"));
    // The overflow counts as one conflict of the whole file, not one for each entry.
    ASSERT_EQ(both.conflicts.size(), 1u);
    EXPECT_NE(both.conflicts[0].text.find("the merged library does not fit"), std::string::npos);

    // Units whose records together pass the unit store's 32,767 bytes.
    const std::vector<std::pair<int, int>> big(250, {1, 1});
    std::vector<TestUnit> units;
    // The base fills slots 0 to 62 with 250 pins each, 15,750 pins in all.
    for (int s = 0; s < 63; ++s) units.push_back({s, "U" + std::to_string(s), big});
    Version ub{{}, units}, uo = ub, ut = ub;
    // The sides use slots 100 and 101, so no slot is contested and the size of the 65 units
    // together is the sole reason for the conflict.
    uo.units.push_back({100, "MORE", big});
    ut.units.push_back({101, "OTHER", big});
    const MergeResult full = merge_data_file(DataFile::units, ub.files().at("tezo.unt"),
                                             uo.files().at("tezo.unt"), ut.files().at("tezo.unt"));
    ASSERT_EQ(full.conflicts.size(), 1u);
    EXPECT_NE(full.conflicts[0].text.find("do not fit the unit store"), std::string::npos);
}

// What a marker says comes from the file: check shows its odd bytes as \xNN.
TEST(Merge, AMarkersOddBytesAreShownEscaped) {
    std::string bytes = "<<<<<<< \x1b]0;title\x07 HEAD\r\n";
    int line = 0;
    // The seven signs, the blank and the line end are dropped, and the two control bytes become
    // \x1B and \x07, with upper-case digits.
    EXPECT_EQ(merge_conflict_reason(bytes, line),
              "merge conflict at line 1: \\x1B]0;title\\x07 HEAD");
    EXPECT_EQ(line, 1);
    // Seven equals signs that run straight into other text are no marker. The reason is then
    // empty, and line is set back from 1 to 0 rather than left as it was.
    EXPECT_EQ(merge_conflict_reason("    2\r\n=======x\r\n", line), "");
    EXPECT_EQ(line, 0);
}

TEST(Merge, TheSystemFileMergesByLine) {
    const std::string base = test::crlf({"KORVANEX", "board\\", "err\\", "net\\"});
    const std::string ours = test::crlf({"KORVANEX", "board2\\", "err\\", "net\\"});
    const std::string theirs = test::crlf({"KORVANEX", "board\\", "err\\", "net2\\"});
    const MergeResult clean = merge_data_file(DataFile::system, base, ours, theirs);
    EXPECT_TRUE(clean.conflicts.empty());
    EXPECT_EQ(clean.bytes, test::crlf({"KORVANEX", "board2\\", "err\\", "net2\\"}));
    const MergeResult both = merge_data_file(DataFile::system, base, ours,
                                             test::crlf({"KORVANEX", "b\\", "err\\", "net\\"}));
    ASSERT_EQ(both.conflicts.size(), 1u);
    EXPECT_EQ(both.conflicts[0].text, "system line 2: ours \"board2\\\\\", theirs \"b\\\\\"");
    // Its loader takes any ten lines, markers too: check names the conflict all the same.
    Folder dir;
    test::write_data_set(dir, kParts, kUnits);
    // This replaces the good tezo.sys just written, so it must come after write_data_set.
    dir.write("tezo.sys", both.bytes);
    const auto check = run_korvlib({"check", dir.path()});
    // The set still loads, so the conflict is a finding and the status is 1, not 2.
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.out.find("tezo.sys:2: error: merge conflict at line 2: system line 2: ours"),
              std::string::npos)
        << check.out;
}

TEST(Merge, TheDriverWritesOursAndEndsWithOneOnAConflict) {
    Folder dir;
    const auto b = Version{kParts, kUnits}.files();
    const auto o =
        Version{{{"NE555", 0}, {"LM393", 0}, {"2SC1815", 3}, {"78L05", 3}}, kUnits}.files();
    const auto t =
        Version{{{"NE555", 0}, {"LM358", 0}, {"2SC1815", 3}, {"78L05", 3}, {"X", 3}}, kUnits}
            .files();
    const auto c =
        Version{{{"NE555", 0}, {"LM324", 0}, {"2SC1815", 3}, {"78L05", 3}}, kUnits}.files();
    // git's temporary files carry no kind in their names; the path names it.
    dir.write(".merge_file_a", b.at("tezo.lib"));
    // The arguments follow git's order of base, ours and theirs. The second file is also where the
    // result goes.
    dir.write(".merge_file_b", o.at("tezo.lib"));
    dir.write(".merge_file_c", t.at("tezo.lib"));
    // The last argument tells the kind of file by its name; no file of that path is made in this
    // folder.
    const auto clean = run_korvlib({"merge", dir / ".merge_file_a", dir / ".merge_file_b",
                                    dir / ".merge_file_c", "lib/tezo.lib"});
    EXPECT_EQ(clean.status, 0) << clean.err;
    EXPECT_EQ(clean.err, "");
    const Version both{{{"NE555", 0}, {"LM393", 0}, {"2SC1815", 3}, {"78L05", 3}, {"X", 3}},
                       kUnits};
    // The expected bytes come from a data set written afresh, so the merged library must equal one
    // that never went through a merge.
    EXPECT_EQ(dir.read(".merge_file_b"), both.files().at("tezo.lib"));
    // The clean merge above overwrote ours with its result, so ours is put back before the next
    // run.
    dir.write(".merge_file_b", o.at("tezo.lib"));
    dir.write(".merge_file_c", c.at("tezo.lib"));
    const auto conflict = run_korvlib(
        {"merge", dir / ".merge_file_a", dir / ".merge_file_b", dir / ".merge_file_c", "tezo.lib"});
    EXPECT_EQ(conflict.status, 1);
    EXPECT_EQ(conflict.err,
              "korvlib merge: tezo.lib: conflict: entry \"LM358\": ours \"LM393\" (kind 28, unit "
              "0), theirs \"LM324\" (kind 28, unit 0)\n");
    EXPECT_NE(dir.read(".merge_file_b").find("<<<<<<< entry \"LM358\""), std::string::npos);
    // Status 2 sets a merge that could not be done apart from a conflict, which ends with 1. Here
    // the base was never written and no path is given.
    EXPECT_EQ(
        run_korvlib({"merge", dir / "gone", dir / ".merge_file_b", dir / ".merge_file_c"}).status,
        2);
}

}  // namespace
}  // namespace korv
