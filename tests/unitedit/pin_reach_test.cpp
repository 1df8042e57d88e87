// The part of the grid the pin editor reaches with the pointer is the part korvlib check
// takes as reachable: a pin carried as far right and down as the pointer goes lands on
// (kPinEditorMaxX, kPinEditorMaxY), and no further.
#include <gtest/gtest.h>

#include "inspect/check.h"
#include "unitedit/unitedit_fixture.h"

namespace korv {
namespace {

TEST(PinEditorReach, ThePointerCarriesAPinToTheCornerTheCheckCallsReachable) {
    test::UnitEditFixture f;
    f.sys->pin_editor.new_pins(2);
    f.sys->pin_editor.pins_set = 2;
    f.p.click(0);               // pick up pin 1 under the cursor at (0, 0)
    f.p.move(4000, 4000);       // far past the pointer's limits
    f.p.click(0);               // put it down there
    f.p.move(50, 50).click(0);  // pick it up again: already at the edge, it stays
    f.p.click(0);
    f.p.press(1);
    f.sys->planes.set_mode(GXOR);
    EXPECT_EQ(f.sys->pin_editor.run(), Changed::yes);
    EXPECT_EQ(f.sys->pin_editor.pin_buffer[0].X, kPinEditorMaxX);
    EXPECT_EQ(f.sys->pin_editor.pin_buffer[0].Y, kPinEditorMaxY);
    EXPECT_EQ(f.sys->unit_drawing.map_at(kPinEditorMaxX, kPinEditorMaxY), 0);
}

}  // namespace
}  // namespace korv
