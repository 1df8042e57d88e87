// Sharp scaling in one pass against the two stages it replaces (the picture enlarged by
// whole multiples, then filtered linearly to the final size), pixel for pixel, at the
// sizes full screens and windows give the picture.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/frame_convert.h"
#include "platform/window_fit.h"

namespace korv {
namespace {

// A picture with single pixels, lines and areas of the palette's colours: every kind of
// edge the screens have.
std::vector<uint32_t> test_picture(unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<uint32_t> colours;
    for (uint16_t w = 0; w < 16; ++w) colours.push_back(argb_of_palette_word(w * 0x111 + w));
    std::vector<uint32_t> pic(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            const bool noisy = y < 100;  // a band of single pixels, areas below it
            const unsigned pick = noisy ? rng() : static_cast<unsigned>((x / 37) ^ (y / 23));
            pic[static_cast<std::size_t>(y) * kScreenWidth + x] = colours[pick % 16];
        }
    }
    return pic;
}

TEST(SharpScaler, GivesThePictureOfTheTwoStagesPixelForPixel) {
    // Full screens of common sizes and some windows, in both shapes.
    const PixelSize areas[] = {{1366, 768},  {1920, 1080}, {1920, 1200}, {2560, 1440},
                               {1280, 1024}, {1600, 1200}, {3840, 2160}, {700, 433},
                               {1000, 1000}, {641, 401},   {1279, 799}};
    const std::vector<uint32_t> pic = test_picture(24);
    for (const Aspect aspect : {Aspect::square, Aspect::four_by_three}) {
        for (const PixelSize area : areas) {
            const PictureFit fit = fit_picture(area.w, area.h, ScaleMode::sharp, aspect);
            SCOPED_TRACE(testing::Message()
                         << area.w << "x" << area.h << " -> " << fit.w << "x" << fit.h << " from "
                         << fit.factor_x << "x" << fit.factor_y);
            SharpScaler scaler;
            ASSERT_TRUE(scaler.set_size(fit.w, fit.h, fit.factor_x, fit.factor_y));
            const std::size_t pitch = static_cast<std::size_t>(fit.w) + 3;  // a wider row
            std::vector<uint32_t> one(pitch * static_cast<std::size_t>(fit.h), 0x12345678);
            std::vector<uint32_t> two(one);
            scaler.scale(pic.data(), kScreenWidth, one.data(), pitch);
            scale_sharp_two_stage(pic.data(), kScreenWidth, fit.w, fit.h, fit.factor_x,
                                  fit.factor_y, two.data(), pitch);
            std::size_t differing = 0;
            for (std::size_t i = 0; i < one.size(); ++i) differing += one[i] != two[i];
            EXPECT_EQ(differing, 0u);
        }
    }
}

TEST(SharpScaler, KeepsBlocksSharpAndBlendsOnlyAtTheirEdges) {
    // 640 -> 1728 across from blocks of 2 (the 1,920 x 1,080 full screen): a pixel of
    // the picture covers 2.7 destination pixels; only those where its edge lies inside
    // mix two colours, and those mix exactly the two neighbours.
    const std::vector<SharpScaler::Tap> taps = SharpScaler::taps(kScreenWidth, 2, 1728);
    ASSERT_EQ(taps.size(), 1728u);
    int blended = 0;
    for (std::size_t i = 0; i < taps.size(); ++i) {
        const SharpScaler::Tap& t = taps[i];
        const double centre = (static_cast<double>(i) + 0.5) * 640.0 / 1728.0;
        if (t.weight_b == 0) {
            EXPECT_EQ(t.a, t.b);
            EXPECT_NEAR(t.a + 0.5, centre, 1.0) << i;
        } else {
            ++blended;
            EXPECT_EQ(t.b, t.a + 1) << i;
            // The edge between a and b lies within a pixel of the centre.
            EXPECT_NEAR(static_cast<double>(t.b), centre, 1.0) << i;
        }
    }
    EXPECT_GT(blended, 0);
    EXPECT_LT(blended, 1728 - 640);  // most pixels are copied
    // The picture's first and last pixels reach the picture's edges unblended.
    EXPECT_EQ(taps.front().a, 0);
    EXPECT_EQ(taps.front().weight_b, 0);
    EXPECT_EQ(taps.back().a, kScreenWidth - 1);
    EXPECT_EQ(taps.back().weight_b, 0);
}

TEST(SharpScaler, ChangedRowsAloneGiveThePictureOfAWholeScale) {
    // A band of rows changes (a list paged, the pointer moved): scaling only those rows
    // over the last picture gives what scaling the whole new picture gives, and writes
    // only the destination rows that take from them.
    const std::vector<uint32_t> before = test_picture(1);
    const std::vector<uint32_t> other = test_picture(2);
    const struct {
        int first, last;
    } bands[] = {{0, 0}, {57, 57}, {100, 180}, {399, 399}, {0, 399}, {250, 251}};
    const PictureFit fit = fit_picture(1920, 1080, ScaleMode::sharp, Aspect::square);
    for (const auto& band : bands) {
        SCOPED_TRACE(testing::Message() << "rows " << band.first << " to " << band.last);
        std::vector<uint32_t> after = before;
        for (int y = band.first; y <= band.last; ++y)
            for (int x = 0; x < kScreenWidth; ++x)
                after[static_cast<std::size_t>(y) * kScreenWidth + x] =
                    other[static_cast<std::size_t>(y) * kScreenWidth + x];
        SharpScaler scaler;
        ASSERT_TRUE(scaler.set_size(fit.w, fit.h, fit.factor_x, fit.factor_y));
        const std::size_t n = static_cast<std::size_t>(fit.w) * static_cast<std::size_t>(fit.h);
        std::vector<uint32_t> partial(n), whole(n), old(n);
        scaler.scale(before.data(), kScreenWidth, partial.data(), fit.w);
        old = partial;
        int first = -1, last = -1;
        scaler.scale_rows(after.data(), kScreenWidth, partial.data(), fit.w, band.first, band.last,
                          first, last);
        SharpScaler fresh;
        ASSERT_TRUE(fresh.set_size(fit.w, fit.h, fit.factor_x, fit.factor_y));
        fresh.scale(after.data(), kScreenWidth, whole.data(), fit.w);
        EXPECT_TRUE(partial == whole);
        // Every destination row that differs lies in the range reported.
        for (int y = 0; y < fit.h; ++y) {
            const auto row = [&](const std::vector<uint32_t>& v) {
                return std::vector<uint32_t>(v.begin() + y * fit.w, v.begin() + (y + 1) * fit.w);
            };
            if (row(old) != row(whole)) {
                EXPECT_GE(y, first);
                EXPECT_LE(y, last);
            }
        }
        // And the range is no larger than the band's rows scaled (plus a blended row).
        EXPECT_LE(last - first + 1, (band.last - band.first + 1) * fit.h / kScreenHeight + 3);
    }
}

TEST(SharpScaler, AChangedRectangleAloneGivesThePictureOfAWholeScale) {
    // A rectangle changes (a page of names in a list's column, a bar, the pointer): scaling
    // only it over the last picture gives what scaling the whole new picture gives, and
    // writes nothing outside the destination rectangle it reports.
    const std::vector<uint32_t> before = test_picture(3);
    const std::vector<uint32_t> other = test_picture(4);
    const struct {
        int first, last, left, right;
    } rects[] = {{64, 374, 16, 101}, {0, 0, 0, 0},       {399, 399, 639, 639}, {10, 20, 0, 639},
                 {0, 399, 320, 320}, {57, 58, 631, 639}, {100, 180, 1, 2},     {0, 399, 0, 639}};
    for (const Aspect aspect : {Aspect::square, Aspect::four_by_three}) {
        const PictureFit fit = fit_picture(1920, 1080, ScaleMode::sharp, aspect);
        const std::size_t pitch = static_cast<std::size_t>(fit.w) + 5;
        const std::size_t n = pitch * static_cast<std::size_t>(fit.h);
        for (const auto& r : rects) {
            SCOPED_TRACE(testing::Message()
                         << fit.w << "x" << fit.h << ", rows " << r.first << " to " << r.last
                         << ", columns " << r.left << " to " << r.right);
            std::vector<uint32_t> after = before;
            for (int y = r.first; y <= r.last; ++y)
                for (int x = r.left; x <= r.right; ++x)
                    after[static_cast<std::size_t>(y) * kScreenWidth + x] =
                        other[static_cast<std::size_t>(y) * kScreenWidth + x];
            SharpScaler scaler;
            ASSERT_TRUE(scaler.set_size(fit.w, fit.h, fit.factor_x, fit.factor_y));
            std::vector<uint32_t> partial(n, 0x01020304), whole(n, 0x01020304);
            scaler.scale(before.data(), kScreenWidth, partial.data(), pitch);
            // What lies outside the reported rectangle must be left as it was: marked here.
            std::vector<uint32_t> marked = partial;
            for (uint32_t& v : marked) v ^= 0x00FFFFFFu;
            const SharpScaler::Area area = scaler.scale_area(
                after.data(), kScreenWidth, marked.data(), pitch, r.first, r.last, r.left, r.right);
            ASSERT_FALSE(area.empty());
            SharpScaler fresh;
            ASSERT_TRUE(fresh.set_size(fit.w, fit.h, fit.factor_x, fit.factor_y));
            fresh.scale(after.data(), kScreenWidth, whole.data(), pitch);
            std::size_t wrong = 0, written_outside = 0;
            for (int y = 0; y < fit.h; ++y) {
                for (int x = 0; x < fit.w; ++x) {
                    const std::size_t i =
                        static_cast<std::size_t>(y) * pitch + static_cast<std::size_t>(x);
                    const bool inside =
                        y >= area.top && y <= area.bottom && x >= area.left && x <= area.right;
                    if (inside) {
                        wrong += marked[i] != whole[i];
                    } else {
                        written_outside += marked[i] != (partial[i] ^ 0x00FFFFFFu);
                        wrong += partial[i] != whole[i];  // outside, the old picture holds
                    }
                }
            }
            EXPECT_EQ(wrong, 0u);
            EXPECT_EQ(written_outside, 0u);
            // The rectangle is no larger than the source's, scaled, and a blended pixel
            // on each side.
            EXPECT_LE(area.right - area.left + 1,
                      (r.right - r.left + 1) * fit.w / kScreenWidth + 3);
            EXPECT_LE(area.bottom - area.top + 1,
                      (r.last - r.first + 1) * fit.h / kScreenHeight + 3);
        }
    }
}

TEST(SharpScaler, AWholeMultipleIsTheEnlargedPictureItself) {
    const std::vector<uint32_t> pic = test_picture(7);
    SharpScaler scaler;
    ASSERT_TRUE(scaler.set_size(1280, 800, 2, 2));
    std::vector<uint32_t> out(1280u * 800u);
    scaler.scale(pic.data(), kScreenWidth, out.data(), 1280);
    for (int y = 0; y < 800; y += 7)
        for (int x = 0; x < 1280; x += 3)
            ASSERT_EQ(out[static_cast<std::size_t>(y) * 1280 + x],
                      pic[static_cast<std::size_t>(y / 2) * kScreenWidth + x / 2])
                << x << "," << y;
}

TEST(SharpScaler, RefusesSizesItCannotMake) {
    SharpScaler scaler;
    for (const auto& [w, h, fx, fy] :
         {std::array<int, 4>{0, 400, 1, 1}, {640, 0, 1, 1}, {640, 400, 0, 1}, {20000, 400, 1, 1}}) {
        EXPECT_FALSE(scaler.set_size(w, h, fx, fy)) << w << "x" << h;
        EXPECT_EQ(scaler.width(), 0);
    }
}

}  // namespace
}  // namespace korv
