#include <gtest/gtest.h>

#include <cstring>

#include "base/check.h"
#include "gfx_fixture.h"

namespace korv::gfxtest {
namespace {

using PlanesTest = GfxTest;

// Lines of colour 15 in GSET on a black screen: exactly the pixels between the ends.
TEST_F(PlanesTest, HorizontalLinesTouchExactlyTheirPixelsWhateverTheWordBoundaries) {
    struct Case {
        int x1, x2;
    };
    const Case cases[] = {{3, 9},   {9, 3},     {16, 31}, {15, 16}, {5, 5},
                          {0, 639}, {639, 639}, {1, 638}, {0, 15},  {17, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << ".." << c.x2);
        g.clear(0);
        g.hline(c.x1, c.x2, 10, 15);
        Picture want;
        for (int x = std::min(c.x1, c.x2); x <= std::max(c.x1, c.x2); ++x) want.at(x, 10) = 15;
        EXPECT_TRUE(same_picture(want, picture_of(g)));
    }
    // 16..31 is exactly the second word of the row: bytes 2 and 3 in every plane.
    g.clear(0);
    g.hline(16, 31, 1, 15);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(g.plane[k][80 + 1], 0x00);
        EXPECT_EQ(g.plane[k][80 + 2], 0xFF);
        EXPECT_EQ(g.plane[k][80 + 3], 0xFF);
        EXPECT_EQ(g.plane[k][80 + 4], 0x00);
    }
    // 15..16 is one pixel in each of two words.
    g.clear(0);
    g.hline(15, 16, 0, 1);
    EXPECT_EQ(g.plane[0][1], 0x01);
    EXPECT_EQ(g.plane[0][2], 0x80);
}

TEST_F(PlanesTest, VerticalLinesTouchOneColumnBetweenTheEnds) {
    struct Case {
        int y1, y2, x;
    };
    const Case cases[] = {{5, 5, 0}, {20, 3, 17}, {0, 399, 639}, {100, 101, 15}, {7, 300, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y1 << ".." << c.y2 << " at " << c.x);
        g.clear(0);
        g.vline(c.y1, c.y2, c.x, 12);
        Picture want;
        for (int y = std::min(c.y1, c.y2); y <= std::max(c.y1, c.y2); ++y) want.at(c.x, y) = 12;
        EXPECT_TRUE(same_picture(want, picture_of(g)));
    }
}

// Every write mode on a pixel of colour 6 (0110b), line colours 3 (0011b) and 0.
TEST_F(PlanesTest, WriteModesCombineTheLineColourWithThePixel) {
    struct Case {
        const char* name;
        uint16_t mode;
        int color;
        int want;
    };
    const Case cases[] = {
        {"GSET", GSET, 3, 3},   {"G_OR", G_OR, 3, 7},   {"GXOR", GXOR, 3, 5},
        {"GNOT", GNOT, 3, 5},   {"GREV", GREV, 3, 4},   {"GAND", GAND, 3, 6},
        {"GSET 0", GSET, 0, 0}, {"G_OR 0", G_OR, 0, 6}, {"GXOR 0", GXOR, 0, 6},
        {"GNOT 0", GNOT, 0, 6}, {"GREV 0", GREV, 0, 6}, {"GAND 0", GAND, 0, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int vertical = 0; vertical < 2; ++vertical) {
            g.clear(6);
            g.set_mode(c.mode);
            g.begin_lines();
            if (vertical) {
                g.vline(50, 60, 100, c.color);
            } else {
                g.hline(90, 130, 55, c.color);
            }
            g.end_lines();
            Picture want;
            std::fill(want.px.begin(), want.px.end(), 6);
            if (vertical) {
                for (int y = 50; y <= 60; ++y) want.at(100, y) = static_cast<uint8_t>(c.want);
            } else {
                for (int x = 90; x <= 130; ++x) want.at(x, 55) = static_cast<uint8_t>(c.want);
            }
            EXPECT_TRUE(same_picture(want, picture_of(g))) << (vertical ? "VLINE" : "HLINE");
        }
    }
}

TEST_F(PlanesTest, OutlineBoxShapesAndTwiceInXorRestoresTheScreen) {
    struct Case {
        int x1, y1, x2, y2;
        int pixels;  // border pixels drawn
    };
    const Case cases[] = {
        {40, 10, 40, 30, 21},               // XL = XR: one vertical line
        {10, 40, 30, 40, 21},               // YT = YB: one horizontal line
        {7, 7, 7, 7, 1},                    // a single pixel
        {10, 20, 30, 21, 42},               // two rows tall: the two horizontal lines only
        {30, 50, 10, 20, 21 * 2 + 29 * 2},  // reversed corners
        {308, 32, 639, 399, 332 * 2 + 366 * 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2);
        g.clear(0);
        g.set_mode(GXOR);
        g.box(c.x1, c.y1, c.x2, c.y2, 5);
        const int xl = std::min(c.x1, c.x2), xr = std::max(c.x1, c.x2);
        const int yt = std::min(c.y1, c.y2), yb = std::max(c.y1, c.y2);
        Picture want;
        for (int y = yt; y <= yb; ++y)
            for (int x = xl; x <= xr; ++x)
                if (x == xl || x == xr || y == yt || y == yb) want.at(x, y) = 5;
        EXPECT_TRUE(same_picture(want, picture_of(g)));
        int drawn = 0;
        for (auto v : want.px) drawn += v != 0;
        EXPECT_EQ(drawn, c.pixels);
        EXPECT_EQ(g.last_colour, 5);

        // A pixel drawn twice would be switched back by the first XOR box.
        fill_pattern();
        const Picture before = picture_of(g);
        g.box(c.x1, c.y1, c.x2, c.y2, 5);
        g.box(c.x1, c.y1, c.x2, c.y2, 5);
        EXPECT_TRUE(same_picture(before, picture_of(g)));
    }
}

TEST_F(PlanesTest, FilledBoxReplacesInAnyWriteModeAndIgnoresThePort) {
    fill_pattern();
    Picture want = picture_of(g);
    g.set_mode(GXOR);
    g.set_port(318, 42, 638, 398);
    g.fill_box(300, 120, 3, 100, 9);  // reversed corners, partly outside the port
    for (int y = 100; y <= 120; ++y)
        for (int x = 3; x <= 300; ++x) want.at(x, y) = 9;
    g.fill_box(0, 200, 639, 210, 0);  // whole rows
    for (int y = 200; y <= 210; ++y)
        for (int x = 0; x <= 639; ++x) want.at(x, y) = 0;
    g.fill_box(17, 300, 17, 300, 14);  // one pixel
    want.at(17, 300) = 14;
    EXPECT_TRUE(same_picture(want, picture_of(g)));
    EXPECT_EQ(g.write_mode, GXOR);
}

TEST_F(PlanesTest, PortLinesAreRelativeToThePortAndCutToIt) {
    g.set_port(318, 42, 638, 398);
    struct Case {
        bool vertical;
        int a1, a2, at;
        int from, to;  // absolute extent drawn, from > to: nothing
    };
    const Case cases[] = {
        {false, -10, 5, 0, 318, 323},     // cut on the left
        {false, 300, 400, 10, 618, 638},  // cut on the right
        {false, -50, -1, 0, 1, 0},        // wholly left of the port
        {false, 0, 20, -1, 1, 0},         // above the port
        {false, 0, 20, 357, 1, 0},        // below the port
        {true, -5, 3, 0, 42, 45},         // cut at the top
        {true, 300, 500, 7, 342, 398},    // cut at the bottom
        {true, 0, 10, -1, 1, 0},          // left of the port
        {true, 0, 10, 321, 1, 0},         // right of the port
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.vertical ? "V " : "H ") << c.a1 << ".." << c.a2 << " at " << c.at);
        g.clear(0);
        g.begin_lines();
        if (c.vertical) {
            g.port_vline(c.a1, c.a2, c.at, 15);
        } else {
            g.port_hline(c.a1, c.a2, c.at, 15);
        }
        g.end_lines();
        Picture want;
        for (int v = c.from; v <= c.to; ++v) {
            if (c.vertical) {
                want.at(318 + c.at, v) = 15;
            } else {
                want.at(v, 42 + c.at) = 15;
            }
        }
        EXPECT_TRUE(same_picture(want, picture_of(g)));
    }
}

// A port whose corners come reversed holds no pixel: its lines draw nothing, wherever the
// corners lie (a left corner far beyond the screen once sent a line past the plane).
TEST_F(PlanesTest, PortWithReversedCornersDrawsNothing) {
    struct Case {
        int lx, ly, rx, ry;
        int a1, a2, at;
    };
    const Case cases[] = {
        {400, 42, 318, 398, -100, 100, 0},    // x reversed, line across both corners
        {1000, 0, 10, 399, -1000, 0, 399},    // left corner off the screen
        {30000, 0, 10, 399, -30000, 0, 399},  // far off: the first word lay past the plane
        {318, 300, 638, 42, 0, 300, 10},      // y reversed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lx << "," << c.ly << "," << c.rx << "," << c.ry);
        fill_pattern();
        const auto before = g.plane;
        g.set_port(c.lx, c.ly, c.rx, c.ry);
        g.begin_lines();
        g.port_hline(c.a1, c.a2, c.at, 15);
        g.port_vline(c.a1, c.a2, c.at, 15);
        g.end_lines();
        EXPECT_TRUE(g.plane == before);
    }
}

// Coordinates off the screen are cut to it: nothing is written outside the planes or
// into the hidden tail (the sanitizer build catches stray writes beyond the arrays).
TEST_F(PlanesTest, UnclippedPrimitivesStayOnTheScreen) {
    g.clear(0);
    g.hline(-50, 700, 399, 15);
    g.hline(-50, -1, 10, 15);
    g.hline(10, 20, 400, 15);
    g.vline(-10, 500, 639, 15);
    g.vline(0, 10, 640, 15);
    g.box(-5, -5, 700, 500, 15);
    g.fill_box(600, 390, 2000, 3000, 15);
    g.fill_box(-100, -100, -1, 50, 15);
    Picture want;
    for (int x = 0; x < 640; ++x) want.at(x, 399) = 15;
    for (int y = 0; y < 400; ++y) want.at(639, y) = 15;
    for (int y = 390; y < 400; ++y)
        for (int x = 600; x < 640; ++x) want.at(x, y) = 15;
    EXPECT_TRUE(same_picture(want, picture_of(g)));
    for (int k = 0; k < 4; ++k)
        for (int i = 32000; i < PLANESIZE; ++i) ASSERT_EQ(g.plane[k][i], 0) << k << " " << i;

    g.fill_box(-100, -100, 1000, 1000, 10);
    Picture all;
    std::fill(all.px.begin(), all.px.end(), 10);
    EXPECT_TRUE(same_picture(all, picture_of(g)));
}

TEST_F(PlanesTest, ClearFillsAllBytesOfEveryPlaneWhateverTheWriteMode) {
    for (int color = 0; color < 16; ++color) {
        fill_pattern();
        g.set_mode(color % 2 ? GXOR : GAND);
        g.clear(color);
        for (int k = 0; k < 4; ++k) {
            const uint8_t want = ((color >> k) & 1) ? 0xFF : 0x00;
            for (int i = 0; i < PLANESIZE; ++i) {
                ASSERT_EQ(g.plane[k][i], want) << "colour " << color << " plane " << k;
            }
        }
    }
}

TEST_F(PlanesTest, SaveOfTheTopRowTakes41WordsReachingIntoTheNextRow) {
    fill_pattern();
    const Picture before = picture_of(g);
    g.save_rect(0, 0, 639, 0);
    ASSERT_EQ(g.saves_pushed, 1);
    EXPECT_EQ(g.save_stack[0].GPUSHLENX, 41);
    EXPECT_EQ(g.save_stack[0].GPUSHLENY, 1);
    EXPECT_EQ(g.save_stack[0].GPUSHOFS, 0);
    EXPECT_EQ(g.save_area_used, 8 * 41);
    // The area holds plane 0's 82 bytes first, then planes 1 to 3.
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(std::memcmp(g.save_area.data() + 82 * k, g.plane[k].data(), 82), 0) << k;

    g.fill_box(0, 0, 639, 2, 0);
    g.restore_rect();
    Picture want = before;
    for (int x = 16; x < 640; ++x) want.at(x, 1) = 0;  // past the 41st word: not saved
    for (int x = 0; x < 640; ++x) want.at(x, 2) = 0;
    EXPECT_TRUE(same_picture(want, picture_of(g)));
    EXPECT_EQ(g.save_area_used, 0);
    EXPECT_EQ(g.saves_pushed, 0);
    EXPECT_EQ(g.saves_open, 0);
}

TEST_F(PlanesTest, SaveAtTheBottomRightRunsIntoTheHiddenTailAndRestoresIt) {
    g.clear(0);
    g.clear(6);  // hidden tail in colour 6 too
    g.save_rect(600, 399, 639, 399);
    const auto& r = g.save_stack[0];
    EXPECT_EQ(r.GPUSHOFS, 399 * 80 + 2 * 37);
    EXPECT_EQ(r.GPUSHLENX, 4);  // words 37, 38, 39 and the first word of the tail
    g.clear(9);
    g.restore_rect();
    for (int k = 0; k < 4; ++k) {
        const uint8_t saved = ((6 >> k) & 1) ? 0xFF : 0x00;
        const uint8_t later = ((9 >> k) & 1) ? 0xFF : 0x00;
        for (int i = 31994; i < 32002; ++i) EXPECT_EQ(g.plane[k][i], saved) << k << " " << i;
        EXPECT_EQ(g.plane[k][31993], later);
        EXPECT_EQ(g.plane[k][32002], later);
    }
}

TEST_F(PlanesTest, NestedSavesRestoreInReverseOrder) {
    fill_pattern();
    const Picture p0 = picture_of(g);
    g.save_rect(100, 100, 300, 200);
    const int after_first = g.save_area_used;
    EXPECT_EQ(after_first, 8 * (((300 / 8 - 100 / 8) / 2) + 2) * 101);
    g.fill_box(100, 100, 300, 200, 1);
    const Picture p1 = picture_of(g);
    g.save_rect(150, 150, 400, 250);
    EXPECT_EQ(g.save_stack[1].GPUSHADRS, after_first);
    g.fill_box(150, 150, 400, 250, 2);
    g.restore_rect();
    EXPECT_TRUE(same_picture(p1, picture_of(g)));
    EXPECT_EQ(g.save_area_used, after_first);
    g.restore_rect();
    EXPECT_TRUE(same_picture(p0, picture_of(g)));
    EXPECT_EQ(g.save_area_used, 0);
    EXPECT_EQ(g.saves_open, 0);
}

// Drawing inside a saved word but outside the rectangle is undone too: saves are whole
// words.
TEST_F(PlanesTest, RestoreReplacesTheWholeWordsAroundTheRectangle) {
    g.clear(0);
    g.save_rect(20, 10, 40, 12);  // words 1 to 2, plus one more: x 16..63
    g.hline(0, 639, 11, 15);
    g.restore_rect();
    Picture want;
    for (int x = 0; x < 640; ++x) want.at(x, 11) = (x >= 16 && x <= 63) ? 0 : 15;
    EXPECT_TRUE(same_picture(want, picture_of(g)));
}

TEST_F(PlanesTest, NinthSaveIsRefusedAndItsRestoreDoesNothing) {
    g.clear(0);
    for (int i = 0; i < 8; ++i) g.save_rect(0, i, 15, i);
    EXPECT_EQ(g.saves_pushed, 8);
    const int used = g.save_area_used;
    g.clear(3);
    {
        // A programming error: loud in the test build, harmless in a release build.
        ProgrammingErrorTrap trap;
        g.save_rect(0, 300, 639, 300);  // the ninth
        EXPECT_EQ(trap.count(), 1);
    }
    EXPECT_EQ(g.saves_pushed, 8);
    EXPECT_EQ(g.save_area_used, used);
    EXPECT_EQ(g.saves_open, 9);
    g.clear(4);
    g.restore_rect();  // pairs with the refused ninth: the screen stays colour 4
    Picture four;
    std::fill(four.px.begin(), four.px.end(), 4);
    EXPECT_TRUE(same_picture(four, picture_of(g)));
    EXPECT_EQ(g.saves_pushed, 8);
    g.restore_rect();  // the eighth: row 7, x 0..31, back to black
    Picture want = four;
    for (int x = 0; x < 32; ++x) want.at(x, 7) = 0;
    EXPECT_TRUE(same_picture(want, picture_of(g)));
    for (int i = 0; i < 7; ++i) g.restore_rect();
    EXPECT_EQ(g.saves_pushed, 0);
    EXPECT_EQ(g.save_area_used, 0);
    EXPECT_EQ(g.saves_open, 0);
}

TEST_F(PlanesTest, SaveThatDoesNotFitTheAreaIsRefusedAndPairsStayMatched) {
    fill_pattern();
    const Picture p0 = picture_of(g);
    g.save_rect(0, 0, 319, 199);  // 8 x 21 x 200 = 33,600 bytes
    EXPECT_TRUE(g.save_stack[0].saved);
    const int used = g.save_area_used;
    g.fill_box(0, 0, 639, 399, 1);
    g.save_rect(0, 0, 639, 199);  // 8 x 41 x 200 = 65,600 more: no room
    EXPECT_EQ(g.saves_pushed, 2);
    EXPECT_FALSE(g.save_stack[1].saved);
    EXPECT_EQ(g.save_area_used, used);
    g.fill_box(0, 0, 639, 399, 2);
    g.restore_rect();  // restores nothing
    Picture two;
    std::fill(two.px.begin(), two.px.end(), 2);
    EXPECT_TRUE(same_picture(two, picture_of(g)));
    g.restore_rect();  // the first save comes back
    Picture want = two;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 336; ++x) want.at(x, y) = p0.at(x, y);
    EXPECT_TRUE(same_picture(want, picture_of(g)));
    EXPECT_EQ(g.save_area_used, 0);
}

TEST_F(PlanesTest, RestoreWithNothingSavedChangesNothing) {
    fill_pattern();
    const Picture p0 = picture_of(g);
    g.restore_rect();
    g.restore_rect();
    EXPECT_TRUE(same_picture(p0, picture_of(g)));
    EXPECT_EQ(g.saves_pushed, 0);
    EXPECT_EQ(g.save_area_used, 0);
    EXPECT_EQ(g.saves_open, -2);  // still counts save_rect calls minus restore_rect calls
    // A save made afterwards is still restored by its own restore_rect.
    g.save_rect(0, 0, 31, 0);
    g.hline(0, 31, 0, 0);
    g.restore_rect();
    EXPECT_TRUE(same_picture(p0, picture_of(g)));
}

TEST_F(PlanesTest, WriteModeStackNestsAndIgnoresOverflowAndUnderflow) {
    g.set_mode(G_OR);
    g.push_mode();
    g.set_mode(GXOR);
    g.push_mode();
    g.set_mode(GSET);
    g.pop_mode();
    EXPECT_EQ(g.write_mode, GXOR);
    g.pop_mode();
    EXPECT_EQ(g.write_mode, G_OR);
    g.pop_mode();  // empty: ignored
    EXPECT_EQ(g.write_mode, G_OR);
    EXPECT_EQ(g.modes_pushed, 0);

    const uint16_t modes[] = {GSET, G_OR, GXOR, GNOT, GREV, GAND, GSET, G_OR, GXOR};
    ProgrammingErrorTrap trap;
    for (uint16_t m : modes) {
        g.set_mode(m);
        g.push_mode();
    }
    EXPECT_EQ(g.modes_pushed, 8);  // the ninth was ignored
    EXPECT_EQ(trap.count(), 1) << "and reported as a programming error";
    g.set_mode(GAND);
    for (int i = 7; i >= 0; --i) {
        g.pop_mode();
        EXPECT_EQ(g.write_mode, modes[i]) << i;
    }
}

#if defined(KORV_STRICT)
TEST_F(PlanesTest, APushPastTheCapacityEndsTheTestBuildLoudly) {
    for (int i = 0; i < 8; ++i) g.push_mode();
    EXPECT_DEATH(g.push_mode(), "programming error: Planes::push_mode past");
    for (int i = 0; i < 8; ++i) g.save_rect(0, i, 15, i);
    EXPECT_DEATH(g.save_rect(0, 0, 15, 0), "programming error: Planes::save_rect past");
}
#endif

TEST_F(PlanesTest, StartValuesAndGraphicsStartKeepTheScreen) {
    EXPECT_EQ(g.write_mode, GSET);
    EXPECT_EQ(g.line_style, 0xFFFF);
    EXPECT_EQ(g.port_left, 0);
    EXPECT_EQ(g.port_top, 0);
    EXPECT_EQ(g.port_right, 639);
    EXPECT_EQ(g.port_bottom, 399);
    fill_pattern();
    const Picture p0 = picture_of(g);
    g.set_mode(GXOR);
    g.init();
    EXPECT_EQ(g.write_mode, GSET);
    EXPECT_TRUE(same_picture(p0, picture_of(g)));
}

TEST_F(PlanesTest, EveryPlaneWriteBumpsTheVersion) {
    const std::vector<std::pair<const char*, std::function<void()>>> writes = {
        {"clear", [&] { g.clear(1); }},
        {"hline", [&] { g.hline(0, 10, 0, 2); }},
        {"vline", [&] { g.vline(0, 10, 0, 3); }},
        {"port_hline", [&] { g.port_hline(0, 10, 0, 4); }},
        {"port_vline", [&] { g.port_vline(0, 10, 0, 5); }},
        {"box", [&] { g.box(0, 0, 10, 10, 6); }},
        {"fill_box", [&] { g.fill_box(0, 0, 10, 10, 7); }},
        {"restore_rect",
         [&] {
             g.save_rect(0, 0, 10, 10);
             g.fill_box(0, 0, 10, 10, 8);
             g.restore_rect();
         }},
        {"tile_fill_bytes", [&] { g.tile_fill_bytes(2560, 80, 9); }},
        {"pattern_row",
         [&] {
             uint8_t row[80] = {0xFF};
             g.pattern_row(50, row, 10);
         }},
        {"Palette::init", [&] { sys->palette.init(); }},
        {"Font::text", [&] { sys->font.text("A", 0, 0, 15, 1); }},
    };
    for (const auto& [name, write] : writes) {
        const uint64_t v = g.version;
        write();
        EXPECT_GT(g.version, v) << name;
    }
}

TEST_F(PlanesTest, PaletteStartLoadsTheDefaultSixteenColours) {
    Palette& p = sys->palette;
    EXPECT_EQ(p.analog_mode, 1);
    p.init();
    EXPECT_EQ(p.analog_switch, 1);
    const std::array<uint16_t, 16> want = {0x0000, 0x0007, 0x0070, 0x0077, 0x0700, 0x0707,
                                           0x0770, 0x0777, 0x0444, 0x000F, 0x00F0, 0x00FF,
                                           0x0F00, 0x0F0F, 0x0FF0, 0x0FFF};
    EXPECT_EQ(p.analog_words, want);
}

TEST_F(PlanesTest, TileFillAndPatternRowWriteWholeBytes) {
    fill_pattern();
    Picture want = picture_of(g);
    g.tile_fill_bytes(80 * 5 + 2, 3, 12);  // row 5, x 16..39
    for (int x = 16; x < 40; ++x) want.at(x, 5) = 12;
    uint8_t row[80] = {};
    row[0] = 0xA0;             // dots at x 0 and 2
    row[79] = 0x01;            // dot at x 639
    g.pattern_row(7, row, 5);  // planes 0 and 2 take the pattern, 1 and 3 stay
    for (int x = 0; x < 640; ++x) {
        const int dot = (x == 0 || x == 2 || x == 639) ? 1 : 0;
        int c = want.at(x, 7) & 0b1010;
        if (dot) c |= 0b0101;
        want.at(x, 7) = static_cast<uint8_t>(c);
    }
    EXPECT_TRUE(same_picture(want, picture_of(g)));
    g.tile_fill_bytes(PLANESIZE - 4, 100, 15);  // cut at the end of the plane
    for (int k = 0; k < 4; ++k) EXPECT_EQ(g.plane[k][PLANESIZE - 1], 0xFF);
}

}  // namespace
}  // namespace korv::gfxtest
