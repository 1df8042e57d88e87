// What a data set keeps of KiCad in its link file, and what import and export do with it:
// the pitch, the original footprints written back unchanged or with their pads, the slots
// library entries still name, --name and --replace.
#include <gtest/gtest.h>

#include <memory>

#include "cli/dataset.h"
#include "cli/paths.h"
#include "cli_fixture.h"
#include "kicad/kicad_import.h"
#include "kicad/kicad_mod.h"
#include "kicad/link_file.h"
#include "sexpr.h"

namespace korv {
namespace {

using test::Folder;
using test::run_korvlib;
using Pins = std::vector<std::pair<int, int>>;

std::string fixture(const std::string& name) {
    return std::string(KORV_SOURCE_DIR) + "/tests/kicad/fixtures.pretty/" + name + ".kicad_mod";
}

// Reads at most 16 MiB (1 << 24). A failed read is reported as a test failure, but the function
// still returns whatever is in bytes, so the caller carries on.
std::string file_bytes(const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(read_regular_file(path, 1 << 24, bytes)) << path;
    return bytes;
}

// The slot and pins of the unit named name in dir, or slot -1.
std::pair<int, Pins> unit_named(const std::string& dir, const std::string& name) {
    // ASSERT macros need a function returning void, so this helper uses EXPECT and has to survive
    // a failure: when the folder does not open, an empty DataFolder stands in so that the empty
    // optional is never dereferenced.
    std::string error;
    std::optional<DataFolder> folder = DataFolder::open(dir, error);
    EXPECT_TRUE(folder.has_value()) << error;
    auto data = std::make_unique<DataSet>(folder ? std::move(*folder) : DataFolder());
    EXPECT_EQ(data->load(), std::nullopt);
    for (int s = 0; s < UINXMAX; ++s) {
        // The name must match exactly, and the lowest slot wins if two units share a name.
        if (!data->units.slot_in_use(s) || data->units.slot_name(s) != name) continue;
        Pins pins;
        // Without a record the slot is still returned, with an empty pin list.
        if (const uint8_t* rec = data->units.record_of_slot(static_cast<int16_t>(s))) {
            // Byte 0 of a record is the pin count, and the pins follow from byte 8 as x, y pairs:
            // pin index 5 is at bytes 18 and 19.
            for (int k = 0; k < rec[0]; ++k) pins.push_back({rec[8 + 2 * k], rec[9 + 2 * k]});
        }
        return {s, pins};
    }
    return {-1, {}};
}

// Moves pin k of the unit in slot of dir's data set to (x, y) and saves the unit files, as
// the pin editor would.
void move_pin(const std::string& dir, int slot, int k, int x, int y) {
    std::string error;
    std::optional<DataFolder> folder = DataFolder::open(dir, error);
    // A failing ASSERT here returns from this helper only; the test that called it records the
    // failure and goes on.
    ASSERT_TRUE(folder.has_value()) << error;
    auto data = std::make_unique<DataSet>(folder ? std::move(*folder) : DataFolder());
    ASSERT_EQ(data->load(), std::nullopt);
    // The edit happens in this local record, so it reaches the disk only through put_unit followed
    // by save_units.
    BYTETYP rec{};
    ASSERT_TRUE(data->units.get_unit(static_cast<int16_t>(slot), rec));
    rec[8 + 2 * k] = static_cast<uint8_t>(x);
    rec[9 + 2 * k] = static_cast<uint8_t>(y);
    ASSERT_TRUE(data->units.put_unit(static_cast<int16_t>(slot), rec));
    ASSERT_TRUE(data->save_units());
}

// Returns an empty optional when the text does not parse, so callers assert the result before they
// look at its pads.
std::optional<KicadFootprint> footprint_of(const std::string& text) {
    std::string error;
    auto fp = read_kicad_footprint(text, error);
    EXPECT_TRUE(fp) << error;
    return fp;
}

TEST(KicadLink, AnUnchangedUnitIsWrittenBackAsTheFileItCameFromUnderItsName) {
    Folder dir;
    test::write_data_set(dir, {}, {});
    ASSERT_EQ(run_korvlib({"import", "kicad", fixture("CONN-2"), dir.path()}).status, 0);
    ASSERT_EQ(run_korvlib({"import", "kicad", fixture("DIP8"), dir.path()}).status, 0);
    Folder out;
    const auto ex = run_korvlib({"export", "kicad", dir.path(), "-o", out / "back.pretty"});
    ASSERT_EQ(ex.status, 0) << ex.err;
    // Its KiCad name, not the unit's, and every byte as it was.
    EXPECT_EQ(out.read("back.pretty/CONN-2.kicad_mod"), file_bytes(fixture("CONN-2")));
    EXPECT_EQ(out.read("back.pretty/DIP8.kicad_mod"), file_bytes(fixture("DIP8")));
    // The association file names the KiCad footprint too.
    Folder lib;
    test::write_data_set(lib, {}, {});
    ASSERT_EQ(run_korvlib({"import", "kicad", fixture("CONN-2"), lib.path()}).status, 0);
    std::vector<std::string> lines = test::reserved_lines();
    // The entry refers to slot 0, which is where the import into the empty set put the connector.
    lines.push_back(test::lib_line(28, 0, "PLUG"));
    // The first line is a number in a field of 8. It is worked out before the insertion, so the +
    // 1 makes it the number of lines once this one is in front.
    lines.insert(lines.begin(), test::field(static_cast<long>(lines.size()) + 1, 8));
    lib.write("tezo.lib", test::crlf(lines));
    // With -o - the result goes to standard output, where the test looks for it; the name given to
    // --library becomes the prefix before the colon.
    const auto equ = run_korvlib({"export", "equ", lib.path(), "-o", "-", "--library", "L"});
    EXPECT_NE(equ.out.find("'PLUG' 'L:CONN-2'"), std::string::npos) << equ.out;
    const auto csv = run_korvlib({"export", "csv", lib.path()});
    // The row holds both names: the unit's, CONN2, which has lost the dash that unit names may not
    // contain, and the footprint's own, CONN-2.
    EXPECT_NE(csv.out.find("PLUG,CAMPAT,0,CONN2,CONN-2\r\n"), std::string::npos) << csv.out;
}

TEST(KicadLink, AnEditedUnitKeepsTheOriginalPadsAtItsNewPins) {
    Folder dir;
    test::write_data_set(dir, {}, {});
    ASSERT_EQ(run_korvlib({"import", "kicad", fixture("pinhdr2x3"), dir.path()}).status, 0);
    // The pins are kept from before the edit, to compare with after --replace.
    const auto [slot, pins] = unit_named(dir.path(), "PINHDR2X3");
    ASSERT_GE(slot, 0);
    move_pin(dir.path(), slot, 5, 4, 4);  // pin 6 from (2, 4) to (4, 4)
    Folder out;
    ASSERT_EQ(run_korvlib({"export", "kicad", dir.path(), "-o", out / "e.pretty"}).status, 0);
    const std::string text = out.read("e.pretty/pinhdr2x3.kicad_mod");
    // Makes sure the edit had an effect: the original bytes written back would pass most of the
    // pad checks below.
    EXPECT_NE(text, file_bytes(fixture("pinhdr2x3")));
    const auto back = footprint_of(text);
    const auto original = footprint_of(file_bytes(fixture("pinhdr2x3")));
    ASSERT_TRUE(back && original);
    ASSERT_EQ(back->pads.size(), original->pads.size());
    for (std::size_t k = 0; k < back->pads.size(); ++k) {
        const KicadPad& a = back->pads[k];
        const KicadPad& b = original->pads[k];
        SCOPED_TRACE(a.number);
        EXPECT_EQ(a.number, b.number);
        EXPECT_EQ(a.shape, b.shape);
        EXPECT_EQ(a.width_mm, b.width_mm);
        EXPECT_EQ(a.height_mm, b.height_mm);
        EXPECT_EQ(a.drill_mm, b.drill_mm);
        const bool moved = k == 5;
        // Pad index 5 goes from 2 to 4 steps of 1.27 mm, so from 2.54 to 5.08 mm in x, while y
        // stays at 4 steps. The expected value adds no offset, so it relies on the fixture's grid
        // starting at 0 mm.
        EXPECT_DOUBLE_EQ(a.x_mm, moved ? 4 * 1.27 : b.x_mm);
        EXPECT_DOUBLE_EQ(a.y_mm, b.y_mm);
    }
    // And re-imported with --replace, the footprint's pins are the unit's again.
    const auto re = run_korvlib({"import", "kicad", fixture("pinhdr2x3"), dir.path(), "--replace"});
    EXPECT_EQ(re.status, 0) << re.err;
    EXPECT_NE(re.out.find("replaced unit " + std::to_string(slot) + " \"PINHDR2X3\""),
              std::string::npos)
        << re.out;
    // The slot must be the same as well as the pins, because library entries refer to a unit by
    // its slot.
    EXPECT_EQ(unit_named(dir.path(), "PINHDR2X3"), std::make_pair(slot, pins));
    Folder again;
    ASSERT_EQ(run_korvlib({"export", "kicad", dir.path(), "-o", again / "e.pretty"}).status, 0);
    EXPECT_EQ(again.read("e.pretty/pinhdr2x3.kicad_mod"), file_bytes(fixture("pinhdr2x3")));
}

TEST(KicadLink, ASetImportedAt254mmExportsAt254mmWithoutBeingTold) {
    Folder dir;
    test::write_data_set(dir, {}, {{0, "MINE", {{0, 0}, {1, 0}}}});
    const auto im =
        run_korvlib({"import", "kicad", fixture("pinhdr2x3"), dir.path(), "--pitch", "2.54"});
    ASSERT_EQ(im.status, 0) << im.err;
    // On 2.54 mm a step is twice as long, so pin 6 is at (1, 2) here where the default 1.27 mm
    // puts it at (2, 4).
    EXPECT_EQ(unit_named(dir.path(), "PINHDR2X3").second,
              (Pins{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}}));
    // The unit of the set's own: its pads one step, 2.54 mm, apart.
    Folder out;
    const auto ex = run_korvlib({"export", "kicad", dir.path(), "-o", out / "p.pretty"});
    ASSERT_EQ(ex.status, 0) << ex.err;
    EXPECT_EQ(ex.err.find("pitch"), std::string::npos) << ex.err;
    const auto mine = footprint_of(out.read("p.pretty/MINE.kicad_mod"));
    ASSERT_TRUE(mine);
    ASSERT_EQ(mine->pads.size(), 2u);
    // Only the distance between the pads is checked, so the result does not depend on where the
    // export places the origin.
    EXPECT_DOUBLE_EQ(mine->pads[1].x_mm - mine->pads[0].x_mm, 2.54);
    // The next import takes the recorded pitch too: on 1.27 mm the TO-92 would fit, on
    // 2.54 mm it does not.
    const auto to92 = run_korvlib({"import", "kicad", fixture("TO92"), dir.path()});
    EXPECT_EQ(to92.status, 1) << "refused: a finding";
    EXPECT_NE(to92.err.find("not on the grid of 2.54 mm"), std::string::npos) << to92.err;
    // Another pitch given is taken, and said to differ.
    const auto other =
        run_korvlib({"export", "kicad", dir.path(), "-o", out / "q.pretty", "--pitch", "1.27"});
    // A differing pitch gives a note on standard error and does not change the exit status.
    EXPECT_EQ(other.status, 0);
    EXPECT_NE(other.err.find("note: the pitch 1.27 mm is not the 2.54 mm the data set was "
                             "imported with"),
              std::string::npos)
        << other.err;
    const auto small = footprint_of(out.read("q.pretty/MINE.kicad_mod"));
    ASSERT_TRUE(small);
    EXPECT_DOUBLE_EQ(small->pads[1].x_mm - small->pads[0].x_mm, 1.27);
}

TEST(KicadLink, ASlotThatEntriesStillNameIsLeftAloneAndTheDryRunSaysSo) {
    // Unit 0 was deleted while the part NE555 used it; unit 1 is in use.
    Folder dir;
    // NE555 points to slot 0, but only slot 1 gets a unit, so slot 0 looks free unless the library
    // is consulted. The first slot an import may take is therefore 2.
    test::write_data_set(dir, {{"NE555", 0}}, {{1, "ONE", {{0, 0}}}});
    const auto dry = run_korvlib({"import", "kicad", fixture("TO92"), dir.path(), "--dry-run"});
    EXPECT_EQ(dry.status, 0);
    EXPECT_EQ(dry.out,
              "korvlib import kicad: slot 0 skipped: library entry 1 \"NE555\" still "
              "names it\n"
              "korvlib import kicad: would add unit 2 \"TO92\" (3 pins) from " +
                  fixture("TO92") +
                  "\n"
                  "korvlib import kicad: 1 unit would be added to " +
                  dir.path() + ", 0 footprints refused; nothing was written (--dry-run)\n");
    // The dry run wrote nothing, so the real import starts from the same set and must choose slot
    // 2 as announced.
    const auto real = run_korvlib({"import", "kicad", fixture("TO92"), dir.path()});
    EXPECT_EQ(real.status, 0);
    EXPECT_EQ(unit_named(dir.path(), "TO92").first, 2);
    EXPECT_EQ(unit_named(dir.path(), "ONE").first, 1);
}

TEST(KicadLink, NameNamesASingleFootprint) {
    Folder dir;
    test::write_data_set(dir, {}, {{0, "TAKEN", {{0, 0}}}});
    // The cases run in order on one data set. A name already taken is a finding, status 1; a name
    // that is not allowed is a usage error, status 2. Only the last case adds a unit.
    const struct {
        std::vector<std::string> args;
        int status;
        std::string err;  // a part of it
    } cases[] = {
        {{"--name", "TAKEN"}, 1, "refused: a unit named \"TAKEN\" is in slot 0 already"},
        {{"--name", "NO-DASH"}, 2, "--name: the name \"NO-DASH\" holds characters other than"},
        {{"--name", "1234"}, 2, "--name: the name \"1234\" reads as a number"},
        {{"--name", "LM7805"}, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[1]);
        std::vector<std::string> args = {"import", "kicad", fixture("TO92"), dir.path()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto r = run_korvlib(args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
    // The name given replaces TO92, while the three pins still come from the footprint.
    EXPECT_EQ(unit_named(dir.path(), "LM7805").second, (Pins{{0, 0}, {1, 0}, {2, 0}}));
    // ONE is a valid and unused name, so the refusal comes from giving a whole folder together
    // with --name.
    const auto folder = run_korvlib({"import", "kicad",
                                     std::string(KORV_SOURCE_DIR) + "/tests/kicad/fixtures.pretty",
                                     dir.path(), "--name", "ONE"});
    EXPECT_EQ(folder.status, 2);
    EXPECT_NE(folder.err.find("--name names one unit"), std::string::npos) << folder.err;
}

TEST(KicadLink, TheFileKeepsEveryByteOfAnOriginalAndRefusesWhatIsNotOne) {
    LinkFile link;
    link.pitch_mm = 2.54;
    LinkedUnit u;
    u.name = "ODD";
    // The quote here and the backslash below would end or alter a quoted string if they were
    // written without escaping.
    u.library = "Lib \"x\"";
    u.footprint = "back\\slash";
    u.origin_x_mm = -1.5;
    u.origin_y_mm = 0.25;
    u.pins = {{0, 0}, {35, 39}};
    // The literal has 32 characters, so a length of 33 takes in its terminating zero byte too. The
    // text thus mixes CR LF, a lone LF, a tab, control and non-ASCII bytes, a zero and an
    // unbalanced quote, and all of them must survive.
    u.original = std::string("(footprint \"a\"\r\n\t(pad \"1\")) \x01\xff\n\"", 33);
    // Slot 999 must make the round trip, while unit 1000 is among the refused texts below.
    link.units[999] = u;
    link.units[0] = LinkedUnit{"A", "L", "F", 0, 0, {{1, 2}}, ""};
    LinkFile back;
    std::string error;
    ASSERT_TRUE(parse_link_file(link_file_bytes(link), back, error)) << error;
    // Compared exactly: 2.54 has no exact binary form, so the file must hold enough digits to give
    // the same double back.
    EXPECT_EQ(back.pitch_mm, 2.54);
    ASSERT_EQ(back.units.size(), 2u);
    const LinkedUnit& b = back.units.at(999);
    EXPECT_EQ(b.name, u.name);
    EXPECT_EQ(b.library, u.library);
    EXPECT_EQ(b.footprint, u.footprint);
    EXPECT_EQ(b.original, u.original);
    EXPECT_EQ(b.origin_x_mm, u.origin_x_mm);
    EXPECT_EQ(b.origin_y_mm, u.origin_y_mm);
    ASSERT_EQ(b.pins.size(), 2u);
    EXPECT_EQ(b.pins[1].X, 35);
    EXPECT_EQ(b.pins[1].Y, 39);
    // In turn: an empty text, another root element, a negative pitch, a slot number too high, a
    // string that never ends and a missing closing parenthesis.
    for (const char* bad : {"", "(footprint \"x\")", "(korvlib_link (pitch -1))",
                            "(korvlib_link (unit 1000 (name \"A\")))",
                            "(korvlib_link (unit 1 (original \"open", "(korvlib_link (pitch 1)"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parse_link_file(bad, back, error));
        EXPECT_FALSE(error.empty());
    }
    // A link file that is there but is not one stops an import before anything is written.
    Folder dir;
    test::write_data_set(dir, {}, {});
    dir.write(kLinkFileName, "garbage");
    // Taken after the garbage is written, so the comparison at the end shows that the refused
    // import changed neither the unit files nor the link file.
    const auto before = dir.files();
    const auto r = run_korvlib({"import", "kicad", fixture("TO92"), dir.path()});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(std::string(kLinkFileName) + ": it is not a link file of korvlib"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(dir.files(), before);
}

}  // namespace
}  // namespace korv
