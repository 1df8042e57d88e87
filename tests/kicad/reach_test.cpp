// One reachable area for unit pins: the corner the pin editor carries a pin to is the last
// point korvlib check takes as reachable and the last import kicad takes; one step beyond
// it, check warns and import refuses.
#include <gtest/gtest.h>

#include <cmath>

#include "cli/cli_fixture.h"
#include "store/unit_geometry.h"
#include "unitedit/unitedit_fixture.h"

namespace korv {
namespace {

// A footprint of two pads: pad 1 at the origin, pad 2 at grid point (x, y) of 1.27 mm.
std::string two_pads(int x, int y) {
    return "(footprint \"C\" (pad \"1\" thru_hole circle (at 0 0) (size 1 1) (drill 0.5))"
           " (pad \"2\" thru_hole circle (at " +
           std::to_string(1.27 * x) + " " + std::to_string(1.27 * y) + ") (size 1 1) (drill 0.5)))";
}

TEST(UnitReach, TheEditorTheCheckAndTheImportAgreeAtTheCorner) {
    const UnitReach reach = unit_reach();
    // The pin editor: a pin carried as far right and down as the pointer goes.
    test::UnitEditFixture f;
    f.sys->pin_editor.new_pins(2);
    f.sys->pin_editor.pins_set = 2;
    f.p.click(0);
    f.p.move(4000, 4000);
    f.p.click(0);
    f.p.press(1);
    f.sys->planes.set_mode(GXOR);
    EXPECT_EQ(f.sys->pin_editor.run(), Changed::yes);
    const int corner_x = f.sys->pin_editor.pin_buffer[0].X;
    const int corner_y = f.sys->pin_editor.pin_buffer[0].Y;
    EXPECT_EQ(corner_x, reach.last_column);
    EXPECT_EQ(corner_y, reach.last_row);

    // check and import: the corner is in, a step right or down is out.
    const struct {
        int x, y;
        bool inside;
    } points[] = {{corner_x, corner_y, true},
                  {corner_x + 1, corner_y, false},
                  {corner_x, corner_y + 1, false},
                  {0, corner_y, true}};
    for (const auto& p : points) {
        SCOPED_TRACE(std::to_string(p.x) + ", " + std::to_string(p.y));
        EXPECT_EQ(reach.contains(p.x, p.y), p.inside);
        test::Folder dir;
        test::write_data_set(dir, {{"PART", 0}}, {{0, "EDGE", {{0, 0}, {p.x, p.y}}}});
        const auto check = test::run_korvlib({"check", dir.path(), "--strict"});
        EXPECT_EQ(check.status, p.inside ? 0 : 1) << check.out;
        EXPECT_EQ(check.out.find("outside the grid the pin editor reaches") == std::string::npos,
                  p.inside)
            << check.out;

        test::Folder src, into;
        src.write("C.kicad_mod", two_pads(p.x, p.y));
        test::write_data_set(into, {}, {});
        const auto im = test::run_korvlib({"import", "kicad", src / "C.kicad_mod", into.path()});
        EXPECT_EQ(im.status, p.inside ? 0 : 1) << im.err;
        // Export says when a footprint will not come back; what check passes comes back.
        test::Folder out, back;
        const auto ex = test::run_korvlib({"export", "kicad", dir.path(), "-o", out / "e.pretty"});
        ASSERT_EQ(ex.status, 0);
        EXPECT_EQ(ex.err.find("outside the grid the pin editor reaches") == std::string::npos,
                  p.inside)
            << ex.err;
        if (p.inside) {
            test::write_data_set(back, {}, {});
            EXPECT_EQ(test::run_korvlib({"import", "kicad", out / "e.pretty", back.path()}).status,
                      0);
        }
    }
}

TEST(UnitGeometry, PinsInMillimetresPinOneAndTheExtent) {
    const UnitGeometry g = unit_geometry({{3, 1}, {1, 4}, {5, 2}}, 2.54);
    ASSERT_EQ(g.pins.size(), 3u);
    ASSERT_NE(g.pin1(), nullptr);
    EXPECT_EQ(g.pin1()->number, 1);
    EXPECT_DOUBLE_EQ(g.pin1()->x_mm, 3 * 2.54);
    EXPECT_DOUBLE_EQ(g.pins[1].y_mm, 4 * 2.54);
    EXPECT_EQ(g.pins[2].number, 3);
    EXPECT_EQ((std::vector<int>{g.min_x, g.min_y, g.max_x, g.max_y}),
              (std::vector<int>{1, 1, 5, 4}));
    EXPECT_EQ(g.columns(), 5);
    EXPECT_EQ(g.rows(), 4);
    EXPECT_DOUBLE_EQ(g.width_mm(), 4 * 2.54);
    EXPECT_DOUBLE_EQ(g.height_mm(), 3 * 2.54);
    EXPECT_DOUBLE_EQ(g.centre_x_mm(), 3 * 2.54);
    EXPECT_DOUBLE_EQ(g.closest_mm(), std::hypot(2, 1) * 2.54);
    EXPECT_TRUE(g.reachable());

    const UnitGeometry far = unit_geometry({{0, 0}, {36, 0}, {2, 40}}, 1.27);
    EXPECT_EQ(far.unreachable_pins(), (std::vector<int>{2, 3}));
    EXPECT_FALSE(far.reachable());

    const UnitGeometry none = unit_geometry({}, 1.27);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.pin1(), nullptr);
    EXPECT_EQ(none.columns(), 0);
    EXPECT_EQ(none.closest_mm(), -1);
}

}  // namespace
}  // namespace korv
