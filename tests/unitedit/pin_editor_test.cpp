// The pin editor on the scripted platform: what it draws, the pins it moves by keys and by
// the pointer, the refusals, the cursor limits and the fields of the title line.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <vector>

#include "unitedit/unitedit_fixture.h"

namespace korv {
namespace {

using test::Pin;
using test::read_text;

// Runs the pin editor on a scripted platform and checks its pixels, text fields, pin buffer and
// edit map. A test lays out pins and queues keys, pointer moves and probes on p; nothing happens
// until run() reads that script. The lambdas given to p.call() therefore execute in the middle of
// run(), at their place among the keys, and see the screen as it stands there. Checks written
// after run() see what the editor left behind. The script has to end by leaving the editor, with
// Esc or the right button.
class PinEditorTest : public ::testing::Test, public test::UnitEditFixture {
  protected:
    // A new unit of n pins, as a set-up lays it out.
    void new_unit(int n) {
        // Pins go down a column of 32 before the next one starts: of 40 pins, pin 32 lies at (0,
        // 31), pin 33 at (1, 0) and pin 40 at (1, 7).
        sys->pin_editor.new_pins(n);
        sys->pin_editor.pins_set = static_cast<int16_t>(n);
    }
    Changed run() {
        // In XOR mode a mark drawn a second time removes itself, and overlapping marks mix their
        // colours; the colours the tests expect rest on this.
        sys->planes.set_mode(GXOR);
        return sys->pin_editor.run();
    }
    // Ring of 8 pixels around grid point (x, y) all in colour c.
    ::testing::AssertionResult ring(int gx, int gy, int c) const {
        // Grid points are 9 pixels apart, with (0, 0) centred on pixel (326, 50); (2, 0) is thus
        // centred on (344, 50).
        const int cx = 326 + 9 * gx, cy = 50 + 9 * gy;
        for (int y = cy - 1; y <= cy + 1; ++y) {
            for (int x = cx - 1; x <= cx + 1; ++x) {
                // The centre pixel is left out and not checked.
                if (x == cx && y == cy) continue;
                if (sys->planes.pixel(x, y) != c) {
                    // Stops at the first wrong pixel and names it, so a failed EXPECT_TRUE shows
                    // where the mark differs.
                    return ::testing::AssertionFailure()
                           << "pixel " << x << "," << y << " is " << sys->planes.pixel(x, y);
                }
            }
        }
        return ::testing::AssertionSuccess();
    }
    // Corners of the 7 x 7 marker square around grid point (x, y).
    int marker_colour(int gx, int gy) const {
        // Reads just the upper left corner, 3 pixels out from the centre and so clear of the ring.
        // The tests expect 4 for the marker of the pin under the cursor, 2 for a carried pin and 0
        // for no marker.
        return sys->planes.pixel(326 + 9 * gx - 3, 50 + 9 * gy - 3);
    }
    std::string pin_no() const { return read_text(*sys, 456, 16, 4, 10); }
    // Joins the X and Y fields of the title line, each three characters wide and padded on the
    // left, as in "  2,  0".
    std::string cursor() const {
        return read_text(*sys, 576, 16, 3, 10) + "," + read_text(*sys, 608, 16, 3, 10);
    }
    // k counts from 0 while the labels count from 1: pin(32) is the pin shown as P033.
    const LOCATION& pin(int k) const { return sys->pin_editor.pin_buffer[k]; }
};

TEST_F(PinEditorTest, NewUnitOfFortyPinsIsDrawnWithTheCursorOnPinOne) {
    new_unit(40);
    // Set by the probe and checked after the run; without it, a probe that never ran would let the
    // test pass with its checks skipped.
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
        // The lower right corner follows from pin 32's row and pin 33's column: 326 + 9 * 1 + 5 =
        // 340 and 50 + 9 * 31 + 5 = 334. One pixel further right, at 341, nothing is drawn.
        EXPECT_EQ(sys->planes.pixel(340, 334), 15);
        EXPECT_EQ(sys->planes.pixel(341, 45), 0);
        // The pointer rests one pixel right of and below the centre of the grid point, here (326,
        // 50).
        EXPECT_EQ(p.mouse.x(), 327);
        EXPECT_EQ(p.mouse.y(), 51);
        EXPECT_TRUE(p.mouse.visible());
    });
    p.esc();
    // Copied before run() starts, since the queued script has not been played yet; the comparison
    // below covers the whole buffer, not just the 40 pins.
    const auto before = sys->pin_editor.pin_buffer;
    EXPECT_EQ(run(), Changed::no);
    EXPECT_TRUE(probed);
    EXPECT_EQ(0, std::memcmp(before.data(), sys->pin_editor.pin_buffer.data(), sizeof before));
}

TEST_F(PinEditorTest, PickUpMoveRightTwiceAndPutDownByKeys) {
    new_unit(40);
    // The first Enter picks up the pin under the cursor, the second puts it down where the cursor
    // has gone.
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
    EXPECT_EQ(run(), Changed::yes);
    EXPECT_EQ(pin(0).X, 2);
    EXPECT_EQ(pin(0).Y, 0);
    // The edit map holds the pin's index, from 0, at its grid point and -1 where there is none. A
    // put-down has to change both the old and the new cell.
    EXPECT_EQ(sys->unit_drawing.map_at(2, 0), 0);
    EXPECT_EQ(sys->unit_drawing.map_at(0, 0), -1);
}

TEST_F(PinEditorTest, CarriedPinShowsTheCarryMarkerAndFollowsTheCursor) {
    new_unit(3);
    // Picking up changes the marker from 4 to 2 before the cursor has moved.
    p.enter().call([&] { EXPECT_EQ(marker_colour(0, 0), 2); });
    // Three steps take the carried pin across (0, 1) and (0, 2), where pins 2 and 3 lie, to the
    // free point (0, 3).
    p.down().down().down().call([&] {
        EXPECT_TRUE(ring(0, 3, 9));
        EXPECT_EQ(marker_colour(0, 3), 2);
        EXPECT_EQ(marker_colour(0, 0), 0);
        // Passing over pins 2 and 3 left their marks as they were.
        EXPECT_TRUE(ring(0, 1, 12));
        EXPECT_TRUE(ring(0, 2, 12));
    });
    p.esc();
    // Picking up and carrying do not count as a change; the result turns to yes only once a
    // put-down is tried.
    EXPECT_EQ(run(), Changed::no) << "no put-down was tried";
    EXPECT_EQ(pin(0).Y, 0) << "leaving while carrying keeps the pin where it was";
    // Buffer and map keep the old point for as long as the pin is carried; only an accepted
    // put-down writes the new one.
    EXPECT_EQ(sys->unit_drawing.map_at(0, 0), 0);
}

TEST_F(PinEditorTest, PutDownOnAnOccupiedPointIsRefusedAndThePinStaysCarried) {
    new_unit(3);
    // Its own point, then the point of pin 2.
    p.enter().enter().call([&] { EXPECT_EQ(marker_colour(0, 0), 2); });
    p.down().enter().call([&] {
        EXPECT_EQ(marker_colour(0, 1), 2) << "still carrying";
        // Both marks share the point, so XOR mixes them: 9 ^ 12 = 5. Seeing 5 shows that pin 2's
        // mark is still there beneath the carried one.
        EXPECT_TRUE(ring(0, 1, 9 ^ 12)) << "the carried mark over pin 2's mark";
    });
    p.esc();
    // Changed::yes does not prove that a pin moved: here both put-downs were refused and the pins
    // are where they started.
    EXPECT_EQ(run(), Changed::yes) << "a put-down was attempted";
    EXPECT_EQ(pin(0).Y, 0);
    EXPECT_EQ(pin(1).Y, 1);
    EXPECT_EQ(sys->unit_drawing.map_at(0, 1), 1);
}

// The last reachable point is (34, 38). Keys beyond it are ignored, so 40 steps right end at X 34,
// with the pointer at 327 + 9 * 34 = 633, and 45 steps down end at Y 38, with the pointer at 393.
TEST_F(PinEditorTest, CursorKeysStopAtTheEdgesOfTheVisibleGrid) {
    struct Case {
        const char* name;
        std::function<void(ScriptedPlatform&)> keys;
        const char* want;
        int px, py;
    };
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
        // A fixture for each case, so the cursor starts at (0, 0) and no keys are left over from
        // the case before.
        test::UnitEditFixture f;
        f.sys->pin_editor.new_pins(1);
        f.sys->pin_editor.pins_set = 1;
        c.keys(f.p);
        std::string seen;
        // No pointer position in the table is negative, so a probe that did not run fails the
        // comparisons below.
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
    // Moves are relative to where the pointer is: from 327, 18 to the right gives 345. Off any pin
    // the label field goes blank and pin 1's marker is taken away.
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
        // The marker goes with the pointer from pin 33 to pin 34; the old one has to be gone, not
        // just joined by a second.
        EXPECT_EQ(marker_colour(1, 0), 0);
    });
    p.esc();
    EXPECT_EQ(run(), Changed::no);
}

TEST_F(PinEditorTest, PointerPicksUpAndPutsDownWithTheLeftButtonAndLeavesWithTheRight) {
    new_unit(40);
    // From (327, 51) the moves add up: (336, 51) is grid (1, 0), then (354, 78) is (3, 3) and
    // (363, 78) is (4, 3).
    p.move(9, 0).click(0);    // pin 33 at (1, 0)
    p.move(18, 27).click(0);  // (3, 3)
    p.move(9, 0).click(0);    // (4, 3): nothing to pick up there
    p.press(1);               // the release belongs to whatever screen comes next
    EXPECT_EQ(run(), Changed::yes);
    EXPECT_EQ(pin(32).X, 3);
    EXPECT_EQ(pin(32).Y, 3);
    EXPECT_EQ(sys->unit_drawing.map_at(3, 3), 32);
    EXPECT_EQ(sys->unit_drawing.map_at(1, 0), -1);
    // The third click fell on an empty point, so it picked up nothing and the run ends with no pin
    // in hand.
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
        // An outline following pin 1 to (5, 0) would have its right side at 326 + 9 * 5 + 5 = 376;
        // that pixel stays 0 and the old side at 331 stays drawn.
        EXPECT_EQ(sys->planes.pixel(376, 45), 0);
    });
    p.esc();
    EXPECT_EQ(run(), Changed::yes);
}

TEST_F(PinEditorTest, PinsBeyondTheMapAreShownWhereTheyCanBeAndKeptAsTheyAre) {
    // Pins 2 and 3 have coordinates outside the edit map, 150 across and 100 down; pins 1 and 4
    // are inside it.
    add_unit(4, "FAR", {{0, 0}, {150, 3}, {3, 100}, {2, 2}});
    sys->pin_editor.load_pins(4);
    ASSERT_EQ(sys->pin_editor.pins_set, 4);
    p.call([&] {
        // The outline reaches off the port on the right and the bottom.
        EXPECT_EQ(sys->planes.pixel(638, 45), 15);
        EXPECT_EQ(sys->planes.pixel(321, 398), 15);
    });
    // Moves pin 1 from (0, 0) to (1, 0), so that the run has an edit to store beside the pins it
    // cannot reach.
    p.enter().right().enter().esc();
    EXPECT_EQ(run(), Changed::yes);
    int cells = 0;
    for (int16_t c : sys->unit_drawing.LANDMAP) cells += c != -1;
    // The two cells are pin 1 at its new point (1, 0) and pin 4 at (2, 2).
    EXPECT_EQ(cells, 2) << "only the pins inside the map are on it";
    // The run changes the pins in the editor; store_pins() puts them in the unit's record, which
    // is read back here to show that (150, 3) and (3, 100) survive loading, editing and storing.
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
    // Taken before the run and compared with the probe's copy, so an outline, mark or marker drawn
    // for a unit of no pins would show up.
    const auto area = test::unit_area(*sys);
    std::vector<uint8_t> seen;
    // Enter with no pin under the cursor picks up nothing, hence Changed::no.
    p.call([&] { seen = test::unit_area(*sys); }).enter().esc();
    EXPECT_EQ(run(), Changed::no);
    EXPECT_EQ(seen, area);
}

// Ctrl+Z and Ctrl+Y on the pins of one run: each script with undo keys must leave the pins,
// the edit map, the cursor state and every pixel as the same pins reached without them do,
// the cursor at the same point. Pins of a 3-pin unit at (0, 0), (0, 1), (0, 2).
TEST(PinEditorUndo, EveryStepTakenBackOrMadeAgainLeavesWhatAFreshRunShows) {
    using Script = std::function<void(ScriptedPlatform&)>;
    // The second script reaches the expected state without undo or redo. It has to end with the
    // cursor at the same point as the first, because undo and redo leave the cursor where it is.
    struct Case {
        const char* what;
        Script with_keys;
        Script without;
        const char* notice;  // the last notice of the run with the keys
    };
    // Pin 1 to (1, 0), then pin 2 to (2, 1): the cursor ends at (2, 1).
    const Script two_moves = [](ScriptedPlatform& p) {
        // After the first put-down the cursor is at (1, 0); left and down bring it to pin 2 at (0,
        // 1), and two steps right to (2, 1).
        p.enter().right().enter();
        p.left().down().enter().right().right().enter();
    };
    const Case cases[] = {
        {"a move taken back", [](ScriptedPlatform& p) { p.enter().right().right().enter().undo(); },
         [](ScriptedPlatform& p) { p.right().right(); }, "undone: MOVE P001"},
        {"the second of two moves taken back",
         [&](ScriptedPlatform& p) {
             two_moves(p);
             p.undo();
         },
         [](ScriptedPlatform& p) { p.enter().right().enter().down().right(); },
         "undone: MOVE P002"},
        {"both taken back, the cursor moved on",
         [&](ScriptedPlatform& p) {
             two_moves(p);
             // From (2, 1) two steps left end at (0, 1), on pin 2 again, so the case also shows
             // that the editor finds the restored pin under the cursor.
             p.undo().undo().left().left();
         },
         [](ScriptedPlatform& p) { p.down(); }, "undone: MOVE P001"},
        {"taken back and made again",
         [&](ScriptedPlatform& p) {
             two_moves(p);
             p.undo().undo().redo().redo();
         },
         two_moves, "redone: MOVE P002"},
        {"made again once of two",
         [&](ScriptedPlatform& p) {
             two_moves(p);
             // Redo goes forward from the oldest step taken back, so pin 1's move returns first
             // and pin 2 stays at (0, 1).
             p.undo().undo().redo();
         },
         [](ScriptedPlatform& p) { p.enter().right().enter().down().right(); },
         "redone: MOVE P001"},
        {"a carried pin put back",
         [](ScriptedPlatform& p) { p.down().enter().right().right().down().undo(); },
         [](ScriptedPlatform& p) { p.down().right().right().down(); }, "undone: PICK UP P002"},
        {"a carried pin put back over another pin",
         [](ScriptedPlatform& p) { p.enter().down().undo(); },
         [](ScriptedPlatform& p) { p.down(); }, "undone: PICK UP P001"},
        {"Ctrl+Y while carrying puts the pin back and makes the move again",
         [](ScriptedPlatform& p) {
             p.enter().right().enter().undo();
             // The cursor goes back to (0, 0), picks up pin 1 and carries it to (0, 2). Redo then
             // has to drop the carrying and put pin 1 at (1, 0), with the cursor still at (0, 2).
             p.left().enter().down().down().redo();
         },
         [](ScriptedPlatform& p) { p.enter().right().enter().left().down().down(); },
         "redone: MOVE P001"},
        {"a new move drops the step taken back",
         [](ScriptedPlatform& p) {
             p.enter().right().enter().undo();
             // Pin 1 goes to (2, 0) this time. That put-down discards the undone move to (1, 0),
             // so the redo finds nothing and changes nothing.
             p.left().enter().right().right().enter().redo();
         },
         [](ScriptedPlatform& p) { p.enter().right().right().enter(); }, "nothing to redo"},
        {"nothing to take back at the start", [](ScriptedPlatform& p) { p.undo().down(); },
         [](ScriptedPlatform& p) { p.down(); }, "nothing to undo"},
    };
    // What one run shows at the end of its script, copied out because the fixture is gone by the
    // time two runs are compared.
    struct Seen {
        std::array<LOCATION, 3> pins{};
        std::vector<int16_t> map;
        std::array<std::array<uint8_t, PLANESIZE>, 4> planes{};
        int16_t pin_under_cursor = 0;
        bool carrying = false;
        int mouse_x = 0, mouse_y = 0;
        std::string notice;
    };
    // Plays one script on a fresh fixture. The state is copied before Esc, while the editor is
    // still open, so a pin still being carried or a mark left on the screen is caught.
    auto run_script = [](const Script& script) {
        test::UnitEditFixture f;
        f.add_unit(2, "U3", {{0, 0}, {0, 1}, {0, 2}});
        f.sys->title.draw();  // its unit count, as the unit list leaves it
        PinEditor& pins = f.sys->pin_editor;
        pins.load_pins(2);
        Seen seen;
        script(f.p);
        f.p.call([&] {
            std::copy_n(pins.pin_buffer.begin(), 3, seen.pins.begin());
            seen.map.assign(std::begin(f.sys->unit_drawing.LANDMAP),
                            std::end(f.sys->unit_drawing.LANDMAP));
            seen.planes = f.sys->planes.plane;
            seen.pin_under_cursor = pins.pin_under_cursor;
            seen.carrying = pins.carrying;
            seen.mouse_x = f.p.mouse.x();
            seen.mouse_y = f.p.mouse.y();
            seen.notice = f.p.last_notice();
        });
        f.p.esc();
        f.sys->planes.set_mode(GXOR);
        pins.run();
        EXPECT_TRUE(f.p.script_done());
        return seen;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Seen got = run_script(c.with_keys);
        const Seen want = run_script(c.without);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(got.pins[k].X, want.pins[k].X) << "pin " << k;
            EXPECT_EQ(got.pins[k].Y, want.pins[k].Y) << "pin " << k;
        }
        EXPECT_EQ(got.map, want.map);
        EXPECT_EQ(got.pin_under_cursor, want.pin_under_cursor);
        EXPECT_EQ(got.carrying, want.carrying);
        EXPECT_EQ(got.mouse_x, want.mouse_x);
        EXPECT_EQ(got.mouse_y, want.mouse_y);
        // Compared with the text in the table and not with the fresh run, which uses no undo keys
        // and so gives no such notice.
        EXPECT_EQ(got.notice, c.notice);
        // Counting the differing bytes makes a failure report one number instead of the contents
        // of four planes.
        int differing = 0;
        for (int k = 0; k < 4; ++k) {
            for (std::size_t i = 0; i < got.planes[k].size(); ++i)
                differing += got.planes[k][i] != want.planes[k][i];
        }
        EXPECT_EQ(differing, 0) << "bytes of the planes that differ from the fresh run";
    }
}

// After a run with the keys, the pins go on as if the steps taken back had never been made:
// a later move and leaving while carrying behave as the old keys alone.
TEST(PinEditorUndo, TheRunGoesOnNormallyAfterTheKeys) {
    test::UnitEditFixture f;
    f.add_unit(2, "U3", {{0, 0}, {0, 1}, {0, 2}});
    PinEditor& pins = f.sys->pin_editor;
    pins.load_pins(2);
    // Pin 1 to (1, 0) and back; picked up again and carried to (0, 1) over pin 2, Ctrl+Z
    // there; pin 3 then moved to (3, 3); pin 2 picked up and the run left while carrying.
    f.p.enter().right().enter().undo();
    // Undo while carrying only ends the carrying: pin 1 is back at (0, 0), pin 2 beneath is
    // untouched and the cursor stays at (0, 1).
    f.p.left().enter().down().undo();
    f.p.down().enter().right().right().right().down().enter();
    // From (3, 3) the cursor goes to (0, 3) and up to (0, 1), where pin 2 is picked up; Esc comes
    // with it carried at (1, 1).
    f.p.left().left().left().up().up().enter().right().esc();
    f.sys->planes.set_mode(GXOR);
    EXPECT_EQ(pins.run(), Changed::yes);
    EXPECT_EQ(pins.pin_buffer[0].X, 0);
    EXPECT_EQ(pins.pin_buffer[0].Y, 0);
    EXPECT_EQ(pins.pin_buffer[1].X, 0) << "leaving while carrying keeps the pin";
    EXPECT_EQ(pins.pin_buffer[1].Y, 1);
    EXPECT_EQ(pins.pin_buffer[2].X, 3);
    EXPECT_EQ(pins.pin_buffer[2].Y, 3);
    EXPECT_EQ(f.sys->unit_drawing.map_at(3, 3), 2);
    EXPECT_EQ(f.sys->unit_drawing.map_at(0, 2), -1);
    // position() counts the steps now in force and size() the steps kept, including any that could
    // be made again. Both are 1: pin 3's move took the place of pin 1's undone one, and the
    // pick-ups left no step of their own.
    EXPECT_EQ(pins.pin_steps.position(), 1u) << "one put-down after the undone one";
    EXPECT_EQ(pins.pin_steps.size(), 1u) << "the undone step was dropped by the new one";
}

}  // namespace
}  // namespace korv
