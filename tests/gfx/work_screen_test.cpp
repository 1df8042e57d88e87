/*
 * Checks the work area of the screen, rows 32 to 399, pixel by pixel. The helpers build the
 * expected picture from a plain list of dot positions, independently of the drawing code, and the
 * tests compare it with what the planes hold after a reset or a full draw. The last two tests
 * follow the way from the planes to the display: a changed picture is presented at the next wait
 * for input, provided that graphics could start.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gfx_fixture.h"

namespace korv::gfxtest {
namespace {

// The grid of a scale: the rows and, for each, the dot columns.
struct GridRow {
    int y;
    std::vector<int> xs;
};

// An arithmetic row of count values: every(13, 5, 78) runs from 13 to 13 + 5 * 77 = 398.
std::vector<int> every(int first, int step, int count) {
    std::vector<int> v;
    for (int i = 0; i < count; ++i) v.push_back(first + step * i);
    return v;
}

std::vector<GridRow> grid_of_scale(int n) {
    std::vector<GridRow> rows;
    switch (n) {
        case 0:
            for (int k = 0; k <= 53; ++k) rows.push_back({45 + 5 * k, every(13, 5, 78)});
            break;
        case 1:
            for (int k = 0; k <= 38; ++k) rows.push_back({50 + 9 * k, every(326, 9, 35)});
            break;
        case 2:
            for (int k = 0; k <= 26; ++k) rows.push_back({49 + 13 * k, every(17, 13, 48)});
            break;
        case 3:
        case 4:
            // Each grid point is a small diagonal cross of five dots, so it takes three rows: for
            // k = 0, x 21 and 23 on rows 53 and 55, x 22 on row 54.
            for (int k = 0; k <= 14; ++k) {
                const int y0 = 53 + 24 * k;
                std::vector<int> outer;
                for (int i = 0; i < 26; ++i) {
                    outer.push_back(21 + 24 * i);
                    outer.push_back(23 + 24 * i);
                }
                rows.push_back({y0, outer});
                rows.push_back({y0 + 1, every(22, 24, 26)});
                rows.push_back({y0 + 2, outer});
            }
            break;
        // Any other scale has no dots, so the expected work area is plain black.
        default:
            break;
    }
    return rows;
}

// The title band as it was, rows 32 to 399 black but for the grid.
Picture cleared_with_grid(const Picture& before, int n, int color) {
    // Only the title band and the dots are set here; the rest relies on a new Picture being black.
    Picture want;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 640; ++x) want.at(x, y) = before.at(x, y);
    for (const auto& row : grid_of_scale(n))
        for (int x : row.xs) want.at(x, row.y) = static_cast<uint8_t>(color);
    return want;
}

using WorkScreenTest = GfxTest;

TEST_F(WorkScreenTest, StartValues) {
    const WorkScreen& w = sys->work_screen;
    EXPECT_EQ(w.scale_index, 1);
    EXPECT_EQ(w.origin_x, 0);
    EXPECT_EQ(w.origin_y, 0);
    EXPECT_EQ(w.fix_x, 0);
    EXPECT_EQ(w.fix_y, 0);
    EXPECT_EQ(w.first_pin_colour, 9);
    EXPECT_EQ(w.other_pins_colour, 12);
}

TEST_F(WorkScreenTest, ResetScreenLaysTheGridOfEachScale) {
    // Scale 5 has no grid and checks the clearing alone.
    for (int n = 0; n <= 5; ++n) {
        for (int color : {9, 10, 15}) {
            SCOPED_TRACE(testing::Message() << "scale " << n << " colour " << color);
            // A fresh pattern each time, so that pixels the reset fails to clear show up.
            fill_pattern();
            const Picture before = picture_of(g);
            sys->work_screen.reset_area(n, color);
            EXPECT_TRUE(same_picture(cleared_with_grid(before, n, color), picture_of(g)));
            for (int k = 0; k < 4; ++k)  // the hidden tail is cleared with the work area
                for (int i = 32000; i < PLANESIZE; ++i) ASSERT_EQ(g.plane[k][i], 0);
        }
    }
    // Scale 4 is drawn as scale 3.
    sys->work_screen.reset_area(3, 7);
    const Picture three = picture_of(g);
    sys->work_screen.reset_area(4, 7);
    EXPECT_TRUE(same_picture(three, picture_of(g)));
}

TEST_F(WorkScreenTest, InitScreenDrawsGridBoxAndRulersAndLeavesOrMode) {
    fill_pattern();
    const Picture before = picture_of(g);
    // A mode other than the one expected afterwards, so the G_OR check below cannot pass by
    // leftover state.
    g.set_mode(GXOR);
    sys->work_screen.draw(ON);
    // Scale 1 is the start value; no scale is chosen here.
    Picture want = cleared_with_grid(before, 1, 9);
    for (int x = 308; x <= 639; ++x) want.at(x, 32) = want.at(x, 399) = want.at(x, 42) = 9;
    for (int y = 32; y <= 399; ++y) want.at(308, y) = want.at(639, y) = want.at(318, y) = 9;
    EXPECT_TRUE(same_picture(want, picture_of(g)));
    EXPECT_EQ(g.pixel(326, 50), 9);
    EXPECT_EQ(g.pixel(632, 392), 9);
    EXPECT_EQ(g.pixel(327, 51), 0);
    EXPECT_EQ(g.write_mode, G_OR);
    EXPECT_EQ(g.port_left, 318);
    EXPECT_EQ(g.port_top, 42);
    EXPECT_EQ(g.port_right, 638);
    EXPECT_EQ(g.port_bottom, 398);

    // Twice gives the same picture as once.
    g.fill_box(400, 100, 500, 200, 12);
    sys->work_screen.draw(ON);
    EXPECT_TRUE(same_picture(want, picture_of(g)));

    // A line at relative row 0 lands on row 42, cut to x 318..638.
    g.set_mode(GSET);
    // Row 42 holds the ruler in colour 9, so it is blacked out first. The line then spans 318 -
    // 100 = 218 to 1318 before the cut.
    g.fill_box(0, 42, 639, 42, 0);
    g.begin_lines();
    g.port_hline(-100, 1000, 0, 14);
    g.end_lines();
    for (int x = 0; x < 640; ++x) EXPECT_EQ(g.pixel(x, 42), (x >= 318 && x <= 638) ? 14 : 0) << x;
}

TEST_F(WorkScreenTest, InitGraphAttachesTheScreenWhenADisplayOpens) {
    ASSERT_TRUE(sys->work_screen.start_graphics());
    EXPECT_EQ(sys->work_screen.graph_driver, 0);
    EXPECT_EQ(sys->work_screen.graph_mode, 1);
    platform.idle(3);
    // x 0 to 15 in colour 15 fills bytes 0 and 1 of all four planes and leaves byte 2 empty.
    g.fill_box(0, 0, 15, 0, 15);
    platform.wait_input(0);
    ASSERT_EQ(platform.presentations, 1u);
    for (int k = 0; k < 4; ++k) {
        ASSERT_EQ(platform.presented[k].size(), static_cast<size_t>(PLANESIZE));
        EXPECT_EQ(platform.presented[k][0], 0xFF);
        EXPECT_EQ(platform.presented[k][1], 0xFF);
        EXPECT_EQ(platform.presented[k][2], 0x00);
    }
    platform.wait_input(0);  // nothing changed: not presented again
    EXPECT_EQ(platform.presentations, 1u);
    sys->font.text("A", 0, 0, 15, 1);
    platform.wait_input(0);
    EXPECT_EQ(platform.presentations, 2u);
}

TEST_F(WorkScreenTest, InitGraphFailsWithoutADisplay) {
    platform.set_display_ok(false);
    EXPECT_FALSE(sys->work_screen.start_graphics());
    platform.idle(1);
    // The planes can still be drawn on, but the change is not presented.
    g.clear(3);
    platform.wait_input(0);
    EXPECT_EQ(platform.presentations, 0u);
}

}  // namespace
}  // namespace korv::gfxtest
