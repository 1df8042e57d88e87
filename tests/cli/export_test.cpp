// korvlib export: one KiCad footprint a unit in use, read back here with a small
// s-expression reader (every pad where the unit's pin is, pin 1 square, the outline and the
// courtyard round the pads), and the library as CSV.
#include "cli/export.h"

#include <gtest/gtest.h>

#include <cmath>

#include "cli/dataset.h"
#include "cli/paths.h"
#include "cli_fixture.h"
#include "sexpr.h"

namespace korv {
namespace {

using test::Folder;
using test::run_korvlib;
using test::Sexpr;

// A pad as read back from the text, positions and sizes in mm. The numbers have no initial values,
// so a Pad means something only once read_footprint has set all five of them.
struct Pad {
    std::string number;
    std::string kind;
    std::string shape;
    double x, y, size_x, size_y, drill;
    std::vector<std::string> layers;
};

// Starts inside out, so the first point passed through min and max sets all four edges. A box that
// no line reached keeps x0 above x1.
struct Box {
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    int lines = 0;
};

// What read_footprint found in one file. A text the file lacks leaves its string empty, so the
// tests' comparisons of reference, value and fab_reference also show that the text is there.
struct Footprint {
    std::string name, version, generator, layer, attr, reference, value, fab_reference;
    std::vector<Pad> pads;
    std::map<std::string, Box> outlines;  // by layer: the extent of its lines
    Box silk_outline;  // the silkscreen's lines without the two short ones of the pin-1 mark
};

// Parses the whole text first, then picks out the parts by their head word. Item 0 of a list is
// that head, so values start at item 1. A list too short for at() throws, which ends the test
// instead of leaving a field quietly empty. Differences found by EXPECT let the reading go on.
Footprint read_footprint(const std::string& text) {
    const Sexpr e = test::SexprReader(text).read_all();
    EXPECT_EQ(e.head(), "footprint");
    Footprint f;
    f.name = e.items.at(1).atom;
    // The name's text alone does not show how it was written, so the quotes are checked apart from
    // it.
    EXPECT_TRUE(e.items.at(1).quoted);
    f.version = e.one("version").items.at(1).atom;
    f.generator = e.one("generator").items.at(1).atom;
    f.layer = e.one("layer").items.at(1).atom;
    f.attr = e.one("attr").items.at(1).atom;
    for (const Sexpr* t : e.all("fp_text")) {
        // Texts come in three sorts here: of the user texts only the one on F.Fab is kept, a
        // reference goes to its own field, and whatever else is found is taken as the value.
        const std::string& kind = t->items.at(1).atom;
        if (kind == "user") {
            if (t->one("layer").items.at(1).atom == "F.Fab") f.fab_reference = t->items.at(2).atom;
            continue;
        }
        (kind == "reference" ? f.reference : f.value) = t->items.at(2).atom;
        // Checks only that a font size can be reached in the text's effects; the size itself is
        // not compared.
        EXPECT_NO_THROW(t->one("effects").one("font").one("size"));
    }
    for (const Sexpr* p : e.all("pad")) {
        Pad pad;
        pad.number = p->items.at(1).atom;
        pad.kind = p->items.at(2).atom;
        pad.shape = p->items.at(3).atom;
        pad.x = p->one("at").number(1);
        pad.y = p->one("at").number(2);
        pad.size_x = p->one("size").number(1);
        pad.size_y = p->one("size").number(2);
        pad.drill = p->one("drill").number(1);
        for (std::size_t i = 1; i < p->one("layers").items.size(); ++i) {
            pad.layers.push_back(p->one("layers").items[i].atom);
        }
        f.pads.push_back(pad);
    }
    for (const Sexpr* l : e.all("fp_line")) {
        // The first line on a layer creates that layer's box. A layer without lines is therefore
        // absent from the map, and outlines.at() in expect_pads_on_pins throws for it.
        Box& b = f.outlines[l->one("layer").items.at(1).atom];
        for (const char* end : {"start", "end"}) {
            const double x = l->one(end).number(1);
            const double y = l->one(end).number(2);
            b.x0 = std::min(b.x0, x);
            b.y0 = std::min(b.y0, y);
            b.x1 = std::max(b.x1, x);
            b.y1 = std::max(b.y1, y);
        }
        ++b.lines;
        EXPECT_GT(l->one("width").number(1), 0);
        // Length tells the outline from the pin-1 mark: lines of up to 1 mm count as the mark and
        // stay out of silk_outline. The 1e-9 keeps a 1 mm line on that side when subtracting its
        // ends gives slightly more than 1. In DIP8 this leaves four of the six silkscreen lines.
        const double length = std::hypot(l->one("end").number(1) - l->one("start").number(1),
                                         l->one("end").number(2) - l->one("start").number(2));
        if (l->one("layer").items.at(1).atom == "F.SilkS" && length > 1.0 + 1e-9) {
            Box& o = f.silk_outline;
            for (const char* end : {"start", "end"}) {
                o.x0 = std::min(o.x0, l->one(end).number(1));
                o.y0 = std::min(o.y0, l->one(end).number(2));
                o.x1 = std::max(o.x1, l->one(end).number(1));
                o.y1 = std::max(o.y1, l->one(end).number(2));
            }
            ++o.lines;
        }
    }
    return f;
}

// The pins of every slot in use, from the data set of dir as the editor loads it.
std::map<int, std::vector<std::pair<int, int>>> pins_of(const std::string& dir) {
    std::string error;
    std::optional<DataFolder> folder = DataFolder::open(dir, error);
    EXPECT_TRUE(folder.has_value()) << error;
    // A function that returns a value cannot use ASSERT, so after a failed open it goes on with an
    // empty DataFolder instead of moving from an optional that holds nothing.
    auto data = std::make_unique<DataSet>(folder ? std::move(*folder) : DataFolder());
    EXPECT_EQ(data->load(), std::nullopt);
    std::map<int, std::vector<std::pair<int, int>>> all;
    for (int s = 0; s < UINXMAX; ++s) {
        const uint8_t* rec = data->units.record_of_slot(static_cast<int16_t>(s));
        if (!data->units.slot_in_use(s) || rec == nullptr) continue;
        // Byte 0 of a record is the pin count and the coordinates start at byte 8, two bytes a
        // pin: the pin with k = 2 has x in byte 12 and y in byte 13. A slot enters the map only
        // when a pin is added, so a unit without pins is left out, just as the export makes no
        // footprint for it.
        for (int k = 0; k < rec[0]; ++k) all[s].push_back({rec[8 + 2 * k], rec[9 + 2 * k]});
    }
    return all;
}

// Every pad at its pin's grid point times the pitch, numbered in pin order, pin 1 square;
// the silkscreen and courtyard rectangles round all pads.
void expect_pads_on_pins(const Footprint& f, const std::vector<std::pair<int, int>>& pins,
                         const FootprintSizes& sizes) {
    // The loop indexes both lists with one k, so different lengths must stop here. ASSERT leaves
    // only this function; the calling test carries on.
    ASSERT_EQ(f.pads.size(), pins.size());
    for (std::size_t k = 0; k < pins.size(); ++k) {
        const Pad& p = f.pads[k];
        SCOPED_TRACE("pad " + p.number);
        EXPECT_EQ(p.number, std::to_string(k + 1));
        EXPECT_EQ(p.kind, "thru_hole");
        EXPECT_EQ(p.shape, k == 0 ? "rect" : "circle");
        // The position went through decimal text, so it is compared with a small tolerance, not
        // exactly.
        EXPECT_NEAR(p.x, pins[k].first * sizes.pitch_mm, 1e-6);
        EXPECT_NEAR(p.y, pins[k].second * sizes.pitch_mm, 1e-6);
        EXPECT_NEAR(p.size_x, sizes.pad_mm, 1e-9);
        EXPECT_NEAR(p.size_y, sizes.pad_mm, 1e-9);
        EXPECT_NEAR(p.drill, sizes.drill_mm, 1e-9);
        EXPECT_EQ(p.layers, (std::vector<std::string>{"*.Cu", "*.Mask"}));
        const double r = sizes.pad_mm / 2;
        // The outline on each layer; pin 1 marked by two more lines on the silkscreen and a
        // cut corner (five lines) on the fabrication layer.
        for (const auto& [layer, lines] :
             {std::pair<const char*, int>{"F.SilkS", 6}, {"F.CrtYd", 4}, {"F.Fab", 5}}) {
            // Every pad is held against the whole box of each layer, so the box must clear the
            // outermost pad on each side by 0.2 mm. For a 1.6 mm pad at 0, r is 0.8 and x0 may be
            // at most -1.0.
            const Box& b = f.outlines.at(layer);
            EXPECT_EQ(b.lines, lines) << layer;
            EXPECT_LE(b.x0, p.x - r - 0.2) << layer;
            EXPECT_LE(b.y0, p.y - r - 0.2) << layer;
            EXPECT_GE(b.x1, p.x + r + 0.2) << layer;
            EXPECT_GE(b.y1, p.y + r + 0.2) << layer;
        }
    }
    const Box& silk = f.outlines.at("F.SilkS");
    const Box& court = f.outlines.at("F.CrtYd");
    // The courtyard keeps 0.25 mm outside the silkscreen on all four sides. The silkscreen box
    // used here includes the pin-1 mark, so the mark has to lie within that limit too. The 1e-9
    // allows for rounding when the gap is exactly 0.25.
    EXPECT_LE(court.x0, silk.x0 - 0.25 + 1e-9);
    EXPECT_LE(court.y0, silk.y0 - 0.25 + 1e-9);
    EXPECT_GE(court.x1, silk.x1 + 0.25 - 1e-9);
    EXPECT_GE(court.y1, silk.y1 + 0.25 - 1e-9);
}

// Grid points in pin order, down one side and back up the other: pin 1 at (0, 0), pin 4 at (0, 6),
// pin 5 at (6, 6), pin 8 at (6, 0). At 1.27 mm a step, neighbours in a row are 2.54 mm apart and
// the rows 7.62 mm.
const std::vector<std::pair<int, int>> kDip8 = {{0, 0}, {0, 2}, {0, 4}, {0, 6},
                                                {6, 6}, {6, 4}, {6, 2}, {6, 0}};

// The units sit in slots 0 and 3, so the export has to pass over the unused slots between them and
// count only two footprints.
TEST(ExportKicad, OneFootprintAUnitWithEveryPadOnItsPin) {
    Folder dir;
    test::write_data_set(dir, {{"NE555", 0}, {"2SC1815", 3}},
                         {{0, "DIP8", kDip8}, {3, "TO92", {{0, 0}, {2, 0}, {4, 1}}}});
    Folder out;
    const auto r = run_korvlib({"export", "kicad", dir.path(), "-o", out / "korv.pretty"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "korvlib export kicad: 2 footprints in " + (out / "korv.pretty") +
                         ": 0 replaced, 2 added\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(out.files().size(), 3u) << "the folder and two files";
    const FootprintSizes sizes;
    const std::pair<const char*, std::vector<std::pair<int, int>>> units[] = {
        {"DIP8", kDip8}, {"TO92", {{0, 0}, {2, 0}, {4, 1}}}};
    for (const auto& [name, pins] : units) {
        SCOPED_TRACE(name);
        const Footprint f =
            read_footprint(out.read(std::string("korv.pretty/") + name + ".kicad_mod"));
        EXPECT_EQ(f.name, name);
        EXPECT_EQ(f.version, "20211014");
        EXPECT_EQ(f.generator, "korvlib");
        EXPECT_EQ(f.layer, "F.Cu");
        EXPECT_EQ(f.attr, "through_hole");
        EXPECT_EQ(f.reference, "REF**");
        EXPECT_EQ(f.value, name);
        expect_pads_on_pins(f, pins, sizes);
    }
    // The outline of DIP8 as the editor draws it, 5/9 of a grid step outside the pins, but
    // at the real size of 1.27 mm a step that is inside the pads: 0.2 mm clear of them
    // (with half the line's width), out to the next 0.01 mm.
    const Footprint dip = read_footprint(out.read("korv.pretty/DIP8.kicad_mod"));
    // The box without the pin-1 mark, so the edges measured below are those of the rectangle
    // alone.
    const Box& silk = dip.silk_outline;
    EXPECT_EQ(silk.lines, 4);
    EXPECT_EQ(dip.fab_reference, "${REFERENCE}");
    // The editor's margin would be 1.27 * 5 / 9, about 0.71 mm; clearing the pad takes 0.8 + 0.2 +
    // 0.06 = 1.06 mm. The larger one, 1.06, decides.
    const double margin = std::max(1.27 * 5 / 9, 1.6 / 2 + 0.2 + 0.12 / 2);
    // The right and lower edges are negated so that outward means smaller for all four, and one
    // pair of checks serves them all. The right edge must be at 6 * 1.27 + 1.06 = 8.68 mm or
    // beyond, which reads here as at most -8.68, and less than 0.01 mm further out.
    const double edges[][2] = {{silk.x0, -margin},
                               {silk.y0, -margin},
                               {-silk.x1, -(6 * 1.27 + margin)},
                               {-silk.y1, -(6 * 1.27 + margin)}};
    for (const auto& [edge, at] : edges) {
        EXPECT_LE(edge, at);
        EXPECT_GT(edge, at - 0.01);
        EXPECT_NEAR(edge * 100, std::round(edge * 100), 1e-6) << "on the 0.01 mm grid";
    }
}

TEST(ExportKicad, PitchDrillAndPadAreOptions) {
    Folder dir;
    test::write_data_set(dir, {{"NE555", 0}}, {{0, "DIP8", kDip8}});
    Folder out;
    // Values are given both as a separate word and after an equals sign, so both spellings are
    // covered.
    const auto r = run_korvlib({"export", "kicad", dir.path(), "-o", out / "x.pretty", "--pitch",
                                "1.27", "--drill=1", "--pad", "1.9"});
    EXPECT_EQ(r.status, 0) << r.err;
    FootprintSizes sizes;
    sizes.pitch_mm = 1.27;
    sizes.drill_mm = 1;
    sizes.pad_mm = 1.9;
    expect_pads_on_pins(read_footprint(out.read("x.pretty/DIP8.kicad_mod")), kDip8, sizes);

    // Pads given larger than the pins are apart: written all the same, and said.
    const auto close = run_korvlib(
        {"export", "kicad", dir.path(), "-o", out / "y.pretty", "--pitch", "0.5", "--pad", "1.6"});
    EXPECT_EQ(close.status, 0);
    EXPECT_EQ(close.err,
              "korvlib export kicad: DIP8: pads 1 and 2 overlap (1 mm apart, pads of "
              "1.6 mm)\n");
    EXPECT_TRUE(out.exists("y.pretty/DIP8.kicad_mod"));
}

TEST(ExportKicad, NamesSafeForFilesAndNumberedWhenTaken) {
    struct Case {
        std::string unit;
        int slot;
        const char* name;
    };
    // Each character that is not kept becomes one underscore, so the two high bytes after X give
    // two. Dots, dashes and plus signs stay. A name that is empty, only dots or only underscores
    // falls back to unit_ and the slot number, as ".." in slot 6 gives unit_6.
    const Case cases[] = {
        {"DIP14", 1, "DIP14"},       {"SOP-8", 2, "SOP-8"},    {"R1/4W", 3, "R1_4W"},
        {"CONN 2X5", 4, "CONN_2X5"}, {"A:B*C?", 5, "A_B_C_"},  {"..", 6, "unit_6"},
        {"", 7, "unit_7"},           {"__", 8, "unit_8"},      {"X\x8e\xa0", 9, "X__"},
        {"1.5+", 10, "1.5+"},        {"a\\b\"c", 11, "a_b_c"},
    };
    for (const Case& c : cases) EXPECT_EQ(footprint_base_name(c.unit, c.slot), c.name) << c.unit;

    Folder dir;
    // Slots 1 to 3 compete for the same names. DIP/8 becomes DIP_8, which is a different name from
    // DIP8 and needs no number, and the unit without pins must not stop the others.
    test::write_data_set(dir, {{"A", 1}},
                         {{1, "DIP8", kDip8},
                          {2, "dip8", kDip8},
                          {3, "DIP8_2", {{0, 0}}},
                          {4, "DIP/8", {{1, 1}}},
                          {5, "EMPTY", {}},
                          {6, "R/4", {{0, 0}}}});
    Folder out;
    const auto r = run_korvlib({"export", "kicad", dir.path(), "-o", out / "lib.pretty"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "korvlib export kicad: unit 5 \"EMPTY\" has no pins; no footprint for it\n");
    std::vector<std::string> files;
    // The folder itself is listed too. The expected names are in byte order, which puts capitals
    // before small letters, so dip8_2 comes last although its slot is the second.
    for (const auto& [path, bytes] : out.files()) files.push_back(path);
    // In slot order: dip8 finds DIP8 taken (case does not count) and becomes dip8_2, so the
    // unit named DIP8_2 becomes DIP8_2_2; no two files differ only in case.
    EXPECT_EQ(files, (std::vector<std::string>{
                         "lib.pretty", "lib.pretty/DIP8.kicad_mod", "lib.pretty/DIP8_2_2.kicad_mod",
                         "lib.pretty/DIP_8.kicad_mod", "lib.pretty/R_4.kicad_mod",
                         "lib.pretty/dip8_2.kicad_mod"}));
    // Only the file name is altered to be unique; the value text keeps the unit's own name.
    EXPECT_EQ(read_footprint(out.read("lib.pretty/DIP8_2_2.kicad_mod")).value, "DIP8_2");
    EXPECT_EQ(read_footprint(out.read("lib.pretty/dip8_2.kicad_mod")).value, "dip8");
}

TEST(ExportKicad, TheDemoUnitsAllWithEveryPadOnItsPin) {
    Folder out;
    const auto r = run_korvlib({"export", "kicad", test::demo_folder(), "-o", out / "demo.pretty"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The pins come from the data set's records and not from the export, so the two are
    // independent sources to compare.
    const auto pins = pins_of(test::demo_folder());
    ASSERT_EQ(pins.size(), 34u);
    EXPECT_EQ(r.out, "korvlib export kicad: 34 footprints in " + (out / "demo.pretty") +
                         ": 0 replaced, 34 added\n");
    std::string error;
    std::optional<DataFolder> folder = DataFolder::open(test::demo_folder(), error);
    ASSERT_TRUE(folder.has_value()) << error;
    auto data = std::make_unique<DataSet>(folder ? std::move(*folder) : DataFolder());
    ASSERT_EQ(data->load(), std::nullopt);
    const auto names = footprint_names(*data);
    ASSERT_EQ(names.size(), 34u);
    for (const auto& [slot, name] : names) {
        SCOPED_TRACE(name);
        // No demo unit's name needs replacing or numbering, so the footprint name equals the unit
        // name.
        EXPECT_EQ(name, data->units.slot_name(slot));
        const Footprint f = read_footprint(out.read("demo.pretty/" + name + ".kicad_mod"));
        EXPECT_EQ(f.name, name);
        // at() throws if a footprint was named for a slot that pins_of did not find.
        expect_pads_on_pins(f, pins.at(slot), FootprintSizes{});
    }
}

TEST(ExportCsv, TheLibraryAsATable) {
    Folder dir;
    // One part for each case of the unit columns: a slot with a unit, no slot at all (-1), slots
    // that hold no unit (9 and 1200), and a unit without pins. Two names need quoting.
    test::write_data_set(
        dir, {{"NE555", 0}, {"2SC1815", 3}, {"TP", -1}, {"R,1K", 9}, {"BIG", 1200}, {"Q\"X\"", 4}},
        {{0, "DIP8", kDip8}, {3, "TO/92", {{0, 0}, {2, 0}}}, {4, "NOPINS", {}}});
    Folder out;
    const auto r = run_korvlib({"export", "csv", dir.path(), "-o", out / "lib.csv"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "korvlib export csv: 6 entries in " + (out / "lib.csv") + "\n");
    // Slot -1 leaves the number empty, while 9 and 1200 are written though no unit is there.
    // NOPINS has a unit name but no footprint. The unit name stays as stored, TO/92, beside the
    // footprint's TO_92. A comma puts the field in quotes, and a quote inside it is doubled. Each
    // row ends in CR LF, the last one included.
    EXPECT_EQ(out.read("lib.csv"),
              "entry,name,type,unit_slot,unit_name,footprint\r\n"
              "1,NE555,CAMPAT,0,DIP8,DIP8\r\n"
              "2,2SC1815,CAMPAT,3,TO/92,TO_92\r\n"
              "3,TP,CAMPAT,,,\r\n"
              "4,\"R,1K\",CAMPAT,9,,\r\n"
              "5,BIG,CAMPAT,1200,,\r\n"
              "6,\"Q\"\"X\"\"\",CAMPAT,4,NOPINS,\r\n");
}

TEST(ExportCsv, TheDemoLibrary) {
    Folder out;
    const auto r = run_korvlib({"export", "csv", test::demo_folder(), "-o", out / "demo.csv"});
    EXPECT_EQ(r.status, 0);
    const std::string csv = out.read("demo.csv");
    std::vector<std::string> lines;
    // The final CR LF brings at to the end of the text, so no empty line is added after the last
    // row.
    for (std::size_t at = 0; at < csv.size();) {
        const std::size_t end = csv.find("\r\n", at);
        lines.push_back(csv.substr(at, end - at));
        at = end + 2;
    }
    ASSERT_EQ(lines.size(), 60u) << "the header and the demo's 59 parts";
    EXPECT_EQ(lines[1], "1,74LS00,CAMPAT,1,DIP14,DIP14");
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // Entries count from 1 and the header takes index 0, so a line's index is its entry
        // number.
        EXPECT_EQ(lines[i].substr(0, lines[i].find(',')), std::to_string(i));
    }
}

TEST(Export, TheOutputIsNamedAndNoDataFileIsWritten) {
    Folder dir;
    test::write_data_set(dir, {{"NE555", 0}}, {{0, "DIP8", kDip8}});
    // Holds names and contents, so the later comparison notices a changed file as well as an added
    // one.
    const auto before = dir.files();
    const auto no_o = run_korvlib({"export", "csv", dir.path()});
    const auto dash = run_korvlib({"export", "csv", dir.path(), "-o", "-"});
    EXPECT_EQ(no_o.status, 0);
    // Only the header is compared, up to its CR; the rows are covered by the tests above.
    EXPECT_EQ(no_o.out.substr(0, no_o.out.find('\r')),
              "entry,name,type,unit_slot,unit_name,footprint")
        << "without -o the table goes to standard output";
    EXPECT_EQ(no_o.err, "");
    EXPECT_EQ(dash.out, no_o.out) << "-o - is standard output";
    const auto into_lib = run_korvlib({"export", "csv", dir.path(), "-o", dir / "tezo.lib"});
    EXPECT_EQ(into_lib.status, 1);
    EXPECT_EQ(into_lib.err, "korvlib export csv: " + (dir / "tezo.lib") +
                                " is a data file of the data set; it is never written\n");
    // This has to come before the next export, which writes its fp folder into the same directory
    // and would make the listings differ.
    EXPECT_EQ(dir.files(), before);
    // A folder beside the data files is accepted as output, and a name without .pretty brings only
    // a note: the status is 0 and the footprint is written.
    const auto not_pretty = run_korvlib({"export", "kicad", dir.path(), "-o", dir / "fp"});
    EXPECT_EQ(not_pretty.status, 0);
    EXPECT_EQ(not_pretty.err,
              "korvlib export kicad: note: KiCad takes a folder as a footprint "
              "library only when its name ends in .pretty\n");
    EXPECT_TRUE(dir.exists("fp/DIP8.kicad_mod"));
}

}  // namespace
}  // namespace korv
