// Where the picture lands on common screens and odd window sizes, in each scale mode and
// aspect; how large the window opens; how desktop motion follows the picture's size.
#include "platform/window_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/desktop_pointer.h"
#include "platform/sdl/motion_scale.h"

namespace korv {
namespace {

constexpr ScaleMode kSharp = ScaleMode::sharp;
constexpr ScaleMode kInteger = ScaleMode::integer;
constexpr Aspect kSquare = Aspect::square;
constexpr Aspect k43 = Aspect::four_by_three;

TEST(WindowFit, ThePictureFillsTheLargestRectangleItsModeAndShapeAllow) {
    struct Case {
        int area_w, area_h;
        ScaleMode mode;
        Aspect aspect;
        PictureFit want;  // x, y, w, h, factor_x, factor_y
    };
    const Case cases[] = {
        // Sharp, square pixels: the largest 16:10 rectangle, whole multiples inside it.
        {640, 400, kSharp, kSquare, {0, 0, 640, 400, 1, 1}},
        {1280, 800, kSharp, kSquare, {0, 0, 1280, 800, 2, 2}},
        // 768 high: 1228.8 wide, the whole height used, 1x blocks blended up.
        {1366, 768, kSharp, kSquare, {69, 0, 1228, 768, 1, 1}},
        {1920, 1080, kSharp, kSquare, {96, 0, 1728, 1080, 2, 2}},
        {2560, 1440, kSharp, kSquare, {128, 0, 2304, 1440, 3, 3}},
        {3840, 2160, kSharp, kSquare, {192, 0, 3456, 2160, 5, 5}},
        {1280, 1024, kSharp, kSquare, {0, 112, 1280, 800, 2, 2}},  // 5:4: limited by width
        {1000, 700, kSharp, kSquare, {0, 37, 1000, 625, 1, 1}},
        {641, 401, kSharp, kSquare, {0, 0, 641, 400, 1, 1}},
        {1279, 799, kSharp, kSquare, {0, 0, 1278, 799, 1, 1}},  // a pixel short of 2x
        // Integer, square pixels: whole multiples only, centred in black.
        {640, 400, kInteger, kSquare, {0, 0, 640, 400, 1, 1}},
        {1280, 800, kInteger, kSquare, {0, 0, 1280, 800, 2, 2}},
        {1366, 768, kInteger, kSquare, {363, 184, 640, 400, 1, 1}},
        {1920, 1080, kInteger, kSquare, {320, 140, 1280, 800, 2, 2}},
        {2560, 1440, kInteger, kSquare, {320, 120, 1920, 1200, 3, 3}},
        {3840, 2160, kInteger, kSquare, {320, 80, 3200, 2000, 5, 5}},
        {1280, 1024, kInteger, kSquare, {0, 112, 1280, 800, 2, 2}},
        {1000, 700, kInteger, kSquare, {180, 150, 640, 400, 1, 1}},
        {600, 380, kInteger, kSquare, {-20, -10, 640, 400, 1, 1}},  // below 1x: cropped
        // Sharp at 4:3: the largest 640 x 480 shaped rectangle.
        {640, 400, kSharp, k43, {53, 0, 533, 400, 1, 1}},
        {640, 480, kSharp, k43, {0, 0, 640, 480, 1, 1}},
        {1366, 768, kSharp, k43, {171, 0, 1024, 768, 1, 1}},
        {1920, 1080, kSharp, k43, {240, 0, 1440, 1080, 2, 2}},
        {2560, 1440, kSharp, k43, {320, 0, 1920, 1440, 3, 3}},
        {3840, 2160, kSharp, k43, {480, 0, 2880, 2160, 4, 5}},
        {1280, 1024, kSharp, k43, {0, 32, 1280, 960, 2, 2}},
        {1000, 700, kSharp, k43, {33, 0, 933, 700, 1, 1}},
        // Integer at 4:3: n columns and round(1.2 n) rows per pixel (1, 2, 4, 5, 6 ...).
        {640, 400, kInteger, k43, {0, 0, 640, 400, 1, 1}},
        {1366, 768, kInteger, k43, {363, 184, 640, 400, 1, 1}},
        {1920, 1080, kInteger, k43, {320, 140, 1280, 800, 2, 2}},
        {2560, 1440, kInteger, k43, {640, 320, 1280, 800, 2, 2}},  // 3x would be 1600 high
        {2560, 1600, kInteger, k43, {320, 0, 1920, 1600, 3, 4}},
        {3840, 2160, kInteger, k43, {640, 80, 2560, 2000, 4, 5}},
        {1280, 1024, kInteger, k43, {0, 112, 1280, 800, 2, 2}},
    };
    for (const Case& c : cases) {
        const PictureFit got = fit_picture(c.area_w, c.area_h, c.mode, c.aspect);
        EXPECT_EQ(got, c.want) << c.area_w << "x" << c.area_h << " "
                               << (c.mode == kSharp ? "sharp" : "integer") << " "
                               << (c.aspect == kSquare ? "square" : "4:3") << ": got " << got.x
                               << "," << got.y << " " << got.w << "x" << got.h << " factor "
                               << got.factor_x << "x" << got.factor_y;
    }
}

TEST(WindowFit, InEveryCaseThePictureIsCentredAndKeepsItsShape) {
    for (int w = 640; w <= 3840; w += 97) {
        for (int h = 400; h <= 2160; h += 61) {
            for (ScaleMode mode : {kSharp, kInteger}) {
                for (Aspect aspect : {kSquare, k43}) {
                    const PictureFit f = fit_picture(w, h, mode, aspect);
                    SCOPED_TRACE(testing::Message() << w << "x" << h);
                    EXPECT_LE(f.w, w);
                    EXPECT_LE(f.h, h);
                    EXPECT_LE(std::abs((w - f.w) - 2 * f.x), 1);
                    EXPECT_LE(std::abs((h - f.h) - 2 * f.y), 1);
                    // The whole-multiple image is never larger than the picture.
                    EXPECT_LE(640 * f.factor_x, std::max(640, f.w));
                    EXPECT_LE(400 * f.factor_y, std::max(400, f.h));
                    if (mode == kInteger) {
                        EXPECT_EQ(f.w, 640 * f.factor_x);
                        EXPECT_EQ(f.h, 400 * f.factor_y);
                    } else {
                        // Sharp fills one side completely and keeps the shape within a pixel.
                        EXPECT_TRUE(f.w == w || f.h == h);
                        const int shape_h = aspect == kSquare ? 400 : 480;
                        EXPECT_LE(std::abs(f.w * shape_h - f.h * 640), 640);
                    }
                }
            }
        }
    }
}

TEST(WindowFit, TheWindowOpensAtTheLargestSizeThatFitsWithItsFrame) {
    struct Case {
        PixelSize usable, frame;
        ScaleMode mode;
        Aspect aspect;
        int want_n;
        PixelSize want_size;    // the picture at whole multiple n
        PixelSize want_window;  // the opening size: sharp fills the room in its shape
    };
    const Case cases[] = {
        {{1366, 768}, {0, 0}, kSharp, kSquare, 1, {640, 400}, {1228, 768}},
        {{1280, 800}, {0, 0}, kSharp, kSquare, 2, {1280, 800}, {1280, 800}},  // exactly fits
        {{1280, 800}, {2, 24}, kSharp, kSquare, 1, {640, 400}, {1241, 776}},  // with a title bar
        {{1600, 1200}, {0, 0}, kSharp, kSquare, 2, {1280, 800}, {1600, 1000}},
        {{1920, 1040}, {0, 30}, kSharp, kSquare, 2, {1280, 800}, {1616, 1010}},
        {{2560, 1400}, {2, 30}, kSharp, kSquare, 3, {1920, 1200}, {2192, 1370}},
        {{3840, 2120}, {0, 30}, kSharp, kSquare, 5, {3200, 2000}, {3344, 2090}},
        {{3840, 2160}, {0, 0}, kInteger, kSquare, 5, {3200, 2000}, {3200, 2000}},
        {{640, 400}, {0, 0}, kSharp, kSquare, 1, {640, 400}, {640, 400}},
        {{600, 300}, {0, 30}, kSharp, kSquare, 1, {640, 400}, {640, 400}},  // at least 1x
        {{600, 300}, {0, 30}, kSharp, k43, 1, {640, 480}, {640, 480}},
        {{1920, 1040}, {0, 30}, kSharp, k43, 2, {1280, 960}, {1346, 1010}},
        {{1366, 768}, {0, 30}, kSharp, k43, 1, {640, 480}, {984, 738}},
        {{3840, 2160}, {0, 0}, kInteger, k43, 4, {2560, 2000}, {2560, 2000}},
        {{2560, 1600}, {0, 0}, kInteger, kSquare, 4, {2560, 1600}, {2560, 1600}},
        // 1366 x 768 under a panel of 24 pixels, with a title bar of 24: 1366 x 720 of room.
        {{1366, 744}, {0, 24}, kSharp, kSquare, 1, {640, 400}, {1152, 720}},
        {{1366, 744}, {0, 24}, kInteger, kSquare, 1, {640, 400}, {640, 400}},
        {{1366, 744}, {0, 24}, kSharp, k43, 1, {640, 480}, {960, 720}},
        {{1366, 744}, {0, 24}, kInteger, k43, 1, {640, 400}, {640, 400}},
        // Before the window manager has told its frame, the whole usable area is room.
        {{1366, 744}, {0, 0}, kSharp, kSquare, 1, {640, 400}, {1190, 744}},
    };
    for (const Case& c : cases) {
        const int n = opening_multiple(c.usable, c.frame, c.mode, c.aspect);
        SCOPED_TRACE(testing::Message()
                     << c.usable.w << "x" << c.usable.h << " frame " << c.frame.w << "x"
                     << c.frame.h << " " << (c.mode == kSharp ? "sharp" : "integer") << " "
                     << (c.aspect == kSquare ? "square" : "4:3"));
        EXPECT_EQ(n, c.want_n);
        EXPECT_EQ(picture_size_at(n, c.mode, c.aspect), c.want_size);
        const PixelSize got = opening_size(c.usable, c.frame, c.mode, c.aspect);
        EXPECT_EQ(got, c.want_window) << "got " << got.w << "x" << got.h;
    }
}

// Full screen, Ctrl+F12 (or Ctrl+F11), full screen off: the window comes back at its size
// from before when that still shows the picture at 1x, else at the opening size.
TEST(WindowFit, LeavingFullScreenAfterAShapeChangeShowsAtLeastOnce) {
    const PixelSize usable{1366, 744};
    const PixelSize frame{0, 24};
    struct Case {
        PixelSize before;
        ScaleMode mode;
        Aspect aspect;  // the shape chosen while in full screen
        PixelSize want;
    };
    const Case cases[] = {
        // Opened at 640 x 400 (a size kept from before), then 4:3: the old size would
        // squeeze the 640 x 480 picture to 533 x 400.
        {{640, 400}, kSharp, k43, {960, 720}},
        {{1152, 720}, kSharp, k43, {1152, 720}},    // shows 960 x 720: kept
        {{640, 400}, kInteger, k43, {640, 400}},    // whole multiples at 4:3 need only 640 x 400
        {{960, 720}, kSharp, kSquare, {960, 720}},  // and back to square pixels: kept
        {{640, 479}, kSharp, k43, {960, 720}},
        {{639, 480}, kSharp, k43, {960, 720}},
        {{640, 480}, kSharp, k43, {640, 480}},
        {{600, 380}, kSharp, kSquare, {1152, 720}},
    };
    for (const Case& c : cases) {
        const PixelSize got = restored_window_size(c.before, usable, frame, c.mode, c.aspect);
        EXPECT_EQ(got, c.want) << c.before.w << "x" << c.before.h << ": got " << got.w << "x"
                               << got.h;
    }
    // Whatever the size before, the restored window shows the picture at 1x or more.
    for (int w = 400; w <= 1400; w += 37) {
        for (int h = 300; h <= 800; h += 29) {
            for (ScaleMode mode : {kSharp, kInteger}) {
                for (Aspect aspect : {kSquare, k43}) {
                    const PixelSize r = restored_window_size({w, h}, usable, frame, mode, aspect);
                    const PictureFit f = fit_picture(r.w, r.h, mode, aspect);
                    const PixelSize one = picture_size_at(1, mode, aspect);
                    SCOPED_TRACE(testing::Message() << w << "x" << h);
                    EXPECT_GE(f.w, one.w);
                    EXPECT_GE(f.h, one.h);
                }
            }
        }
    }
}

TEST(WindowFit, TheSmallestWindowIsThePictureAtOnce) {
    EXPECT_EQ(minimum_window(kSharp, kSquare), (PixelSize{640, 400}));
    EXPECT_EQ(minimum_window(kInteger, kSquare), (PixelSize{640, 400}));
    EXPECT_EQ(minimum_window(kSharp, k43), (PixelSize{640, 480}));
    EXPECT_EQ(minimum_window(kInteger, k43), (PixelSize{640, 400}));
    const int rows[] = {1, 2, 4, 5, 6, 7, 8, 10};  // round(1.2 n) for n = 1 to 8
    for (int n = 1; n <= 8; ++n) EXPECT_EQ(integer_factor_y(n, k43), rows[n - 1]) << n;
}

TEST(MotionScale, DesktopMotionFollowsThePicturesSizeOnEachAxis) {
    struct Case {
        const char* what;
        MotionRatio rx, ry;
        int desktop_x, desktop_y;  // moved one unit at a time
        int want_x, want_y;
    };
    const Case cases[] = {
        // 2x window: two desktop pixels are one screen pixel.
        {"2x", motion_ratio(640, 1280, 1280, 1280), motion_ratio(400, 800, 800, 800), 100, -61, 50,
         -30},
        // Sharp full screen on 1366 x 768: 1228 pixels across, 768 down are the screen.
        {"sharp 1366x768", motion_ratio(640, 1228, 1366, 1366), motion_ratio(400, 768, 768, 768),
         1228, 768, 640, 400},
        // A HiDPI desktop at 2x: 640 units of window are 1280 real pixels of picture, so one
        // unit is still one screen pixel.
        {"HiDPI 2x", motion_ratio(640, 1280, 640, 1280), motion_ratio(400, 800, 400, 800), 37, -12,
         37, -12},
        // 4:3 at 1440 x 1080: 2.25 desktop pixels per screen pixel across, 2.7 down.
        {"4:3 1440x1080", motion_ratio(640, 1440, 1920, 1920), motion_ratio(400, 1080, 1080, 1080),
         1440, -1080, 640, -400},
    };
    for (const Case& c : cases) {
        MotionScaler m;
        int x = 0, y = 0;
        const int steps = std::max(std::abs(c.desktop_x), std::abs(c.desktop_y));
        for (int i = 0; i < steps; ++i) {
            const int dx = i < std::abs(c.desktop_x) ? (c.desktop_x > 0 ? 1 : -1) : 0;
            const int dy = i < std::abs(c.desktop_y) ? (c.desktop_y > 0 ? 1 : -1) : 0;
            const MotionScaler::Mickeys got = m.feed(dx, dy, c.rx, c.ry);
            x += got.dx;
            y += got.dy;
        }
        EXPECT_EQ(x, c.want_x) << c.what;
        EXPECT_EQ(y, c.want_y) << c.what;
    }
    EXPECT_EQ(motion_ratio(640, 1228, 1366, 1366), (MotionRatio{160, 307}));
}

// With the mouse free the editor's pointer is the screen pixel under the desktop's: each
// corner of the picture and its middle, in a window with black bars, in sharp full screen,
// in 4:3 and on a HiDPI desktop; beside the picture the pixel lies outside the screen (the
// driver holds it to the limits the screen sets).
TEST(DesktopPointer, ThePointerIsThePixelUnderTheDesktopsPointer) {
    struct Case {
        const char* what;
        PixelSize units, drawable;
        int x, y;
        ScreenPoint want;
    };
    const PixelSize w1000{1000, 600};
    const PixelSize full{1366, 768};
    const PixelSize hidpi_units{640, 400}, hidpi_px{1280, 800};
    const PixelSize w43{1920, 1080};
    const Case cases[] = {
        {"1000x600 first pixel", w1000, w1000, 20, 0, {0, 0}},
        {"1000x600 last pixel", w1000, w1000, 979, 599, {639, 399}},
        {"1000x600 middle", w1000, w1000, 500, 300, {320, 200}},
        {"1000x600 left of the picture", w1000, w1000, 19, 300, {-1, 200}},
        {"1000x600 right of the picture", w1000, w1000, 999, 300, {653, 200}},
        {"sharp full screen 1366x768", full, full, 69 + 614, 384, {320, 200}},
        {"sharp full screen, right edge", full, full, 1296, 767, {639, 399}},
        {"HiDPI 2x: a unit is a screen pixel", hidpi_units, hidpi_px, 37, 399, {37, 399}},
        {"4:3 1920x1080", w43, w43, 240 + 720, 540, {320, 200}},
    };
    for (const Case& c : cases) {
        const PictureFit fit =
            fit_picture(c.drawable.w, c.drawable.h, kSharp, c.units == w43 ? k43 : kSquare);
        EXPECT_EQ(picture_point(c.x, c.y, c.units, c.drawable, fit), c.want) << c.what;
    }
}

// Where the program puts its pointer the desktop's goes, and from there it gives back the
// same pixel: every pixel of both axes, at sizes from 1x to a HiDPI full screen.
TEST(DesktopPointer, ThePointPutForAPixelGivesThatPixelBack) {
    struct Case {
        PixelSize units, drawable;
        Aspect aspect;
    };
    const Case cases[] = {
        {{640, 400}, {640, 400}, kSquare},    {{1000, 600}, {1000, 600}, kSquare},
        {{1366, 768}, {1366, 768}, kSquare},  {{1920, 1080}, {1920, 1080}, k43},
        {{1280, 800}, {2560, 1600}, kSquare}, {{3840, 2160}, {3840, 2160}, kSquare},
    };
    for (const Case& c : cases) {
        const PictureFit fit = fit_picture(c.drawable.w, c.drawable.h, kSharp, c.aspect);
        int wrong = 0;
        for (int i = 0; i < 640; ++i) {
            const ScreenPoint p{i, i * 400 / 640};
            if (!(picture_point(desktop_point(p, c.units, c.drawable, fit).x,
                                desktop_point(p, c.units, c.drawable, fit).y, c.units, c.drawable,
                                fit) == p))
                ++wrong;
        }
        EXPECT_EQ(wrong, 0) << c.units.w << "x" << c.units.h;
    }
}

}  // namespace
}  // namespace korv
