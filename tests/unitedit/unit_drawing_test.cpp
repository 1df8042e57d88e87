// Unit drawing and the edit map: the pin mark, the span outline and a whole unit, seen as
// pixels of the planes; the unit extent per direction; the map and the pin labels.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

#include "unitedit/unitedit_fixture.h"

namespace korv {
namespace {

using test::Pin;

class UnitDrawTest : public ::testing::Test, public test::UnitEditFixture {
  protected:
    void SetUp() override {
        // A black drawing area (no grid dots) so that every drawn pixel shows.
        sys->planes.clear(0);
        sys->planes.set_port(318, 42, 638, 398);
        sys->planes.set_mode(GXOR);
    }
    // Every pixel of the screen that is not colour 0, as (x, y) -> colour.
    std::map<std::pair<int, int>, int> lit() const {
        std::map<std::pair<int, int>, int> m;
        for (int y = 0; y < 400; ++y) {
            for (int x = 0; x < 640; ++x) {
                if (int c = sys->planes.pixel(x, y)) m[{x, y}] = c;
            }
        }
        return m;
    }
    // The outline of the rectangle (x1, y1)-(x2, y2) in colour c.
    static std::map<std::pair<int, int>, int> outline(int x1, int y1, int x2, int y2, int c) {
        std::map<std::pair<int, int>, int> m;
        for (int x = x1; x <= x2; ++x) m[{x, y1}] = m[{x, y2}] = c;
        for (int y = y1; y <= y2; ++y) m[{x1, y}] = m[{x2, y}] = c;
        return m;
    }
};

TEST_F(UnitDrawTest, BoxIsTheEightPixelsAroundTheGridPointAndXorRemovesIt) {
    sys->planes.begin_lines();
    sys->unit_drawing.pin_mark(0, 0, 5);
    sys->planes.end_lines();
    std::map<std::pair<int, int>, int> want = outline(325, 49, 327, 51, 5);
    EXPECT_EQ(lit(), want);
    EXPECT_EQ(sys->planes.pixel(326, 50), 0);

    sys->unit_drawing.pin_mark(0, 0, 5);
    EXPECT_TRUE(lit().empty());
}

TEST_F(UnitDrawTest, AboxAroundOneGridPointIsASquareOfSideTwoNPlusOne) {
    sys->unit_drawing.grid_box(2, 3, 2, 3, 3, 6);
    EXPECT_EQ(lit(), outline(341, 74, 347, 80, 6));
    sys->unit_drawing.grid_box(2, 3, 2, 3, 3, 6);
    EXPECT_TRUE(lit().empty()) << "each border pixel is drawn once";
}

TEST_F(UnitDrawTest, DrawUnitDrawsPinOneInTheFirstPinColourTheOthersInTheirsAndAWhiteOutline) {
    add_unit(7, "ABC", {{0, 0}, {0, 1}, {2, 1}});
    sys->unit_drawing.draw_unit(0, 0, PARTDIR::D, 7, 4);
    std::map<std::pair<int, int>, int> want = outline(321, 45, 349, 64, 15);
    for (auto [p, c] : outline(325, 49, 327, 51, 9)) want[p] = c;
    for (auto [p, c] : outline(325, 58, 327, 60, 4)) want[p] = c;
    for (auto [p, c] : outline(343, 58, 345, 60, 4)) want[p] = c;
    EXPECT_EQ(lit(), want);

    sys->unit_drawing.draw_unit(0, 0, PARTDIR::D, 7, 4);
    EXPECT_TRUE(lit().empty()) << "a preview drawn twice is gone";
}

TEST_F(UnitDrawTest, ExtentPerDirection) {
    add_unit(7, "ABC", {{0, 0}, {0, 1}, {2, 1}});
    struct Case {
        PARTDIR dir;
        int xmin, xmax, ymin, ymax;
    };
    const Case cases[] = {{PARTDIR::D, 0, 2, 0, 1},
                          {PARTDIR::U, -2, 0, -1, 0},
                          {PARTDIR::R, 0, 1, -2, 0},
                          {PARTDIR::L, -1, 0, 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.dir));
        UnitDrawing& d = sys->unit_drawing;
        EXPECT_TRUE(d.measure_unit(7, c.dir));
        EXPECT_EQ(d.extent_left, c.xmin);
        EXPECT_EQ(d.extent_right, c.xmax);
        EXPECT_EQ(d.extent_top, c.ymin);
        EXPECT_EQ(d.extent_bottom, c.ymax);
    }
}

TEST_F(UnitDrawTest, NothingIsDrawnForNoPinsNoRecordOrASlotOutOfRange) {
    add_unit(3, "EMPTY", {});
    add_name(4, "NOREC");
    for (int slot : {3, 4, 5, -1, 1000, 32767}) {
        SCOPED_TRACE(slot);
        sys->unit_drawing.draw_unit(0, 0, PARTDIR::D, slot, 4);
        EXPECT_TRUE(lit().empty());
        EXPECT_FALSE(sys->unit_drawing.measure_unit(slot, PARTDIR::D));
    }
}

TEST_F(UnitDrawTest, PinsBeyondTheTablesAreClippedToThePort) {
    // A unit from a file may hold any byte as a location.
    add_unit(9, "FAR", {{1, 1}, {200, 2}, {255, 255}});
    sys->unit_drawing.draw_unit(0, 0, PARTDIR::D, 9, 4);
    std::map<std::pair<int, int>, int> pixels = lit();
    for (auto [p, c] : pixels) {
        EXPECT_TRUE(p.first >= 318 && p.first <= 638 && p.second >= 42 && p.second <= 398)
            << p.first << "," << p.second;
    }
    // Pin 1 at its place, the outline runs from 5 pixels left of it off the right and
    // bottom edges of the port.
    for (auto [p, c] : outline(334, 58, 336, 60, 9)) EXPECT_EQ(pixels[p], c);
    for (int x = 330; x <= 638; ++x) EXPECT_EQ((pixels[{x, 54}]), 15) << x;
    for (int y = 55; y <= 398; ++y) EXPECT_EQ((pixels[{330, y}]), 15) << y;
    EXPECT_EQ(pixels.count(std::pair{330, 53}), 0u);
}

TEST_F(UnitDrawTest, EditMapHoldsPinIndicesAndIgnoresPointsOutsideIt) {
    UnitDrawing& d = sys->unit_drawing;
    d.clear_map();
    EXPECT_EQ(d.map_at(5, 7), -1);
    d.put_map(5, 7, 3);
    EXPECT_EQ(d.map_at(5, 7), 3);
    d.put_map(119, 79, 8);
    EXPECT_EQ(d.map_at(119, 79), 8);
    EXPECT_EQ(d.LANDMAP[79 * 120 + 119], 8);

    const auto before = d.LANDMAP;
    for (auto [x, y] : {std::pair{120, 0}, {0, 80}, {-1, 0}, {0, -1}, {255, 239}, {-300, 5}}) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        d.put_map(x, y, 1);
        EXPECT_EQ(d.map_at(x, y), -1);
    }
    EXPECT_EQ(d.LANDMAP, before);
}

TEST_F(UnitDrawTest, PinLabels) {
    const std::pair<int, const char*> cases[] = {
        {0, "P000"},   {1, "P001"},   {42, "P042"},  {255, "P255"}, {256, "****"},
        {257, "GND "}, {258, "VCC "}, {259, "NC  "}, {260, "****"}, {-1, "****"}};
    for (auto [n, want] : cases) {
        char got[5] = {0, 0, 0, 0, 0};
        UnitDrawing::pin_label(n, got);
        EXPECT_STREQ(got, want) << n;
    }
}

}  // namespace
}  // namespace korv
