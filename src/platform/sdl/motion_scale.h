// Desktop pointer motion to driver mickeys. The window shows each screen pixel as a
// square of `scale` desktop pixels, so `scale` desktop pixels of movement make one
// mickey (one screen pixel at the driver's ratio of 8). What is left over is kept for
// the next motion, so slow movements are not lost. No window system in here.
#pragma once

namespace korv {

class MotionScaler {
  public:
    struct Mickeys {
        int dx = 0;
        int dy = 0;
    };

    // dx, dy: desktop pixels; scale: desktop pixels per screen pixel (1 or more).
    Mickeys feed(int dx, int dy, int scale) {
        if (scale < 1) scale = 1;
        if (scale != m_scale) {
            // A leftover counted at another scale means nothing at this one.
            m_scale = scale;
            m_rem_x = m_rem_y = 0;
        }
        m_rem_x += dx;
        m_rem_y += dy;
        Mickeys m{m_rem_x / scale, m_rem_y / scale};  // truncates toward zero
        m_rem_x -= m.dx * scale;
        m_rem_y -= m.dy * scale;
        return m;
    }
    void reset() { m_rem_x = m_rem_y = 0; }

  private:
    int m_scale = 1;
    int m_rem_x = 0;
    int m_rem_y = 0;
};

}  // namespace korv
