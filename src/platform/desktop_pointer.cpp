#include "platform/desktop_pointer.h"

#include <cstdint>

#include "platform/frame_convert.h"

namespace korv {

namespace {

// Rounds toward minus infinity, so that a point left of or above the picture never lands
// on its first pixel.
int64_t floor_div(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

int axis(int units_pos, int units, int drawable, int fit_pos, int fit_len, int screen_px) {
    if (units < 1 || drawable < 1 || fit_len < 1) return units_pos;
    // The middle of the desktop unit, in real pixels: a unit covering two pixels of a HiDPI
    // drawable lies on the first of the two only at its left edge.
    const int64_t twice_px = (2 * static_cast<int64_t>(units_pos) + 1) * drawable / units;
    return static_cast<int>(floor_div((twice_px - 2 * static_cast<int64_t>(fit_pos)) * screen_px,
                                      2 * static_cast<int64_t>(fit_len)));
}

// The inverse on one axis: the middle of screen pixel p in real pixels, then the desktop
// unit that holds it.
int unit_of(int p, int units, int drawable, int fit_pos, int fit_len, int screen_px) {
    if (units < 1 || drawable < 1 || screen_px < 1) return p;
    const int64_t px = fit_pos + (2 * static_cast<int64_t>(p) + 1) * fit_len / (2 * screen_px);
    return static_cast<int>(floor_div(px * units, drawable));
}

}  // namespace

ScreenPoint desktop_point(ScreenPoint p, PixelSize window_units, PixelSize drawable,
                          const PictureFit& fit) {
    return {unit_of(p.x, window_units.w, drawable.w, fit.x, fit.w, kScreenWidth),
            unit_of(p.y, window_units.h, drawable.h, fit.y, fit.h, kScreenHeight)};
}

ScreenPoint picture_point(int x, int y, PixelSize window_units, PixelSize drawable,
                          const PictureFit& fit) {
    return {axis(x, window_units.w, drawable.w, fit.x, fit.w, kScreenWidth),
            axis(y, window_units.h, drawable.h, fit.y, fit.h, kScreenHeight)};
}

}  // namespace korv
