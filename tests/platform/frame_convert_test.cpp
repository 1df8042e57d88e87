#include "platform/frame_convert.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "platform/sdl/motion_scale.h"

namespace korv {
namespace {

constexpr std::array<uint16_t, 16> kDefaultPalette = {
    0x0000, 0x0007, 0x0070, 0x0077, 0x0700, 0x0707, 0x0770, 0x0777,
    0x0444, 0x000F, 0x00F0, 0x00FF, 0x0F00, 0x0F0F, 0x0FF0, 0x0FFF};

struct Planes {
    std::array<std::vector<uint8_t>, 4> p;
    Planes() {
        for (auto& v : p) v.assign(32768, 0);
    }
    void set(int x, int y, int colour) {
        for (int k = 0; k < 4; ++k) {
            uint8_t& b = p[static_cast<std::size_t>(k)][static_cast<std::size_t>(y * 80 + x / 8)];
            const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
            b = static_cast<uint8_t>((colour >> k) & 1 ? (b | bit) : (b & ~bit));
        }
    }
    // The colour number of a pixel read bit by bit from the planes.
    int colour(int x, int y) const {
        int c = 0;
        for (int k = 0; k < 4; ++k) {
            if (p[static_cast<std::size_t>(k)][static_cast<std::size_t>(y * 80 + x / 8)] &
                (0x80 >> (x % 8)))
                c |= 1 << k;
        }
        return c;
    }
    std::array<const uint8_t*, 4> ptrs() const {
        return {p[0].data(), p[1].data(), p[2].data(), p[3].data()};
    }
};

TEST(FrameConvert, PaletteGunLevelsBecomeEightBitChannelsTimesSeventeen) {
    struct Case {
        uint16_t word;
        uint32_t argb;
    };
    const Case cases[] = {
        {0x0000, 0xFF000000}, {0x0007, 0xFF000077}, {0x0070, 0xFF770000}, {0x0700, 0xFF007700},
        {0x0444, 0xFF444444}, {0x0FFF, 0xFFFFFFFF}, {0x0123, 0xFF221133},  // green 1, red 2, blue 3
        {0xF00F, 0xFF0000FF},  // bits above the green gun mean nothing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(argb_of_palette_word(c.word), c.argb) << std::hex << c.word;
    }
}

TEST(FrameConvert, EachPixelTakesThePaletteColourOfItsFourPlaneBits) {
    Planes planes;
    struct Dot {
        int x, y, colour;
    };
    // Both ends of a byte, both ends of the screen, every plane alone and together.
    const Dot dots[] = {{0, 0, 1},     {7, 0, 2},      {8, 0, 4},   {15, 1, 8},   {16, 1, 10},
                        {319, 200, 5}, {320, 200, 15}, {639, 0, 9}, {0, 399, 12}, {639, 399, 15}};
    for (const Dot& d : dots) planes.set(d.x, d.y, d.colour);

    FrameConverter conv;
    conv.set_palette(kDefaultPalette.data());
    std::vector<uint32_t> out(640 * 400, 0x12345678);
    auto p = planes.ptrs();
    conv.convert(p.data(), out.data(), 640);

    for (const Dot& d : dots) {
        EXPECT_EQ(out[static_cast<std::size_t>(d.y * 640 + d.x)],
                  argb_of_palette_word(kDefaultPalette[static_cast<std::size_t>(d.colour)]))
            << d.x << "," << d.y;
    }
    int others_black = 0;
    for (uint32_t px : out) others_black += px == 0xFF000000u;
    EXPECT_EQ(others_black, 640 * 400 - static_cast<int>(std::size(dots)));
}

TEST(FrameConvert, RandomPlanesMatchThePixelByPixelReadingWithAWiderPitch) {
    Planes planes;
    std::mt19937 rng(98);
    for (auto& v : planes.p)
        for (auto& b : v) b = static_cast<uint8_t>(rng());
    std::array<uint16_t, 16> palette{};
    for (auto& w : palette) w = static_cast<uint16_t>(rng() & 0x0FFF);

    FrameConverter conv;
    conv.set_palette(palette.data());
    const std::size_t pitch = 700;
    const uint32_t guard = 0xDEADBEEF;
    std::vector<uint32_t> out(pitch * 400, guard);
    auto p = planes.ptrs();
    conv.convert(p.data(), out.data(), pitch);

    int wrong = 0;
    int guards_kept = 0;
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 640; ++x) {
            const uint32_t want =
                argb_of_palette_word(palette[static_cast<std::size_t>(planes.colour(x, y))]);
            wrong += out[static_cast<std::size_t>(y) * pitch + static_cast<std::size_t>(x)] != want;
        }
        for (std::size_t x = 640; x < pitch; ++x) guards_kept += out[y * pitch + x] == guard;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(guards_kept, 400 * 60);  // the row padding is not the picture's
}

TEST(FrameConvert, APaletteChangeRecoloursTheSamePlanesAndAMissingPlaneReadsAsZero) {
    Planes planes;
    planes.set(3, 3, 15);
    FrameConverter conv;
    conv.set_palette(kDefaultPalette.data());
    std::vector<uint32_t> out(640 * 400);
    auto p = planes.ptrs();
    conv.convert(p.data(), out.data(), 640);
    EXPECT_EQ(out[3 * 640 + 3], 0xFFFFFFFFu);

    std::array<uint16_t, 16> changed = kDefaultPalette;
    changed[15] = 0x0070;  // white shown as red
    conv.set_palette(changed.data());
    conv.convert(p.data(), out.data(), 640);
    EXPECT_EQ(out[3 * 640 + 3], 0xFF770000u);
    EXPECT_EQ(conv.colour(15), 0xFF770000u);

    p[3] = nullptr;  // colour 15 without its intensity plane is 7
    conv.convert(p.data(), out.data(), 640);
    EXPECT_EQ(out[3 * 640 + 3], argb_of_palette_word(kDefaultPalette[7]));
}

// The crosshair the program hands to the pointer driver (hot spot 8, 8).
std::array<uint8_t, 64> crosshair() {
    std::array<uint8_t, 64> img{};
    for (int row = 0; row < 15; ++row) {
        img[static_cast<std::size_t>(row) * 2] = row == 7 ? 0xFF : 0x01;
        img[static_cast<std::size_t>(row) * 2 + 1] = row == 7 ? 0xFE : 0x00;
    }
    return img;
}

TEST(FramePointer, CrosshairIsWhiteWithABlackEdgeAroundItsHotSpot) {
    const uint32_t bg = 0xFF000077;  // blue
    std::vector<uint32_t> px(640 * 400, bg);
    const auto img = crosshair();
    draw_pointer(px.data(), 640, 100, 50, 8, 8, img.data());
    auto at = [&](int x, int y) { return px[static_cast<std::size_t>(y * 640 + x)]; };
    // Image column 7 / row 7 land one pixel left of / above the hot spot.
    struct Probe {
        int x, y;
        uint32_t want;
    };
    const Probe probes[] = {
        {99, 49, kPointerInk},       // the centre of the cross
        {99, 42, kPointerInk},       // top of the vertical bar (image row 0)
        {99, 56, kPointerInk},       // bottom (image row 14)
        {92, 49, kPointerInk},       // left end of the bar (image column 0)
        {106, 49, kPointerInk},      // right end (image column 14)
        {98, 45, kPointerOutline},   // beside the vertical bar
        {100, 45, kPointerOutline},  // on its other side
        {99, 41, kPointerOutline},   // above its top
        {107, 49, kPointerOutline},  // after the right end
        {99, 58, bg},                // image row 15 is empty, row 16 is beyond
        {95, 45, bg},                // inside the box but next to nothing
        {120, 49, bg},
    };
    for (const Probe& p : probes) EXPECT_EQ(at(p.x, p.y), p.want) << p.x << "," << p.y;
    int changed = 0;
    for (uint32_t v : px) changed += v != bg;
    // 29 ink pixels and the 64 pixels that touch them.
    EXPECT_EQ(changed, 29 + 64);
}

TEST(FramePointer, IsClippedAtEveryEdgeOfThePicture) {
    const auto img = crosshair();
    const std::size_t pitch = 640;
    const std::size_t guard = 64;
    struct Case {
        int x, y;
    };
    const Case cases[] = {{0, 0},     {639, 0},   {0, 399},   {639, 399},
                          {-20, 200}, {700, 200}, {320, -30}, {320, 430}};
    for (const Case& c : cases) {
        // The picture sits between two guard areas that must stay untouched.
        std::vector<uint32_t> buf(guard + pitch * 400 + guard, 0x01010101);
        uint32_t* pic = buf.data() + guard;
        draw_pointer(pic, pitch, c.x, c.y, 8, 8, img.data());
        for (std::size_t i = 0; i < guard; ++i) {
            ASSERT_EQ(buf[i], 0x01010101u) << c.x << "," << c.y;
            ASSERT_EQ(buf[guard + pitch * 400 + i], 0x01010101u) << c.x << "," << c.y;
        }
        if (c.x == 0 && c.y == 0) {
            EXPECT_EQ(pic[0], kPointerOutline);  // next to the cross
        }
    }
    // At the bottom right the cross's centre (hot spot less one) is drawn.
    std::vector<uint32_t> px(pitch * 400, 0);
    draw_pointer(px.data(), pitch, 639, 399, 8, 8, img.data());
    EXPECT_EQ(px[398 * pitch + 638], kPointerInk);
}

TEST(MotionScale, DesktopPixelsBecomeMickeysAtTheWindowScaleKeepingTheRest) {
    struct Step {
        int dx, dy, scale;
        int want_x, want_y;
    };
    // One run: each step's result depends on what the earlier ones left over.
    const Step steps[] = {
        {1, 1, 2, 0, 0},                                        // half a screen pixel: nothing yet
        {1, 0, 2, 1, 0},                                        // the second half
        {0, 1, 2, 0, 1},                                        // y kept its half as well
        {7, -7, 2, 3, -3},                                      // 3.5 each way: the half stays
        {1, -1, 2, 1, -1}, {-3, 0, 3, -1, 0},                   // a new scale starts afresh
        {-2, 9, 3, 0, 3},  {-1, 0, 3, -1, 0}, {5, 5, 1, 5, 5},  // at scale 1 every pixel counts
    };
    MotionScaler m;
    for (const Step& s : steps) {
        const MotionScaler::Mickeys got = m.feed(s.dx, s.dy, s.scale);
        EXPECT_EQ(got.dx, s.want_x) << s.dx << "," << s.dy << " at " << s.scale;
        EXPECT_EQ(got.dy, s.want_y) << s.dx << "," << s.dy << " at " << s.scale;
    }
}

}  // namespace
}  // namespace korv
