// Where the desktop pointer is in the 640 x 400 picture while the mouse is free: the
// editor's pointer is drawn under the desktop's. No window system in here: the SDL backend
// gives the window's geometry and the pointer's place in desktop units.
#pragma once

#include "platform/window_fit.h"

namespace korv {

struct ScreenPoint {
    int x = 0;
    int y = 0;
    bool operator==(const ScreenPoint&) const = default;
};

// The screen pixel under the desktop point (x, y) of a window of window_units whose
// drawable has drawable real pixels, the picture at fit. A point beside the picture gives
// a pixel outside 0..639 or 0..399 (the driver holds it to its limits).
ScreenPoint picture_point(int x, int y, PixelSize window_units, PixelSize drawable,
                          const PictureFit& fit);

// The desktop point (in window units) in the middle of screen pixel p: where the desktop's
// pointer goes when the program puts its pointer at p. picture_point gives p back.
ScreenPoint desktop_point(ScreenPoint p, PixelSize window_units, PixelSize drawable,
                          const PictureFit& fit);

}  // namespace korv
