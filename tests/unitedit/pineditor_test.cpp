// The pin editor on the scripted platform: what it draws, the pins it moves by keys and by
// the pointer, the refusals, the cursor limits and the fields of the title line.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "unitedit/unitedit_fixture.h"

namespace korv {
namespace {

using test::Pin;
using test::read_text;

// Queues input and screen probes on the scripted platform, then starts the pin editor, which works
// through them in order until Esc or the right button ends it. Probes given to call run inside the
// editor, while its marks are still on the screen; pins and map are checked after run returns. A
// result of 1 means a put-down was attempted, even a refused one, and -1 that none was.
class PinEditorTest : public ::testing::Test, public test::UnitEditFixture {
  protected:
    // A new unit of n pins, as a set-up lays it out.
    void new_unit(int n) {
        sys->pin_editor.new_pins(n);
        sys->pin_editor.pins_set = static_cast<int16_t>(n);
    }
    int16_t run() {
        // Marks are drawn in XOR, where drawing one again removes it, so the mode is set before
        // the editor draws its first mark.
        sys->planes.set_mode(GXOR);
        return sys->pin_editor.run();
    }
    // Ring of 8 pixels around grid point (x, y) all in colour c.
    ::testing::AssertionResult ring(int gx, int gy, int c) const {
        // Grid points are 9 pixels apart starting at pixel (326, 50), so (2, 0) is centred on
        // (344, 50).
        const int cx = 326 + 9 * gx, cy = 50 + 9 * gy;
        for (int y = cy - 1; y <= cy + 1; ++y) {
            for (int x = cx - 1; x <= cx + 1; ++x) {
                if (x == cx && y == cy) continue;
                if (sys->planes.pixel(x, y) != c) {
                    return ::testing::AssertionFailure()
                           << "pixel " << x << "," << y << " is " << sys->planes.pixel(x, y);
                }
            }
        }
        return ::testing::AssertionSuccess();
    }
    // Corners of the 7 x 7 marker square around grid point (x, y).
    int marker_colour(int gx, int gy) const {
        // Samples just the top left corner, 3 pixels out and so clear of the pin's ring: (323, 47)
        // for grid (0, 0).
        return sys->planes.pixel(326 + 9 * gx - 3, 50 + 9 * gy - 3);
    }
    std::string pin_no() const { return read_text(*sys, 456, 16, 4, 10); }
    std::string cursor() const {
        return read_text(*sys, 576, 16, 3, 10) + "," + read_text(*sys, 608, 16, 3, 10);
    }
    // k counts from 0 while the labels count from 1, so pin(32) is P033.
    const LOCATION& pin(int k) const { return sys->pin_editor.pin_buffer[k]; }
};

TEST_F(PinEditorTest, NewUnitOfFortyPinsIsDrawnWithTheCursorOnPinOne) {
    // new_pins fills a column of 32 before starting the next: pins 1 to 32 are at (0, 0) to (0,
    // 31), and 33 to 40 at (1, 0) to (1, 7).
    new_unit(40);
    // The checks in the probe would be skipped silently if it did not run, so this flag is checked
    // after the run.
    bool probed = false;
    p.call([&] {
        probed = true;
        EXPECT_TRUE(ring(0, 0, 9));  // pin 1 in first_pin_colour
        EXPECT_TRUE(ring(0, 1, 12));
        EXPECT_TRUE(ring(0, 31, 12));
        EXPECT_TRUE(ring(1, 0, 12));  // pin 33
        EXPECT_TRUE(ring(1, 7, 12));  // pin 40
        EXPECT_TRUE(ring(1, 8, 0));
        EXPECT_TRUE(ring(0, 32, 0));
        EXPECT_EQ(marker_colour(0, 0), 4);
        EXPECT_EQ(pin_no(), "P001");
        EXPECT_EQ(cursor(), "  0,  0");
        // The outline 5 pixels outside pins (0, 0) to (1, 31).
        EXPECT_EQ(sys->planes.pixel(321, 45), 15);
        EXPECT_EQ(sys->planes.pixel(340, 334), 15);
        EXPECT_EQ(sys->planes.pixel(341, 45), 0);
        EXPECT_EQ(p.mouse.x(), 327);
        EXPECT_EQ(p.mouse.y(), 51);
        EXPECT_TRUE(p.mouse.visible());
    });
    p.esc();
    const auto before = sys->pin_editor.pin_buffer;
    EXPECT_EQ(run(), -1);
    EXPECT_TRUE(probed);
    EXPECT_EQ(0, std::memcmp(before.data(), sys->pin_editor.pin_buffer.data(), sizeof before));
}

TEST_F(PinEditorTest, PickUpMoveRightTwiceAndPutDownByKeys) {
    new_unit(40);
    // The first Enter picks up the pin under the cursor and the second puts it down, so the two
    // steps between carry it from column 0 to 2.
    p.enter().right().right().enter().call([&] {
        EXPECT_TRUE(ring(2, 0, 9));
        EXPECT_TRUE(ring(0, 0, 0)) << "the pin has left its old point";
        EXPECT_EQ(marker_colour(2, 0), 4) << "current-pin marker, carry marker gone";
        EXPECT_EQ(marker_colour(0, 0), 0);
        EXPECT_EQ(pin_no(), "P001");
        EXPECT_EQ(cursor(), "  2,  0");
        EXPECT_EQ(p.mouse.x(), 327 + 18) << "the pointer followed the keys";
    });
    p.esc();
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(pin(0).X, 2);
    EXPECT_EQ(pin(0).Y, 0);
    // The map holds pin indices from 0, and -1 for a free cell; a put-down must fill the new cell
    // and free the old one.
    EXPECT_EQ(sys->unit_drawing.map_at(2, 0), 0);
    EXPECT_EQ(sys->unit_drawing.map_at(0, 0), -1);
}

TEST_F(PinEditorTest, CarriedPinShowsTheCarryMarkerAndFollowsTheCursor) {
    new_unit(3);
    p.enter().call([&] { EXPECT_EQ(marker_colour(0, 0), 2); });
    p.down().down().down().call([&] {
        EXPECT_TRUE(ring(0, 3, 9));
        EXPECT_EQ(marker_colour(0, 3), 2);
        EXPECT_EQ(marker_colour(0, 0), 0);
        // Passing over pins 2 and 3 left their marks as they were.
        EXPECT_TRUE(ring(0, 1, 12));
        EXPECT_TRUE(ring(0, 2, 12));
    });
    p.esc();
    EXPECT_EQ(run(), -1) << "no put-down was tried";
    EXPECT_EQ(pin(0).Y, 0) << "leaving while carrying keeps the pin where it was";
    // Leaving while carrying must not free the pin's map cell, or the map and pin_buffer would
    // disagree.
    EXPECT_EQ(sys->unit_drawing.map_at(0, 0), 0);
}

TEST_F(PinEditorTest, PutDownOnAnOccupiedPointIsRefusedAndThePinStaysCarried) {
    new_unit(3);
    // Its own point, then the point of pin 2.
    p.enter().enter().call([&] { EXPECT_EQ(marker_colour(0, 0), 2); });
    // The refused put-down on its own point leaves the pin carried, so Down takes it on to (0, 1),
    // where pin 2 is.
    p.down().enter().call([&] {
        EXPECT_EQ(marker_colour(0, 1), 2) << "still carrying";
        // XOR of the two mark colours, 9 ^ 12 = 5, so the ring shows in neither pin's own colour.
        EXPECT_TRUE(ring(0, 1, 9 ^ 12)) << "the carried mark over pin 2's mark";
    });
    p.esc();
    EXPECT_EQ(run(), 1) << "a put-down was attempted";
    EXPECT_EQ(pin(0).Y, 0);
    EXPECT_EQ(pin(1).Y, 1);
    EXPECT_EQ(sys->unit_drawing.map_at(0, 1), 1);
}

TEST_F(PinEditorTest, CursorKeysStopAtTheEdgesOfTheVisibleGrid) {
    struct Case {
        const char* name;
        std::function<void(ScriptedPlatform&)> keys;
        const char* want;
        int px, py;
    };
    // The last column is 34 and the last row 38: one step more would centre a pin at x 326 + 9 *
    // 35 = 641 or y 50 + 9 * 39 = 401, off the 640 by 400 screen.
    const Case cases[] = {
        {"left at 0", [](ScriptedPlatform& s) { s.left(); }, "  0,  0", 327, 51},
        {"up at 0", [](ScriptedPlatform& s) { s.up(); }, "  0,  0", 327, 51},
        {"right 40 times",
         [](ScriptedPlatform& s) {
             for (int i = 0; i < 40; ++i) s.right();
         },
         " 34,  0", 327 + 9 * 34, 51},
        {"down 45 times",
         [](ScriptedPlatform& s) {
             for (int i = 0; i < 45; ++i) s.down();
         },
         "  0, 38", 327, 51 + 9 * 38},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fixture for each case starts the cursor at (0, 0) again and keeps the scripts apart.
        test::UnitEditFixture f;
        f.sys->pin_editor.new_pins(1);
        f.sys->pin_editor.pins_set = 1;
        c.keys(f.p);
        std::string seen;
        int px = -1, py = -1;
        f.p.call([&] {
            px = f.p.mouse.x();
            py = f.p.mouse.y();
            seen = read_text(*f.sys, 576, 16, 3, 10) + "," + read_text(*f.sys, 608, 16, 3, 10);
        });
        f.p.esc();
        f.sys->pin_editor.run();
        EXPECT_EQ(seen, c.want);
        EXPECT_EQ(px, c.px);
        EXPECT_EQ(py, c.py);
    }
}

TEST_F(PinEditorTest, PointerOverAPinShowsItsLabelAndMarkerAndRemovesThemWhenLeaving) {
    new_unit(40);
    // Moves are relative: the pointer goes from 327 to 345, 19 pixels right of column 0 and hence
    // in column 2.
    p.move(18, 0).call([&] {  // x 345: grid (2, 0), no pin
        EXPECT_EQ(pin_no(), "    ");
        EXPECT_EQ(sys->planes.pixel(460, 20), 1) << "the field is cleared to colour 1";
        EXPECT_EQ(marker_colour(0, 0), 0);
        EXPECT_EQ(cursor(), "  2,  0");
    });
    p.move(-9, 0).call([&] {  // x 336: grid (1, 0), pin 33
        EXPECT_EQ(pin_no(), "P033");
        EXPECT_EQ(marker_colour(1, 0), 4);
    });
    p.move(0, 9).call([&] {  // y 60: grid (1, 1), pin 34
        EXPECT_EQ(pin_no(), "P034");
        EXPECT_EQ(marker_colour(1, 1), 4);
        EXPECT_EQ(marker_colour(1, 0), 0);
    });
    p.esc();
    EXPECT_EQ(run(), -1);
}

TEST_F(PinEditorTest, PointerPicksUpAndPutsDownWithTheLeftButtonAndLeavesWithTheRight) {
    new_unit(40);
    p.move(9, 0).click(0);    // pin 33 at (1, 0)
    // The second click lands at pixel (354, 78), 28 pixels from (326, 50) both ways and so on grid
    // (3, 3).
    p.move(18, 27).click(0);  // (3, 3)
    p.move(9, 0).click(0);    // (4, 3): nothing to pick up there
    p.press(1);               // the release belongs to whatever screen comes next
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(pin(32).X, 3);
    EXPECT_EQ(pin(32).Y, 3);
    EXPECT_EQ(sys->unit_drawing.map_at(3, 3), 32);
    EXPECT_EQ(sys->unit_drawing.map_at(1, 0), -1);
    EXPECT_FALSE(sys->pin_editor.carrying);
    EXPECT_TRUE(p.script_done()) << "the right button ended the run";
}

TEST_F(PinEditorTest, TheOutlineIsDrawnOnceAndDoesNotFollowMovedPins) {
    new_unit(2);  // (0, 0) and (0, 1): outline x 321 .. 331
    p.enter();
    for (int i = 0; i < 5; ++i) p.right();
    p.enter().call([&] {
        EXPECT_TRUE(ring(5, 0, 9));
        EXPECT_EQ(sys->planes.pixel(331, 45), 15);
        // Where the right side would be had the outline followed the pin to column 5: 326 + 45 + 5
        // = 376.
        EXPECT_EQ(sys->planes.pixel(376, 45), 0);
    });
    p.esc();
    EXPECT_EQ(run(), 1);
}

TEST_F(PinEditorTest, PinsBeyondTheMapAreShownWhereTheyCanBeAndKeptAsTheyAre) {
    // The map is 120 by 80 cells, so x 150 and y 100 put pins 2 and 3 outside it, while pins 1 and
    // 4 are inside.
    add_unit(4, "FAR", {{0, 0}, {150, 3}, {3, 100}, {2, 2}});
    sys->pin_editor.load_pins(4);
    ASSERT_EQ(sys->pin_editor.pins_set, 4);
    p.call([&] {
        // The outline reaches off the port on the right and the bottom.
        EXPECT_EQ(sys->planes.pixel(638, 45), 15);
        EXPECT_EQ(sys->planes.pixel(321, 398), 15);
    });
    p.enter().right().enter().esc();
    EXPECT_EQ(run(), 1);
    int cells = 0;
    for (int16_t c : sys->unit_drawing.LANDMAP) cells += c != -1;
    EXPECT_EQ(cells, 2) << "only the pins inside the map are on it";
    // The run changes pin_buffer; store_pins is what writes the pins to the slot, so it has to
    // come before get_unit.
    ASSERT_TRUE(sys->pin_editor.store_pins(4));
    BYTETYP rec{};
    ASSERT_TRUE(sys->units.get_unit(4, rec));
    const uint8_t want[] = {4, 0, 4, 0, 0, 0, 0, 0, 1, 0, 150, 3, 3, 100, 2, 2};
    EXPECT_EQ(0, std::memcmp(rec.data(), want, sizeof want));
}

TEST_F(PinEditorTest, AUnitWithoutARecordOpensWithNoPinsAndDrawsNothing) {
    add_name(6, "NOREC");
    sys->pin_editor.load_pins(6);
    EXPECT_EQ(sys->pin_editor.pins_set, 0);
    const auto area = test::unit_area(*sys);
    std::vector<uint8_t> seen;
    // Enter is pressed with no pin to pick up, and must not count as a put-down.
    p.call([&] { seen = test::unit_area(*sys); }).enter().esc();
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(seen, area);
}

}  // namespace
}  // namespace korv
