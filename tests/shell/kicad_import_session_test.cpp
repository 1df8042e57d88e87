// korvlib import kicad beside the editor: an editor that was open on the folder meanwhile
// is asked before its save replaces the imported units, and an editor started afterwards
// has the new units with their pins.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/cli.h"
#include "support/test_support.h"

namespace korv {
namespace {

using test::TempDir;

// True when the question frame (entry 33) shows text, drawn as a fresh screen draws it.
bool question_shows(const System& sys, const std::string& text) {
    if (sys.planes.saves_pushed != 1) return false;
    ScriptedPlatform rp;
    auto ref = std::make_unique<System>(rp);
    ref->planes.fill_box(150, 150, 600, 205, 0);
    ref->font.text(text, 250, 169, 15, 0);
    for (int y = 169; y < 169 + 16; ++y) {
        for (int x = 250; x < 250 + 8 * static_cast<int>(text.size()); ++x) {
            if (sys.planes.pixel(x, y) != ref->planes.pixel(x, y)) return false;
        }
    }
    return true;
}

int import_fixtures() {
    std::ostringstream out, err;
    const Command cmd = parse_command_line(
        {"import", "kicad", std::string(KORV_SOURCE_DIR) + "/tests/kicad/fixtures.pretty", "."});
    return run_command(cmd, out, err);
}

std::vector<std::pair<int, int>> pins_of(const UnitStore& units, int slot) {
    std::vector<std::pair<int, int>> pins;
    if (const uint8_t* rec = units.record_of_slot(static_cast<int16_t>(slot))) {
        for (int k = 0; k < rec[0]; ++k) pins.push_back({rec[8 + 2 * k], rec[9 + 2 * k]});
    }
    return pins;
}

TEST(KicadImportBesideTheEditor, AnOpenEditorIsAskedAndALaterOneHasTheUnits) {
    TempDir dir;
    test::write_data_set(dir);  // units in slots 0 to 2
    ScriptedPlatform open_platform;
    auto open = std::make_unique<System>(open_platform);
    ASSERT_TRUE(test::start_system(*open));

    ASSERT_EQ(import_fixtures(), 1) << "six added, three refused";
    const std::string imported = dir.read("tezo.nam");

    // The editor that was open changes a unit name and leaves: its Y is questioned, and N
    // keeps the imported files; leaving again without saving.
    bool asked = false;
    open_platform
        .call([&] {
            open->units.UNITNAME[1].SYM = "MINE";
            open->main_menu.units_changed = 1;
        })
        .esc()
        .chr('y');
    open_platform
        .call([&] { asked = question_shows(*open, "UNIT FILE CHANGED  REPLACE [Y] or [N]"); })
        .chr('n')
        .esc()
        .chr('n');
    open->main_menu.run();
    EXPECT_TRUE(asked);
    EXPECT_EQ(dir.read("tezo.nam"), imported);

    // An editor started now has the units the import added, after the three it had.
    ScriptedPlatform later_platform;
    auto later = std::make_unique<System>(later_platform);
    ASSERT_TRUE(test::start_system(*later));
    const struct {
        int slot;
        const char* name;
        std::vector<std::pair<int, int>> pins;
    } expected[] = {
        {3, "CONN2", {{0, 0}, {2, 0}}},
        {4, "DIP8", {{0, 0}, {0, 2}, {0, 4}, {0, 6}, {6, 6}, {6, 4}, {6, 2}, {6, 0}}},
        {5, "RAXIAL", {{0, 0}, {8, 0}}},
        {6, "SIP4REV", {{6, 0}, {4, 0}, {2, 0}, {0, 0}}},
        {7, "TO92", {{0, 0}, {1, 0}, {2, 0}}},
        {8, "PINHDR2X3", {{0, 0}, {2, 0}, {0, 2}, {2, 2}, {0, 4}, {2, 4}}},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.name);
        const NAMEREC& n = later->units.UNITNAME[static_cast<std::size_t>(e.slot)];
        EXPECT_EQ(n.TYP, 0);
        EXPECT_EQ(n.SYM, e.name);
        EXPECT_EQ(pins_of(later->units, e.slot), e.pins);
    }
    EXPECT_EQ(later->units.units_in_use(), 9);
    EXPECT_EQ(later->units.UNITCTR, 9);
}

}  // namespace
}  // namespace korv
