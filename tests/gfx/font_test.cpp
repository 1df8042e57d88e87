#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>

#include "gfx_fixture.h"

namespace korv::gfxtest {
namespace {

const uint8_t* glyph(int code) {
    return F0816 + 16 * code;
}
bool blank(int code) {
    for (int r = 0; r < 16; ++r)
        if (glyph(code)[r]) return false;
    return true;
}
bool ink_in_row(int code, int r) {
    return glyph(code)[r] != 0;
}

TEST(FontTable, EveryGlyphKeepsColumn7AndRows0To2Blank) {
    for (int c = 0; c < 256; ++c) {
        for (int r = 0; r < 3; ++r) EXPECT_EQ(glyph(c)[r], 0) << std::hex << c << " row " << r;
        for (int r = 0; r < 16; ++r) EXPECT_EQ(glyph(c)[r] & 1, 0) << std::hex << c << " row " << r;
    }
}

TEST(FontTable, OnlyTheDescendersUseRows14And15) {
    const std::string descenders = "gjpqy,;";
    for (int c = 0; c < 256; ++c) {
        const bool low = ink_in_row(c, 14) || ink_in_row(c, 15);
        const bool is_descender =
            c < 128 && descenders.find(static_cast<char>(c)) != std::string::npos;
        EXPECT_EQ(low, is_descender) << "code " << std::hex << c;
    }
}

TEST(FontTable, CapitalsAndDigitsStandOnRows3To13) {
    std::string tall = "0123456789";
    for (char c = 'A'; c <= 'Z'; ++c) tall += c;
    for (char c : tall) {
        EXPECT_TRUE(ink_in_row(c, 3)) << c;
        EXPECT_TRUE(ink_in_row(c, 13)) << c;
    }
}

TEST(FontTable, CoverageOfTheCodeRanges) {
    EXPECT_TRUE(blank(0x20));
    for (int c = 0x80; c <= 0xF7; ++c) EXPECT_TRUE(blank(c)) << std::hex << c;
    for (int c = 0xF8; c <= 0xFF; ++c)
        EXPECT_EQ(std::memcmp(glyph(c), glyph(0xF8), 16), 0) << std::hex << c;
    EXPECT_FALSE(blank(0xF8));
    // The solid 7 x 11 block.
    for (int r = 0; r < 16; ++r) EXPECT_EQ(glyph(0x7F)[r], (r >= 3 && r <= 13) ? 0xFE : 0) << r;
    // Every other code below 80h has a picture of its own.
    std::set<std::string> seen;
    for (int c = 0; c < 0x7F; ++c) {
        if (c == 0x20) continue;
        EXPECT_FALSE(blank(c)) << std::hex << c;
        EXPECT_TRUE(seen.insert(std::string(reinterpret_cast<const char*>(glyph(c)), 16)).second)
            << "code " << std::hex << c << " repeats an earlier glyph";
    }
    // The zero is slashed, so it differs from O by more than its width.
    EXPECT_NE(std::memcmp(glyph('0'), glyph('O'), 16), 0);
}

// The glyph's colour at pixel (x, y) of a cell drawn at (cx, cy), or -1 outside it.
int cell_colour(int code, int cx, int cy, int x, int y, int fc, int bc) {
    if (x < cx || x >= cx + 8 || y < cy || y >= cy + 16) return -1;
    return (glyph(code)[y - cy] & (0x80 >> (x - cx))) ? fc : bc;
}

using FontTest = GfxTest;

TEST_F(FontTest, CellsAtEveryBitOffsetPaintExactlyTheirPixels) {
    const std::string text = "Ag0|";
    for (int x0 = 0; x0 < 8; ++x0) {
        for (int dx : {0, 200}) {
            const int x = x0 + dx;
            SCOPED_TRACE(testing::Message() << "x " << x);
            g.clear(5);
            sys->font.text(text, x, 20, 14, 1);
            Picture want;
            for (int py = 0; py < 400; ++py) {
                for (int px = 0; px < 640; ++px) {
                    int c = -1;
                    for (int i = 0; i < static_cast<int>(text.size()) && c < 0; ++i)
                        c = cell_colour(static_cast<uint8_t>(text[i]), x + 8 * i, 20, px, py, 14,
                                        1);
                    want.at(px, py) = static_cast<uint8_t>(c < 0 ? 5 : c);
                }
            }
            EXPECT_TRUE(same_picture(want, picture_of(g)));
        }
    }
}

TEST_F(FontTest, TextIsOpaqueSoRedrawingGivesTheSamePicture) {
    fill_pattern();
    sys->font.text("SYMBOL[   12  ]", 203, 16, 15, 1);
    const Picture once = picture_of(g);
    sys->font.text("SYMBOL[   12  ]", 203, 16, 15, 1);
    EXPECT_TRUE(same_picture(once, picture_of(g)));
    // Other text of the same length over it leaves no trace of the first.
    fill_pattern();
    sys->font.text("UNIT  [  999  ]", 203, 16, 15, 1);
    const Picture direct = picture_of(g);
    fill_pattern();
    sys->font.text("SYMBOL[   12  ]", 203, 16, 15, 1);
    sys->font.text("UNIT  [  999  ]", 203, 16, 15, 1);
    EXPECT_TRUE(same_picture(direct, picture_of(g)));
}

TEST_F(FontTest, BlankCodesAndEqualColoursGiveSolidCells) {
    struct Case {
        int code, fc, bc, want;
    };
    const Case cases[] = {{0x20, 15, 3, 3}, {0x80, 15, 3, 3}, {'A', 6, 6, 6}, {0x7F, 0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.code);
        g.clear(9);
        sys->font.glyph(101, 40, c.code, c.fc, c.bc);
        Picture want;
        std::fill(want.px.begin(), want.px.end(), 9);
        for (int y = 40; y < 56; ++y)
            for (int x = 101; x < 109; ++x) want.at(x, y) = static_cast<uint8_t>(c.want);
        EXPECT_TRUE(same_picture(want, picture_of(g)));
    }
}

TEST_F(FontTest, PutfontDrawsOneCellAsFontxyDoes) {
    fill_pattern();
    sys->font.text("q", 37, 100, 12, 4);
    const Picture by_string = picture_of(g);
    fill_pattern();
    sys->font.glyph(37, 100, 'q', 12, 4);
    EXPECT_TRUE(same_picture(by_string, picture_of(g)));
}

TEST_F(FontTest, EmptyStringDrawsNothing) {
    fill_pattern();
    const Picture before = picture_of(g);
    const uint64_t v = g.version;
    sys->font.text("", 10, 10, 15, 1);
    EXPECT_TRUE(same_picture(before, picture_of(g)));
    EXPECT_EQ(g.version, v);
}

// Cells are placed by byte address: past x 639 the next cell is at the left edge one row
// lower, and rows past the end of the plane are dropped.
TEST_F(FontTest, TextPastTheRightEdgeWrapsAndStopsAtTheEndOfThePlane) {
    g.clear(0);
    sys->font.text("AB", 632, 10, 15, 2);
    Picture want;
    for (int py = 0; py < 400; ++py) {
        for (int px = 0; px < 640; ++px) {
            int c = cell_colour('A', 632, 10, px, py, 15, 2);
            if (c < 0) c = cell_colour('B', 0, 11, px, py, 15, 2);
            want.at(px, py) = static_cast<uint8_t>(c < 0 ? 0 : c);
        }
    }
    EXPECT_TRUE(same_picture(want, picture_of(g)));

    // Starting on row 406, cell row 3 is byte 32,720 in the hidden tail; row 4 would be
    // past the plane.
    g.clear(0);
    sys->font.text("\x7F", 0, 406, 15, 0);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(g.plane[k][406 * 80], 0);
        EXPECT_EQ(g.plane[k][409 * 80], 0xFE);
    }
    sys->font.text(std::string(255, 'W'), 636, 399, 15, 1);  // must not write past the end
    sys->font.text("X", -20000, -20000, 15, 1);
    sys->font.text("X", 30000, 30000, 15, 1);
}

// A string longer than a row wraps onto its own cells: every cell pixel takes the
// background, then every pixel that is a character pixel of any cell the character colour.
TEST_F(FontTest, StringLongerThanARowPaintsCharactersOverTheWrappedBackground) {
    std::string text;
    for (int i = 0; i < 90; ++i) text += static_cast<char>('!' + (i * 7) % 90);
    for (int x : {0, 3}) {
        SCOPED_TRACE(testing::Message() << "x " << x);
        g.clear(0);
        sys->font.text(text, x, 100, 15, 2);
        Picture want;
        const int origin = 100 * 640 + x;  // pixels counted along the plane
        for (int i = 0; i < 90; ++i) {
            for (int r = 0; r < 16; ++r) {
                for (int c = 0; c < 8; ++c) {
                    const int at = origin + 8 * i + 640 * r + c;
                    uint8_t& px = want.px[at];
                    const bool ink = glyph(static_cast<uint8_t>(text[i]))[r] & (0x80 >> c);
                    if (ink) {
                        px = 15;
                    } else if (px != 15) {
                        px = 2;
                    }
                }
            }
        }
        EXPECT_TRUE(same_picture(want, picture_of(g)));
    }
}

TEST(DecimalText, ThreeCharactersOfTheLowByte) {
    struct Case {
        int n;
        const char* want;
    };
    const Case cases[] = {{7, "  7"},  {255, "255"}, {300, " 44"}, {256, "  0"}, {0, "  0"},
                          {10, " 10"}, {99, " 99"},  {100, "100"}, {-1, "255"},  {0x1234, " 52"}};
    for (const auto& c : cases) {
        char buf[5] = {'#', '#', '#', '#', '#'};
        three_digit_decimal(c.n, buf + 1);
        EXPECT_EQ(std::string(buf + 1, 3), c.want) << c.n;
        EXPECT_EQ(buf[0], '#');  // nothing before
        EXPECT_EQ(buf[4], '#');  // no length byte or terminator after
    }
    for (int n = 0; n < 256; ++n) {
        char want[8];
        std::snprintf(want, sizeof want, "%3d", n);
        EXPECT_EQ(std::string(DECIMALTBL + 3 * n, 3), want);
    }
}

}  // namespace
}  // namespace korv::gfxtest
