// korvlib diff: what changed between two data sets, or two files of one kind, in a stable
// order, and the exit status a script reads: 0 the same, 1 different, 2 trouble.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "cli/paths.h"
#include "cli_fixture.h"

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

// The lines of a diff's text output without its summary line.
std::vector<std::string> change_lines(const std::string& out) {
    // Expects output in which each line, the last one included, ends in a newline. The newlines
    // themselves are left out of the result.
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < out.size();) {
        const std::size_t end = out.find('\n', at);
        lines.push_back(out.substr(at, end - at));
        at = end + 1;
    }
    // The last line is the summary. Empty output, which is what two equal sets print, has none to
    // drop and gives an empty list.
    if (!lines.empty()) lines.pop_back();
    return lines;
}

// The first folder always holds the fixture's data set and the second one the edited form, so each
// case reads as a change from a to b. The lists are compared in order.
TEST(Diff, ListsEachChangeOfTheLibraryAndTheUnits) {
    struct Case {
        const char* what;
        std::vector<TestPart> parts;
        std::vector<TestUnit> units;
        std::vector<std::string> changes;
    };
    // Copies of the shared pins, changed before the table is built. Index 1 is pin 2 in the
    // messages, and the pin appended to the three of the TO92 is pin 4.
    auto moved = kTo92;
    moved[1] = {2, 1};
    auto longer = kTo92;
    longer.push_back({6, 0});
    // Entries are matched as a sequence and not by number: with TL072 inserted as entry 2, the
    // three entries after it move down and are not reported. An entry both renamed and rebound
    // gives two changes, and the second already uses the new name.
    const Case cases[] = {
        {"nothing", kParts, kUnits, {}},
        {"an entry renamed",
         {{"NE555", 0}, {"LM393", 0}, {"2SC1815", 3}, {"78L05", 3}},
         kUnits,
         {"entry 2 \"LM358\": renamed to \"LM393\""}},
        {"an entry rebound",
         {{"NE555", 0}, {"LM358", 3}, {"2SC1815", 3}, {"78L05", 3}},
         kUnits,
         {"entry 2 \"LM358\": rebound from unit 0 \"DIP8\" to unit 3 \"TO92\""}},
        {"an entry inserted: the later ones are not renamed",
         {{"NE555", 0}, {"TL072", 0}, {"LM358", 0}, {"2SC1815", 3}, {"78L05", 3}},
         kUnits,
         {"entry 2 \"TL072\": added (bound to unit 0 \"DIP8\")"}},
        {"an entry removed",
         {{"NE555", 0}, {"2SC1815", 3}, {"78L05", 3}},
         kUnits,
         {"entry 2 \"LM358\": removed (was bound to unit 0 \"DIP8\")"}},
        // Each side in its own terms: a removal by a's number, a change by b's and a's.
        {"one removed, a later one renamed and rebound",
         {{"LM358", 0}, {"2N2222", 0}, {"78L05", 3}},
         kUnits,
         {"entry 1 \"NE555\": removed (was bound to unit 0 \"DIP8\")",
          "entry 2 (was entry 3) \"2SC1815\": renamed to \"2N2222\"",
          "entry 2 (was entry 3) \"2N2222\": rebound from unit 3 \"TO92\" to unit 0 \"DIP8\""}},
        {"two entries swapped: one stays, the other moves",
         {{"LM358", 0}, {"NE555", 0}, {"2SC1815", 3}, {"78L05", 3}},
         kUnits,
         {"entry 1 \"NE555\": removed (was bound to unit 0 \"DIP8\")",
          "entry 2 \"NE555\": added (bound to unit 0 \"DIP8\")"}},
        {"a unit's pin moved",
         kParts,
         {{0, "DIP8", kDip8}, {3, "TO92", moved}},
         {"unit 3 \"TO92\": pin 2 moved from (2, 0) to (2, 1)"}},
        {"a pin added",
         kParts,
         {{0, "DIP8", kDip8}, {3, "TO92", longer}},
         {"unit 3 \"TO92\": pin 4 added at (6, 0)"}},
        {"a unit renamed and one added",
         kParts,
         {{0, "DIP8N", kDip8}, {3, "TO92", kTo92}, {7, "SIP3", kTo92}},
         {"unit 0 \"DIP8\": renamed to \"DIP8N\"", "unit 7 \"SIP3\": added, 3 pins"}},
        {"a unit deleted", kParts, {{0, "DIP8", kDip8}}, {"unit 3 \"TO92\": removed, 3 pins"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folder a, b;
        // Written afresh for each case, so that both sides start from known files.
        test::write_data_set(a, kParts, kUnits);
        test::write_data_set(b, c.parts, c.units);
        const auto r = run_korvlib({"diff", a.path(), b.path()});
        EXPECT_EQ(change_lines(r.out), c.changes);
        // The case without changes is the only one that ends with 0; a difference is a result and
        // not a failure, so it ends with 1 and leaves standard error empty.
        EXPECT_EQ(r.status, c.changes.empty() ? 0 : 1);
        EXPECT_EQ(r.err, "");
        if (c.changes.empty()) {
            EXPECT_EQ(r.out, "") << "the same: nothing printed";
        } else {
            // The output ends in a newline at size - 1, so the search starts one before it and
            // finds the end of the line above; one further is the start of the summary. The count
            // decides between "change" and "changes".
            EXPECT_EQ(r.out.substr(r.out.rfind('\n', r.out.size() - 2) + 1),
                      std::to_string(c.changes.size()) +
                          (c.changes.size() == 1 ? " change" : " changes") + " from " + a.path() +
                          " to " + b.path() + "\n");
        }
    }
}

TEST(Diff, TheSystemFileByLineAndTwoFilesOfOneKind) {
    Folder a, b;
    test::write_data_set(a, kParts, kUnits);
    test::write_data_set(b, {{"NE555", 0}, {"LM393", 0}, {"2SC1815", 3}, {"78L05", 3}}, kUnits);
    b.write("tezo.sys", test::crlf({"KORVANEX TEST", "board\\", "work\\", "net\\"}));
    const auto sets = run_korvlib({"diff", a.path(), b.path()});
    EXPECT_EQ(change_lines(sets.out),
              (std::vector<std::string>{"system line 3: \"err\\\\\" -> \"work\\\\\"",
                                        "entry 2 \"LM358\": renamed to \"LM393\""}));
    // The same two libraries as files: the system line is gone from the result, because only the
    // two files named are compared.
    const auto libs = run_korvlib({"diff", a / "tezo.lib", b / "tezo.lib"});
    EXPECT_EQ(change_lines(libs.out),
              (std::vector<std::string>{"entry 2 \"LM358\": renamed to \"LM393\""}));
    EXPECT_EQ(libs.status, 1);
    // A unit file alone knows no names: the slot is the unit.
    auto moved = kTo92;
    moved[0] = {1, 0};
    // Writes all four files of b again, which also takes back the renamed entry and the changed
    // system file. Its names now equal those of a, which the last check of this test needs.
    test::write_data_set(b, kParts, {{0, "DIP8", kDip8}, {3, "TO92", moved}});
    const auto units = run_korvlib({"diff", a / "tezo.unt", b / "tezo.unt"});
    EXPECT_EQ(change_lines(units.out),
              (std::vector<std::string>{"unit 3: pin 1 moved from (0, 0) to (1, 0)"}));
    EXPECT_EQ(run_korvlib({"diff", a / "tezo.nam", b / "tezo.nam"}).status, 0);
}

// Status 2 keeps trouble apart from a difference, which is 1. When the arguments cannot be
// compared, nothing goes to standard output, so a script cannot take part of a result for a whole
// one.
TEST(Diff, TroubleEndsWithTwo) {
    Folder a, b;
    test::write_data_set(a, kParts, kUnits);
    test::write_data_set(b, kParts, kUnits);
    // Used only by the last check: b is still a folder but no longer loads.
    std::filesystem::remove(b / "tezo.unt");
    // Each link points to the other, relative to the folder they are in, so following either never
    // ends. This gives a system error other than a missing file, which must be reported with its
    // own reason.
    std::filesystem::create_symlink("loop2", a / "loop1");
    std::filesystem::create_symlink("loop1", a / "loop2");
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const Case cases[] = {
        {{"diff", a.path(), a / "nowhere"},
         "korvlib diff: " + (a / "nowhere") + ": No such file or directory\n"},
        {{"diff", a.path(), a / "loop1"},
         "korvlib diff: " + (a / "loop1") + ": Too many levels of symbolic links\n"},
        {{"diff", a.path(), a / "tezo.lib"},
         "korvlib diff: " + a.path() + " is a data folder, " + (a / "tezo.lib") +
             " is a file like tezo.lib: only two of one kind are compared\n"},
        {{"diff", a / "tezo.unt", a / "tezo.lib"},
         "korvlib diff: " + (a / "tezo.unt") + " is a file like tezo.unt, " + (a / "tezo.lib") +
             " is a file like tezo.lib: only two of one kind are compared\n"},
    };
    for (const Case& c : cases) {
        // Element 2 is the second path, which differs from row to row in what is wrong with it.
        SCOPED_TRACE(c.args[2]);
        const auto r = run_korvlib(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
    }
    // Set a loads, so the message has to name b as the folder in trouble. Only the first line is
    // compared; the expected text covers no advice after it.
    const auto unreadable = run_korvlib({"diff", a.path(), b.path()});
    EXPECT_EQ(unreadable.status, 2);
    EXPECT_EQ(unreadable.err.substr(0, unreadable.err.find('\n')),
              "korvlib diff: " + b.path() + ": [ ERROR ]  PartsUnit File Not Found .. ");
}

// Unlike check, diff writes one object, with the changes as an array inside it. Entries carry
// their number on each side, here 2 and 2, and points are pairs of x and y.
TEST(Diff, JsonHoldsTheSameChanges) {
    Folder a, b;
    test::write_data_set(a, kParts, kUnits);
    auto moved = kTo92;
    moved[2] = {4, 2};
    test::write_data_set(b, {{"NE555", 0}, {"LM393", 0}, {"2SC1815", 3}, {"78L05", 3}},
                         {{0, "DIP8", kDip8}, {3, "TO92", moved}});
    const auto r = run_korvlib({"diff", a.path(), b.path(), "--format", "json"});
    EXPECT_EQ(
        r.out,
        "{\"a\": \"" + a.path() + "\", \"b\": \"" + b.path() +
            "\", \"same\": false, \"changes\": [\n"
            "  {\"what\": \"entry\", \"change\": \"renamed\", \"entry_a\": 2, \"entry_b\": 2, "
            "\"name\": \"LM358\", \"new_name\": \"LM393\"},\n"
            "  {\"what\": \"unit\", \"slot\": 3, \"pin\": 3, \"change\": \"pin "
            "moved\", \"from\": [4, 0], \"to\": [4, 2]}\n"
            "], \"version\": \"" KORV_VERSION "\"}\n");
    EXPECT_EQ(r.status, 1);
    // A folder compared with itself still gives a complete object with an empty list, where the
    // text form prints nothing.
    const auto same = run_korvlib({"diff", a.path(), a.path(), "--format", "json"});
    EXPECT_EQ(same.out, "{\"a\": \"" + a.path() + "\", \"b\": \"" + a.path() +
                            "\", \"same\": true, \"changes\": [], \"version\": \"" KORV_VERSION
                            "\"}\n");
    EXPECT_EQ(same.status, 0);
}

// The demo and a copy with one entry renamed, one unit's pin moved and one unit deleted,
// each done through the stores as the editor does it.
TEST(Diff, TheDemoAndAnEditedCopy) {
    Folder copy;
    // The folder exists already, so the contents of the demo are copied straight into it; the
    // edits below never touch the source tree.
    std::filesystem::copy(test::demo_folder(), copy.path(),
                          std::filesystem::copy_options::recursive);
    {
        std::string error;
        std::optional<DataFolder> folder = DataFolder::open(copy.path(), error);
        ASSERT_TRUE(folder.has_value()) << error;
        // ASSERT_TRUE has left the test by now if the folder did not open; the condition keeps an
        // empty optional from being read in any case. The data set takes over the opened folder.
        auto data = std::make_unique<DataSet>(folder ? std::move(*folder) : DataFolder());
        // A value returned by load is a failure, so having none means that it loaded.
        ASSERT_FALSE(data->load().has_value());
        SYMREC r;
        // Entry 1 is at SYSTEMSYM, so entry 4 is at SYSTEMSYM + 3. The name is checked before it
        // is changed, so a reordered demo fails here and not in the diff.
        data->library.get_entry(SYSTEMSYM + 3, r);  // entry 4, 74LS08
        ASSERT_EQ(r.WOD, "74LS08");
        r.WOD = "74HC08";
        data->library.put_entry(SYSTEMSYM + 3, r);
        BYTETYP unit{};
        ASSERT_TRUE(data->units.get_unit(20, unit));  // TO92
        // The store deals in bytes, so the unit is turned into a record, changed and turned back.
        // LOC counts from 0, which makes LOC[2] pin 3.
        UNITREC rec = bytes_to_unitrec(unit);
        rec.LOC[2] = {4, 2};
        ASSERT_TRUE(data->units.put_unit(20, unitrec_to_bytes(rec)));
        data->units.delete_unit(53);  // VR3
        // The edits span two stores, and each is saved by its own call; diff reads the files, so
        // both must be written first.
        ASSERT_TRUE(data->save_library());
        ASSERT_TRUE(data->save_units());
    }
    const auto r = run_korvlib({"diff", test::demo_folder(), copy.path()});
    // The library's changes come first and then the units by slot, 20 before 53. The exact text
    // also shows that saving changed nothing else that diff would report.
    EXPECT_EQ(r.out,
              "entry 4 \"74LS08\": renamed to \"74HC08\"\n"
              "unit 20 \"TO92\": pin 3 moved from (4, 0) to (4, 2)\n"
              "unit 53 \"VR3\": removed, 3 pins\n"
              "3 changes from " +
                  test::demo_folder() + " to " + copy.path() + "\n");
    EXPECT_EQ(r.status, 1);
}

}  // namespace
}  // namespace korv
