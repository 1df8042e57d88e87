/*
 * Works out picture and window sizes from plain numbers, without keeping state. picture_size_at
 * gives the size at a whole multiple, and the minimum, the fit and the opening size build on it or
 * on the same shape. Integer mode searches upwards for the largest multiple that fits; sharp mode
 * computes the size directly from the tighter side. motion_ratio stands apart and turns sizes into
 * a reduced fraction.
 */
#include "platform/window_fit.h"

#include <algorithm>
#include <numeric>

#include "platform/frame_convert.h"

namespace korv {

namespace {

// The shape the picture is shown in: 640 x 400 with square pixels, 640 x 480 at 4:3.
constexpr int kShapeWidth = kScreenWidth;
int shape_height(Aspect aspect) {
    return aspect == Aspect::square ? kScreenHeight : kScreenHeight * 6 / 5;
}

}  // namespace

int integer_factor_y(int n, Aspect aspect) {
    if (aspect == Aspect::square) return n;
    // n = 2 gives 29 / 10 = 2 and n = 3 gives 41 / 10 = 4. At n = 1 it is 1, so the 4:3 minimum in
    // integer mode is 640 x 400.
    return (12 * n + 5) / 10;  // 1.2 n, rounded to the nearest whole number
}

PixelSize picture_size_at(int n, ScaleMode mode, Aspect aspect) {
    n = std::max(1, n);
    if (mode == ScaleMode::integer)
        return {kScreenWidth * n, kScreenHeight * integer_factor_y(n, aspect)};
    return {kShapeWidth * n, shape_height(aspect) * n};
}

PixelSize minimum_window(ScaleMode mode, Aspect aspect) {
    return picture_size_at(1, mode, aspect);
}

PictureFit fit_picture(int area_w, int area_h, ScaleMode mode, Aspect aspect) {
    area_w = std::max(1, area_w);
    area_h = std::max(1, area_h);
    PictureFit fit;
    if (mode == ScaleMode::integer) {
        int n = 1;
        // Sizes grow with k, so the first that does not fit ends the search. 1x is never tested
        // and stands even when the area is smaller.
        for (int k = 2;; ++k) {
            const PixelSize s = picture_size_at(k, mode, aspect);
            if (s.w > area_w || s.h > area_h) break;
            n = k;
        }
        fit.factor_x = n;
        fit.factor_y = integer_factor_y(n, aspect);
        fit.w = kScreenWidth * fit.factor_x;
        fit.h = kScreenHeight * fit.factor_y;
    } else {
        // The largest rectangle of the shape that fits: limited by the width or the height.
        const int64_t sh = shape_height(aspect);
        // Cross-multiplied in 64 bits to avoid rounding and overflow. For 1920 x 1080 with square
        // pixels, 768000 > 691200, so the height limits: 1728 x 1080.
        if (static_cast<int64_t>(area_w) * sh <= static_cast<int64_t>(area_h) * kShapeWidth) {
            fit.w = area_w;
            fit.h = static_cast<int>(static_cast<int64_t>(area_w) * sh / kShapeWidth);
        } else {
            fit.h = area_h;
            fit.w = static_cast<int>(static_cast<int64_t>(area_h) * kShapeWidth / sh);
        }
        fit.w = std::max(1, fit.w);
        fit.h = std::max(1, fit.h);
        fit.factor_x = std::max(1, fit.w / kScreenWidth);
        fit.factor_y = std::max(1, fit.h / kScreenHeight);
    }
    // An odd pixel left over goes to the right or the bottom.
    fit.x = (area_w - fit.w) / 2;
    fit.y = (area_h - fit.h) / 2;
    return fit;
}

int opening_multiple(PixelSize usable, PixelSize frame, ScaleMode mode, Aspect aspect) {
    const int room_w = usable.w - std::max(0, frame.w);
    const int room_h = usable.h - std::max(0, frame.h);
    int n = 1;
    for (int k = 2;; ++k) {
        const PixelSize s = picture_size_at(k, mode, aspect);
        if (s.w > room_w || s.h > room_h) break;
        n = k;
    }
    return n;
}

PixelSize opening_size(PixelSize usable, PixelSize frame, ScaleMode mode, Aspect aspect) {
    if (mode == ScaleMode::integer)
        return picture_size_at(opening_multiple(usable, frame, mode, aspect), mode, aspect);
    const PixelSize min_px = minimum_window(mode, aspect);
    const int room_w = usable.w - std::max(0, frame.w);
    const int room_h = usable.h - std::max(0, frame.h);
    if (room_w <= min_px.w || room_h <= min_px.h) return min_px;
    const PictureFit fit = fit_picture(room_w, room_h, mode, aspect);
    return {std::max(min_px.w, fit.w), std::max(min_px.h, fit.h)};
}

PixelSize restored_window_size(PixelSize before, PixelSize usable, PixelSize frame, ScaleMode mode,
                               Aspect aspect) {
    const PixelSize min_px = minimum_window(mode, aspect);
    // After a switch to 4:3 in sharp mode, an old 640 x 400 is below 640 x 480 and is not
    // restored.
    if (before.w >= min_px.w && before.h >= min_px.h) return before;
    return opening_size(usable, frame, mode, aspect);
}

MotionRatio motion_ratio(int screen_px, int picture_px, int window_units, int drawable_px) {
    if (screen_px < 1 || picture_px < 1 || window_units < 1 || drawable_px < 1) return {};
    // With 640 screen pixels over 1280 real ones and window and drawable both 1280, this is 819200
    // / 1638400, reduced to 1 / 2.
    MotionRatio r{static_cast<int64_t>(screen_px) * drawable_px,
                  static_cast<int64_t>(picture_px) * window_units};
    const int64_t g = std::gcd(r.num, r.den);
    r.num /= g;
    r.den /= g;
    return r;
}

}  // namespace korv
