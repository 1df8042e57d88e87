// korvlib import kicad: footprints written by KiCad itself added as units, the others
// refused with their reasons; and export kicad followed by import kicad gives back the
// same units, pin for pin.
#include "kicad/kicad_import.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "cli/dataset.h"
#include "cli/paths.h"
#include "cli_fixture.h"
#include "kicad/kicad_mod.h"

namespace korv {
namespace {

using test::Folder;
using test::run_korvlib;
using Pins = std::vector<std::pair<int, int>>;

std::string fixtures() {
    return std::string(KORV_SOURCE_DIR) + "/tests/kicad/fixtures.pretty";
}

// Every unit in use of the data set in dir, by name: its slot and pins.
struct Unit {
    int slot;
    Pins pins;
    bool operator==(const Unit&) const = default;
};
std::map<std::string, Unit> units_of(const std::string& dir) {
    std::string error;
    std::optional<DataFolder> folder = DataFolder::open(dir, error);
    // Expected and not asserted, because the function returns a value. If opening failed, the line
    // below goes on with an empty DataFolder instead of reading an empty optional.
    EXPECT_TRUE(folder.has_value()) << error;
    auto data = std::make_unique<DataSet>(folder ? std::move(*folder) : DataFolder());
    EXPECT_EQ(data->load(), std::nullopt);
    std::map<std::string, Unit> all;
    for (int s = 0; s < UINXMAX; ++s) {
        if (!data->units.slot_in_use(s)) continue;
        Unit u{s, {}};
        if (const uint8_t* rec = data->units.record_of_slot(static_cast<int16_t>(s))) {
            // Byte 0 of a record is the number of pins and the pairs start at byte 8: pin k is in
            // bytes 8 + 2k and 9 + 2k. A record of 12 pins therefore takes 8 + 24 = 32 bytes. One
            // byte can hold no number above 255, the most pins a unit may have.
            for (int k = 0; k < rec[0]; ++k) u.pins.push_back({rec[8 + 2 * k], rec[9 + 2 * k]});
        }
        // The name is the key, so of two units with one name only the later slot would be left in
        // the map.
        all[data->units.slot_name(s)] = u;
    }
    return all;
}

// An empty data set: the reserved words, no parts, no units.
void write_empty(const Folder& dir) {
    test::write_data_set(dir, {}, {});
}

TEST(ImportKicad, TheOnGridFootprintsOfKiCadAreAddedAndTheOthersRefused) {
    Folder dir;
    test::write_data_set(dir, {}, {{0, "OLD", {{0, 0}}}, {2, "DIP14", {{0, 0}, {0, 2}}}});
    const auto r = run_korvlib({"import", "kicad", fixtures(), dir.path()});
    // One refused footprint is enough for status 1, although six units are added and stay.
    EXPECT_EQ(r.status, 1) << "some refused";
    // Files are taken in byte order of their names, capitals before small letters, which puts
    // pinhdr2x3 last. SOT23 shows how two reasons are joined: its pad 1 at (-0.95, 1.1) less the
    // anchor (-0.95, -1.1) is (0, 2.2), and 2.2 / 1.27 = 1.73 is no whole step.
    const std::string f = fixtures() + "/";
    // Every reason of a footprint on its one line, positions from the grid anchor.
    EXPECT_EQ(r.err,
              "korvlib import kicad: " + f +
                  "JSTPH2.kicad_mod: refused: pad 2 at (2, 0) mm from the grid anchor (0, 0) mm "
                  "(the leftmost and topmost pads) is not on the grid of 1.27 mm (within 0.01 "
                  "mm)\n"
                  "korvlib import kicad: " +
                  f +
                  "SOT23.kicad_mod: refused: 3 pads (the first \"1\" at (-0.95, 1.1) mm) are "
                  "surface pads (smd); units are through-hole patterns; pad 1 at (0, 2.2) mm "
                  "(and 2 more) from the grid anchor (-0.95, -1.1) mm (the leftmost and topmost "
                  "pads) is not on the grid of 1.27 mm (within 0.01 mm)\n"
                  "korvlib import kicad: " +
                  f + "TAB3.kicad_mod: refused: pad number \"2\" is given to more than one pad\n");
    // The names come from the footprints' names; slot 1 is free, 3 on follow the others.
    EXPECT_EQ(r.out, "korvlib import kicad: added unit 1 \"CONN2\" (2 pins) from " + f +
                         "CONN-2.kicad_mod\n"
                         "korvlib import kicad: added unit 3 \"DIP8\" (8 pins) from " +
                         f +
                         "DIP8.kicad_mod\n"
                         "korvlib import kicad: added unit 4 \"RAXIAL\" (2 pins) from " +
                         f +
                         "RAXIAL.kicad_mod\n"
                         "korvlib import kicad: added unit 5 \"SIP4REV\" (4 pins) from " +
                         f +
                         "SIP4REV.kicad_mod\n"
                         "korvlib import kicad: added unit 6 \"TO92\" (3 pins) from " +
                         f +
                         "TO92.kicad_mod\n"
                         "korvlib import kicad: added unit 7 \"PINHDR2X3\" (6 pins) from " +
                         f +
                         "pinhdr2x3.kicad_mod\n"
                         "korvlib import kicad: 6 units added to " +
                         dir.path() + ", 3 footprints refused\n");
    // Pins are in steps of 1.27 mm from the anchor: the rows of DIP8 are 7.62 / 1.27 = 6 apart and
    // its pins 2.54 / 1.27 = 2. The order is that of the pad numbers and not of the places, so
    // SIP4REV starts at column 6 and ends at 0.
    const std::map<std::string, Unit> expected = {
        {"OLD", {0, {{0, 0}}}},
        {"CONN2", {1, {{0, 0}, {2, 0}}}},
        {"DIP14", {2, {{0, 0}, {0, 2}}}},
        {"DIP8", {3, {{0, 0}, {0, 2}, {0, 4}, {0, 6}, {6, 6}, {6, 4}, {6, 2}, {6, 0}}}},
        {"RAXIAL", {4, {{0, 0}, {8, 0}}}},
        {"SIP4REV", {5, {{6, 0}, {4, 0}, {2, 0}, {0, 0}}}},
        {"TO92", {6, {{0, 0}, {1, 0}, {2, 0}}}},
        {"PINHDR2X3", {7, {{0, 0}, {2, 0}, {0, 2}, {2, 2}, {0, 4}, {2, 4}}}},
    };
    EXPECT_EQ(units_of(dir.path()), expected);
    // The files as the editor writes them: the count line is the units in use.
    EXPECT_EQ(dir.read("tezo.nam").substr(0, 7), "    8\r\n");
    EXPECT_EQ(run_korvlib({"check", dir.path()}).err, "");

    // A second import of a footprint it took finds it imported and adds nothing.
    const auto again = run_korvlib({"import", "kicad", f + "DIP8.kicad_mod", dir.path()});
    EXPECT_EQ(again.status, 1);  // refused: a finding, not a usage error
    EXPECT_EQ(again.err, "korvlib import kicad: " + f +
                             "DIP8.kicad_mod: refused: it is unit 3 \"DIP8\" already (--replace "
                             "imports it into that unit again)\n");
}

TEST(ImportKicad, ADryRunWritesNothingAndOneFileAloneIsTaken) {
    Folder dir;
    write_empty(dir);
    const auto before = dir.files();
    const auto dry =
        run_korvlib({"import", "kicad", fixtures() + "/TO92.kicad_mod", dir.path(), "--dry-run"});
    EXPECT_EQ(dry.status, 0);
    EXPECT_EQ(dry.out,
              "korvlib import kicad: would add unit 0 \"TO92\" (3 pins) from " + fixtures() +
                  "/TO92.kicad_mod\n"
                  "korvlib import kicad: 1 unit would be added to " +
                  dir.path() + ", 0 footprints refused; nothing was written (--dry-run)\n");
    EXPECT_EQ(dir.files(), before);
    // At a pitch of 2.54 mm the TO-92's pins of 1.27 mm are off the grid.
    const auto coarse = run_korvlib(
        {"import", "kicad", fixtures() + "/TO92.kicad_mod", dir.path(), "--pitch", "2.54"});
    EXPECT_EQ(coarse.status, 1);
    EXPECT_NE(coarse.err.find("pad 2 at (1.27, 0) mm from the grid anchor (0, 0) mm (the leftmost "
                              "and topmost pads) is not on the grid of 2.54 mm"),
              std::string::npos)
        << coarse.err;
    EXPECT_EQ(dir.files(), before);
}

// A footprint file of the given pads: (number, kind, x, y).
std::string footprint_text(
    const char* head, const std::string& name,
    const std::vector<std::tuple<std::string, std::string, double, double>>& pads) {
    // The head is a parameter because older KiCad files call the list module instead of footprint;
    // both have to be read.
    std::string s = std::string("(") + head + " \"" + name + "\" (version 20211014)\n";
    for (const auto& [number, kind, x, y] : pads) {
        // to_string writes six decimals, enough for offsets such as 0.005 and 2.548. The 90 after
        // the position is the pad's rotation, which must not be mistaken for part of it.
        s += "  (pad \"" + number + "\" " + kind + " circle (at " + std::to_string(x) + " " +
             std::to_string(y) + " 90) (size 1 1) (drill 0.6) (layers *.Cu *.Mask))\n";
    }
    return s + ")\n";
}

TEST(ImportKicad, EveryRuleRefusesWithEveryReason) {
    using Pad = std::tuple<std::string, std::string, double, double>;
    std::vector<Pad> row36, row37, many, huge;
    // The y value swings between row 0 and row 39, so 36 pads touch all four edges of the largest
    // area. The last, k = 35, is odd and lies in the corner at column 35, row 39.
    for (int k = 0; k < 36; ++k)
        row36.emplace_back(std::to_string(k + 1), "thru_hole", 1.27 * k, 1.27 * 39 * (k % 2));
    for (int k = 0; k < 37; ++k)
        row37.emplace_back(std::to_string(k + 1), "thru_hole", 1.27 * k, 0);
    // 256 pads on 32 columns and 8 rows, each on its own grid point, so the number of pins is the
    // only reason to refuse.
    for (int k = 0; k < 256; ++k) {
        many.emplace_back(std::to_string(k + 1), "thru_hole", 1.27 * (k % 32), 1.27 * (k / 32));
    }
    // More pads than the reader keeps: counted, not kept.
    for (int k = 0; k < 5000; ++k) huge.emplace_back(std::to_string(k + 1), "smd", 0, 0);
    struct Case {
        std::string file;
        std::string text;
        std::string reason;  // "" when it is added
        std::string name;    // the unit's name when it is added
    };
    // In THREEFAULTS 60 mm / 1.27 = 47.24, whose nearest column is 47, so the span is 48 columns;
    // the pad is off the grid as well and is the 1 more. FARAWAY lies some 787,000,000,000 steps
    // out, more than a 32-bit int can hold, and must be refused for the grid alone. HUGE is
    // counted to 5000 although its first reason speaks of at least 4096 pads.
    const std::vector<Case> cases = {
        {"NOPADS", footprint_text("footprint", "NOPADS", {}), "it has no pads", ""},
        // The reachable area's corner: 36 columns and 40 rows are taken, 37 columns not.
        {"CORNER", footprint_text("footprint", "CORNER", row36), "", "CORNER"},
        {"WIDE", footprint_text("footprint", "WIDE", row37),
         "it spans 37 x 1 grid points of 1.27 mm; the pin editor reaches 36 x 40", ""},
        {"MANY", footprint_text("footprint", "MANY", many),
         "it has 256 pins; a unit has at most 255", ""},
        {"HUGE", footprint_text("footprint", "HUGE", huge),
         "at least 4096 pads (the first \"1\" at (0, 0) mm) are surface pads (smd); units are "
         "through-hole patterns; it has 5000 pads; a unit has at most 255 pins",
         ""},
        {"GAP",
         footprint_text("footprint", "GAP",
                        {{"1", "thru_hole", 0, 0}, {"3", "thru_hole", 2.54, 0}}),
         "the pads are not numbered 1 to 2 (pad 2 is missing), so pin 2 would be another pad", ""},
        {"LETTERS",
         footprint_text("footprint", "LETTERS",
                        {{"A1", "thru_hole", 0, 0}, {"A2", "thru_hole", 2.54, 0}}),
         "pad \"A1\" and 1 more not numbered 1, 2, 3 ..., so the pads cannot be put in pin order",
         ""},
        // Every reason at once: a surface pad, an off-grid pad and a span too wide.
        {"THREEFAULTS",
         footprint_text(
             "footprint", "THREEFAULTS",
             {{"1", "smd", 0, 0}, {"2", "thru_hole", 0.3, 0}, {"3", "thru_hole", 60, 0}}),
         "pad \"1\" at (0, 0) mm is a surface pad (smd); units are through-hole patterns; pad 2 "
         "at (0.3, 0) mm (and 1 more) from the grid anchor (0, 0) mm (the leftmost and topmost "
         "pads) is not on the grid of 1.27 mm (within 0.01 mm); it spans 48 x 1 grid points of "
         "1.27 mm; the pin editor reaches 36 x 40",
         ""},
        // Mounting holes and pads are no pins; they are left out and the rest is taken.
        {"HOLE",
         footprint_text("footprint", "HOLE",
                        {{"1", "thru_hole", 0, 0},
                         {"", "np_thru_hole", 2.54, 0},
                         {"MP", "thru_hole", 0.3, 0.3},
                         {"", "thru_hole", 0.7, 0.7}}),
         "", "HOLE"},
        {"SAMEPOINT",
         footprint_text("footprint", "SAMEPOINT",
                        {{"1", "thru_hole", 0, 0}, {"2", "thru_hole", 0.005, 0}}),
         "pads \"1\" and \"2\" lie on the same grid point", ""},
        {"NEARLY",
         footprint_text("footprint", "NEARLY",
                        {{"1", "thru_hole", 0, 0}, {"2", "thru_hole", 2.548, 0}}),
         "", "NEARLY"},
        // Off-grid positions are given from the grid anchor, not from the origin.
        {"OFFBYMORE",
         footprint_text("footprint", "OFFBYMORE",
                        {{"1", "thru_hole", -5, -5}, {"2", "thru_hole", -2.448, -5}}),
         "pad 2 at (2.552, 0) mm from the grid anchor (-5, -5) mm (the leftmost and topmost "
         "pads) is not on the grid of 1.27 mm (within 0.01 mm)",
         ""},
        {"FARAWAY",
         footprint_text("footprint", "FARAWAY",
                        {{"1", "thru_hole", 0, 0}, {"2", "thru_hole", 1e12, 0}}),
         "pad 2 at (1000000000000, 0) mm from the grid anchor (0, 0) mm (the leftmost and "
         "topmost pads) is not on the grid of 1.27 mm (within 0.01 mm)",
         ""},
        // Names: from the file's name, shortened, never a number.
        {"THIRTEENCHARS", footprint_text("footprint", "X", {{"1", "thru_hole", 0, 0}}), "",
         "THIRTEENCHAR"},
        {"PinHeader_1x02_P2.54mm_Vertical",
         footprint_text("footprint", "PinHeader_1x02_P2.54mm_Vertical",
                        {{"1", "thru_hole", 0, 0}, {"2", "thru_hole", 0, 2.54}}),
         "", "PH1X02P254V"},
        {"7400", footprint_text("footprint", "7400", {{"1", "thru_hole", 0, 0}}), "", "F7400"},
        {"74LS00", footprint_text("footprint", "74LS00", {{"1", "thru_hole", 0, 0}}), "", "74LS00"},
        {"OLDFORMAT", footprint_text("module", "OLDFORMAT", {{"1", "thru_hole", -1.27, -1.27}}), "",
         "OLDFORMAT"},
        {"BROKEN", "(footprint \"BROKEN\" (pad \"1\" thru_hole",
         "not a KiCad footprint: a list does not close before the end of the file", ""},
        {"SCHEMATIC", "(kicad_sch (version 1))",
         "not a KiCad footprint: it is not a footprint (its list is headed \"kicad_sch\")", ""},
    };
    Folder src;
    for (const Case& c : cases) src.write("lib.pretty/" + c.file + ".kicad_mod", c.text);
    Folder dir;
    write_empty(dir);
    const auto r = run_korvlib({"import", "kicad", src / "lib.pretty", dir.path()});
    EXPECT_EQ(r.status, 1);
    // The order of the lines does not matter here, so they go into a set. The split counts on a
    // newline at the end of every line, the last one too.
    std::set<std::string> err_lines;
    for (std::size_t at = 0; at < r.err.size();) {
        const std::size_t end = r.err.find('\n', at);
        err_lines.insert(r.err.substr(at, end - at));
        at = end + 1;
    }
    std::set<std::string> added;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The whole line is compared, so a reason too many fails the case as surely as one that is
        // missing.
        const std::string line = "korvlib import kicad: " + (src / "lib.pretty/") + c.file +
                                 ".kicad_mod: refused: " + c.reason;
        if (c.reason.empty()) {
            added.insert(c.name);
        } else {
            EXPECT_EQ(err_lines.count(line), 1u) << r.err;
        }
    }
    // Pads left out are told on the error output too, without the word refused, for HOLE is
    // imported.
    const std::string hole = "korvlib import kicad: " + (src / "lib.pretty/") + "HOLE.kicad_mod: ";
    for (const char* left : {"pad \"\" at (2.54, 0) mm left out: a hole without copper "
                             "(np_thru_hole), which no pin stands for",
                             "pad \"MP\" at (0.3, 0.3) mm left out: a mounting pad (MP), which no "
                             "pin stands for",
                             "pad \"\" at (0.7, 0.7) mm left out: a pad without a number, which "
                             "no pin stands for"}) {
        EXPECT_EQ(err_lines.count(hole + left), 1u) << r.err;
    }
    std::set<std::string> names;
    const auto units = units_of(dir.path());
    for (const auto& [name, unit] : units) names.insert(name);
    // Equal sets mean that no refused footprint left a unit behind and that each name was made as
    // expected: THIRTEENCHARS is cut to 12 characters, 7400 gets an F in front because a name is
    // never a number, and 74LS00 stays as it is.
    EXPECT_EQ(names, added);
    // Its one pad is at (-1.27, -1.27), and being leftmost and topmost it becomes the anchor and
    // so (0, 0).
    EXPECT_EQ(units.at("OLDFORMAT").pins, (Pins{{0, 0}}));
    // 2.548 is 0.008 mm from two steps, within the 0.01 allowed, and becomes column 2. OFFBYMORE
    // is 2.552 from its anchor, 0.012 mm out, and was refused.
    EXPECT_EQ(units.at("NEARLY").pins, (Pins{{0, 0}, {2, 0}}));
    // The pads at 0.3 and 0.7 mm are off the grid, yet cause no refusal: pads that are no pins are
    // left out before the grid is checked.
    EXPECT_EQ(units.at("HOLE").pins, (Pins{{0, 0}}));
    EXPECT_EQ(units.at("CORNER").pins.back(), (std::pair<int, int>{35, 39}));
}

TEST(ImportKicad, ALibraryOfManyFilesIsTakenInTheOrderOfItsNames) {
    // Enough files for the reading to run ahead of the import: the units, the lines and the
    // refusals still come file by file, in name order.
    constexpr int kFiles = 300;
    Folder src;
    std::vector<std::string> expected_out, expected_err;
    // Counts only the units added, so refused files leave no gap: F000 goes to slot 0 and F004 to
    // slot 1.
    int slot = 0;
    for (int k = 0; k < kFiles; ++k) {
        char name[16];
        // The leading zeros make the order of the names the order of k: F002 comes before F010,
        // where F2 would come after F10.
        std::snprintf(name, sizeof name, "F%03d", k);
        const std::string file = src / ("lib.pretty/" + std::string(name) + ".kicad_mod");
        const std::string shown = "korvlib import kicad: " + file + ": ";
        switch (k % 4) {
            case 0:  // a unit of k % 7 + 1 pins in a row
            {
                // Here k is a multiple of 4, so the pins go 1, 5, 2, 6 and so on: k = 4 gives 5, k
                // = 8 gives 8 % 7 + 1 = 2.
                std::vector<std::tuple<std::string, std::string, double, double>> pads;
                for (int n = 0; n <= k % 7; ++n)
                    pads.emplace_back(std::to_string(n + 1), "thru_hole", 2.54 * n, 0);
                src.write("lib.pretty/" + std::string(name) + ".kicad_mod",
                          footprint_text("footprint", name, pads));
                expected_out.push_back("korvlib import kicad: added unit " +
                                       std::to_string(slot++) + " \"" + name + "\" (" +
                                       std::to_string(k % 7 + 1) + (k % 7 == 0 ? " pin" : " pins") +
                                       ") from " + file);
                break;
            }
            case 1:
                src.write("lib.pretty/" + std::string(name) + ".kicad_mod",
                          footprint_text("footprint", name, {{"1", "smd", 0, 0}}));
                expected_err.push_back(shown +
                                       "refused: pad \"1\" at (0, 0) mm is a surface pad "
                                       "(smd); units are through-hole patterns");
                break;
            case 2:
                // The text opens a third quoted string and ends inside it, so the quote is the
                // fault reported and not the lists left open.
                src.write("lib.pretty/" + std::string(name) + ".kicad_mod",
                          "(footprint \"" + std::string(name) + "\" (pad \"1\" \"(");
                expected_err.push_back(shown +
                                       "refused: not a KiCad footprint: a quoted text does not "
                                       "end before the end of the file");
                break;
            default:
                // A folder whose name ends in .kicad_mod is reported and refused, not passed over
                // or searched.
                std::filesystem::create_directories(file);
                expected_err.push_back(shown + "refused: a folder, not a footprint file");
        }
    }
    Folder dir;
    write_empty(dir);
    const auto r = run_korvlib({"import", "kicad", src / "lib.pretty", dir.path()});
    EXPECT_EQ(r.status, 1);
    auto lines = [](const std::string& text) {
        std::vector<std::string> all;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = text.find('\n', at);
            all.push_back(text.substr(at, end - at));
            at = end + 1;
        }
        return all;
    };
    std::vector<std::string> out = lines(r.out);
    // pop_back on an empty vector is undefined, so the test must stop here when there is no
    // output.
    ASSERT_FALSE(out.empty());
    out.pop_back();  // the sum
    EXPECT_EQ(out, expected_out);
    EXPECT_EQ(lines(r.err), expected_err);
    EXPECT_EQ(units_of(dir.path()).size(), expected_out.size());
}

TEST(ImportKicad, TheLimitsOfTheUnitStoreAndItsSlots) {
    // 63 units of 255 pins fill 63 x 518 = 32,634 bytes; one of 70 pins (148 bytes) more
    // would pass the 32,766 the store keeps its units in.
    std::vector<test::TestUnit> units;
    for (int s = 0; s < 63; ++s) {
        Pins pins;
        // The points run row by row from (0, 0) to (30, 7), so no two pins share one.
        for (int k = 0; k < 255; ++k) pins.push_back({k % 32, k / 32});
        units.push_back({s, "BIG" + std::to_string(s), pins});
    }
    Folder dir;
    test::write_data_set(dir, {}, units);
    Folder src;
    std::string text = "(footprint \"SEVENTY\"";
    // Two rows of 35 keep the footprint within 36 x 40 and on the grid, so that only its size can
    // refuse it: 8 + 2 * 70 = 148 bytes, and 32,634 + 148 = 32,782.
    for (int k = 0; k < 70; ++k) {
        text += " (pad \"" + std::to_string(k + 1) + "\" thru_hole circle (at " +
                std::to_string(1.27 * (k % 35)) + " " + std::to_string(1.27 * (k / 35)) + "))";
    }
    src.write("SEVENTY.kicad_mod", text + ")");
    const auto full = run_korvlib({"import", "kicad", src / "SEVENTY.kicad_mod", dir.path()});
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, "korvlib import kicad: " + (src / "SEVENTY.kicad_mod") +
                            ": refused: the unit store is full: its units take 32634 of 32768 "
                            "bytes, and this one needs 148 more\n");

    // Every slot in use.
    std::vector<test::TestUnit> all;
    // Units of one pin take 10 bytes each, 10,000 in all, so the slots run out long before the
    // store does.
    for (int s = 0; s < UINXMAX; ++s) all.push_back({s, "U" + std::to_string(s), {{0, 0}}});
    Folder busy;
    test::write_data_set(busy, {}, all);
    const auto no_slot =
        run_korvlib({"import", "kicad", fixtures() + "/TO92.kicad_mod", busy.path()});
    EXPECT_EQ(no_slot.status, 1);
    EXPECT_EQ(no_slot.err, "korvlib import kicad: " + fixtures() +
                               "/TO92.kicad_mod: refused: every one of the 1000 unit slots is in "
                               "use or named by a library entry\n");
}

TEST(ImportKicad, NothingIsDoneWithoutALoadableDataSetOrAFootprint) {
    Folder dir;
    write_empty(dir);
    // A negative count on the first line makes the unit file unreadable to the loader; hence the
    // :1: looked for in the message.
    dir.write("tezo.unt", "   -1\r\n");
    const auto before = dir.files();
    const auto r = run_korvlib({"import", "kicad", fixtures(), dir.path()});
    // Status 2 stands for an import that could not begin; refused footprints give 1.
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find((dir / "tezo.unt") + ":1: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("nothing was imported"), std::string::npos);
    EXPECT_EQ(dir.files(), before);

    Folder empty;
    // dir still holds the broken tezo.unt, but the message is about the source: it is looked at
    // before the data set is loaded.
    const auto none = run_korvlib({"import", "kicad", empty.path(), dir.path()});
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.err, "korvlib import kicad: " + empty.path() +
                            " holds no footprint (no file NAME.kicad_mod)\n");
    const auto missing = run_korvlib({"import", "kicad", empty / "nope.kicad_mod", dir.path()});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "korvlib import kicad: " + (empty / "nope.kicad_mod") +
                               ": No such file or directory\n");

    const auto usage = run_korvlib({"import", "kicad"});
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(usage.err, test::usage_error_text("import kicad", "import kicad needs SOURCE [DIR]"));
    EXPECT_EQ(run_korvlib({"import", "eagle", "x"}).err,
              test::usage_error_text("import", "import takes kicad, not 'eagle'"));
}

// Export, then import into an empty data set: the same units with the same pins.
void expect_round_trip(const std::string& data_dir, const std::set<std::string>& refused) {
    Folder out;
    const auto ex = run_korvlib({"export", "kicad", data_dir, "-o", out / "rt.pretty"});
    ASSERT_EQ(ex.status, 0) << ex.err;
    Folder back;
    write_empty(back);
    const auto im = run_korvlib({"import", "kicad", out / "rt.pretty", back.path()});
    EXPECT_EQ(im.status, refused.empty() ? 0 : 1) << im.err;
    std::map<std::string, Pins> original, returned;
    // Slots are left out of the comparison: the import numbers the units in the order of the file
    // names, so a unit may come back in another slot.
    for (const auto& [name, u] : units_of(data_dir)) {
        if (refused.count(name) == 0) original[name] = u.pins;
    }
    for (const auto& [name, u] : units_of(back.path())) returned[name] = u.pins;
    // The pins are compared as stored. A unit that does not begin at column 0 or row 0 has to keep
    // that offset on the way out and back.
    EXPECT_EQ(returned, original);
    for (const std::string& name : refused) {
        EXPECT_NE(im.err.find("rt.pretty/" + name + ".kicad_mod: refused: "), std::string::npos)
            << im.err;
    }
}

TEST(KicadRoundTrip, TheDemoComesBackPinForPin) {
    // Every demo unit lies within what the pin editor shows, so every one comes back.
    expect_round_trip(test::demo_folder(), {});
}

TEST(KicadRoundTrip, AFullUnitStoreComesBackPinForPin) {
    // 1,000 units of 12 pins each anywhere on the pin editor's grid: 32,000 of the 32,768
    // bytes of the store.
    std::mt19937 rng(20);
    // mt19937 with a fixed seed gives the same numbers on every platform, so the units are the
    // same in each run.
    std::vector<test::TestUnit> units;
    for (int s = 0; s < UINXMAX; ++s) {
        std::set<std::pair<int, int>> used;
        Pins pins;
        while (pins.size() < 12) {
            // Columns 0 to 34 and rows 0 to 38 stay within the 36 x 40 that the import accepts.
            // The values in braces are evaluated from left to right, so the column is drawn first
            // everywhere.
            const std::pair<int, int> p{static_cast<int>(rng() % 35), static_cast<int>(rng() % 39)};
            // A point already used is drawn again, since an import refuses two pins on one point.
            // There are 35 * 39 = 1365 points for 12 pins, so the loop ends soon.
            if (used.insert(p).second) pins.push_back(p);
        }
        // 7 and 1000 share no factor, so the 1000 names all differ: slot 1 is P7X, and slot 143 is
        // P1X, from 1001 % 1000. The order of the names is not that of the slots.
        units.push_back({s, "P" + std::to_string(s * 7 % 1000) + "X", pins});
    }
    Folder dir;
    test::write_data_set(dir, {}, units);
    expect_round_trip(dir.path(), {});
}

}  // namespace
}  // namespace korv
