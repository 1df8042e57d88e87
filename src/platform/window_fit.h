// Where the 640 x 400 picture goes in a window or on a full screen, how large the window
// opens, and how desktop motion becomes screen pixels at that size. Plain arithmetic, no
// window system: the SDL backend applies what comes out of here.
#pragma once

#include <cstdint>

namespace korv {

// How the picture is enlarged.
enum class ScaleMode {
    // The largest whole multiple that fits, then that image scaled with linear filtering to
    // the largest size of the picture's shape that fits: pixels stay crisp and the whole
    // height (or width) is used.
    sharp,
    // Whole multiples only; the rest of the area stays black.
    integer,
};

// The shape of the picture.
enum class Aspect {
    square,         // square pixels: 640 x 400 shows as 16:10
    four_by_three,  // 4:3, as the monitors of the time showed the 400 lines
};

struct PixelSize {
    int w = 0;
    int h = 0;
    bool operator==(const PixelSize&) const = default;
};

// The picture's place in an area (window or screen), in real pixels.
struct PictureFit {
    int x = 0;  // may be negative in integer mode when the area is below the 1x size
    int y = 0;
    int w = 0;
    int h = 0;
    // Each screen pixel first becomes factor_x by factor_y pixels (nearest neighbour). In
    // integer mode that is the picture (w = 640 factor_x, h = 400 factor_y); in sharp mode
    // that image is then scaled with linear filtering to w x h.
    int factor_x = 1;
    int factor_y = 1;
    bool operator==(const PictureFit&) const = default;
};

// Size of the picture at whole multiple n (n >= 1): 640 n wide. Square pixels: 400 n
// high. 4:3 in sharp mode: 480 n high. 4:3 in integer mode: each row is repeated the whole
// number of times nearest to 1.2 n, so every pixel stays the same size.
PixelSize picture_size_at(int n, ScaleMode mode, Aspect aspect);

// The vertical whole multiple that goes with horizontal multiple n in integer mode.
int integer_factor_y(int n, Aspect aspect);

// Where the picture goes in an area of area_w x area_h real pixels.
PictureFit fit_picture(int area_w, int area_h, ScaleMode mode, Aspect aspect);

// The smallest window: the picture at 1x.
PixelSize minimum_window(ScaleMode mode, Aspect aspect);

// The largest whole multiple n (at least 1) at which the window (picture_size_at(n) plus
// the window manager's frame around it) fits the usable desktop area.
int opening_multiple(PixelSize usable, PixelSize frame, ScaleMode mode, Aspect aspect);

// The size the window opens at, with the frame fitting the usable area beside it. Sharp:
// the largest size of the picture's shape (16:10, or 4:3) that fits, since sharp scaling
// fills any such size; whole multiples only: the largest whole multiple. Never below the
// picture at 1x.
PixelSize opening_size(PixelSize usable, PixelSize frame, ScaleMode mode, Aspect aspect);

// The window's size when it leaves full screen (or is maximised no more): the size it had
// before, as long as that shows the picture at 1x or more in the current mode and shape;
// otherwise (the shape was switched meanwhile, and the old size is below the new
// minimum) the opening size for the mode and shape.
PixelSize restored_window_size(PixelSize before, PixelSize usable, PixelSize frame, ScaleMode mode,
                               Aspect aspect);

// Desktop motion to screen pixels on one axis: a motion of d desktop units is d * num / den
// screen pixels. A window of window_units whose drawable has drawable_px real pixels, with
// the picture picture_px real pixels across screen_px screen pixels, gives
// num / den = screen_px * drawable_px / (picture_px * window_units), reduced.
struct MotionRatio {
    int64_t num = 1;
    int64_t den = 1;
    bool operator==(const MotionRatio&) const = default;
};
MotionRatio motion_ratio(int screen_px, int picture_px, int window_units, int drawable_px);

}  // namespace korv
