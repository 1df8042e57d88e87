// Desktop pointer motion to driver mickeys. The window shows the screen at some size (a
// whole multiple, or in sharp mode any size), so a motion of d desktop units is
// d * num / den screen pixels on each axis (motion_ratio in platform/window_fit.h), and
// one screen pixel is one mickey at the driver's ratio of 8. What is left over is kept for
// the next motion, so slow movements are not lost. No window system in here.
#pragma once

#include <cstdint>

#include "platform/window_fit.h"

namespace korv {

class MotionScaler {
  public:
    struct Mickeys {
        int dx = 0;
        int dy = 0;
    };

    // dx, dy: desktop units; rx, ry: screen pixels per desktop unit on each axis.
    Mickeys feed(int dx, int dy, MotionRatio rx, MotionRatio ry) {
        if (rx.num < 1 || rx.den < 1) rx = {};
        if (ry.num < 1 || ry.den < 1) ry = {};
        if (!(rx == m_rx) || !(ry == m_ry)) {
            // A leftover counted at another size means nothing at this one.
            m_rx = rx;
            m_ry = ry;
            reset();
        }
        return {step(m_rem_x, dx, rx), step(m_rem_y, dy, ry)};
    }
    // The same at a whole multiple: `scale` desktop units make one screen pixel.
    Mickeys feed(int dx, int dy, int scale) {
        const MotionRatio r{1, scale < 1 ? 1 : scale};
        return feed(dx, dy, r, r);
    }
    void reset() { m_rem_x = m_rem_y = 0; }

  private:
    // rem is kept in units of 1 / den screen pixel.
    static int step(int64_t& rem, int d, MotionRatio r) {
        rem += static_cast<int64_t>(d) * r.num;
        const int64_t px = rem / r.den;  // truncates toward zero
        rem -= px * r.den;
        return static_cast<int>(px);
    }

    MotionRatio m_rx;
    MotionRatio m_ry;
    int64_t m_rem_x = 0;
    int64_t m_rem_y = 0;
};

}  // namespace korv
