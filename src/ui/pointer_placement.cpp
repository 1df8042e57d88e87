/*
 * Converts between grid points of the unit area and screen pixels, and sets the pointer's limits
 * and position in pixels, 12-pixel steps or grid points. The conversions share the scale and
 * origin read from m_work, so a result holds only until either one changes.
 */
#include "ui/pointer_placement.h"

namespace korv {

namespace {
// The conversions work in 16-bit words.
int word(int v) {
    return static_cast<int16_t>(static_cast<uint16_t>(v));
}
}  // namespace

int PointerPlacement::scale() const {
    int s = m_work.scale_index;
    return s < 0 ? 0 : s > 4 ? 4 : s;  // the tables have five entries
}

void PointerPlacement::limit_pointer(int tx, int ty, int ex, int ey) {
    m_pointer.limit_x(tx, ex);
    m_pointer.limit_y(ty, ey);
}

void PointerPlacement::limit_pointer_steps(int tx, int ty, int ex, int ey) {
    m_pointer.limit_x(tx * 12, ex * 12);
    m_pointer.limit_y(ty * 12, ey * 12);
}

void PointerPlacement::pointer_to_step(int x, int y, int o) {
    m_pointer.move_to(x * 12 + o, y * 12 + o);
}

void PointerPlacement::pointer_to(int x, int y, int o) {
    (void)o;
    m_pointer.move_to(x, y);
    m_pointer.event_x = static_cast<uint16_t>(x);
    m_pointer.event_y = static_cast<uint16_t>(y);
}

void PointerPlacement::pointer_to_grid(int x, int y, int o) {
    (void)o;
    int tmx = x, tmy = y;
    grid_to_pixel(tmx, tmy);
    // Pixels left of or above the area are pulled to 320 and 51. At scale 0, row 0 with origin 0
    // gives 0 + 50 - 5 = 45, which becomes 51.
    if (tmx < 319) tmx = 320;
    if (tmy < 50) tmy = 51;
    m_pointer.event_x = static_cast<uint16_t>(tmx);
    m_pointer.event_y = static_cast<uint16_t>(tmy);
    m_pointer.move_to(tmx, tmy);
}

void PointerPlacement::pointer_on_entry(int n) {
    const ICONREC& r = m_icons.icon(n);
    limit_pointer(0, 0, 639, 398);
    m_pointer.move_to(r.TX + (r.EX - r.TX) / 2, r.TY + (r.EY - r.TY) / 2);
    m_pointer.show();
}

void PointerPlacement::grid_to_pixel(int& x, int& y) const {
    int s = scale();
    x = word(XCT[s] * word(x - m_work.origin_x) + 319 + TCT[s]);
    y = word(YCT[s] * word(y - m_work.origin_y) + 50 + UCT[s]);
}

void PointerPlacement::pixel_to_grid(int& x, int& y) const {
    int s = scale();
    // With origin 0 at scale 1, pixels 332 to 340 all give column 1, four either side of its grid
    // point at 336: (340 - 323) / 9 = 1.
    x = word(word(x - (319 - VCT[s])) / XCT[s] + m_work.origin_x);
    y = word(word(y - (50 - WCT[s])) / YCT[s] + m_work.origin_y);
}

void PointerPlacement::pixel_to_grid_exact(int& x, int& y) const {
    int s = scale();
    x = word(word(x - (TCT[s] + 319)) / XCT[s] + m_work.origin_x);
    y = word(word(y - (UCT[s] + 50)) / YCT[s] + m_work.origin_y);
}

}  // namespace korv
