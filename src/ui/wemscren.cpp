/*
 * Places the pointer and translates between unit-area grid points and pixels. The scale index
 * picks one entry from each table, and XPOS and YPOS are the grid point that the offsets count
 * from. pointer_to_grid goes through grid_to_pixel; the two reverse conversions differ only in the
 * offset they subtract before dividing.
 */
#include "ui/wemscren.h"

namespace korv {

namespace {
// The conversions work in 16-bit words.
int word(int v) {
    // Wraps into -32768..32767, so 40000 becomes -25536.
    return static_cast<int16_t>(static_cast<uint16_t>(v));
}
}  // namespace

int PointerPlacement::scale() const {
    int s = m_work.SCALE;
    return s < 0 ? 0 : s > 4 ? 4 : s;  // the tables have five entries
}

void PointerPlacement::limit_pointer(int TX, int TY, int EX, int EY) {
    m_pointer.limit_x(TX, EX);
    m_pointer.limit_y(TY, EY);
}

void PointerPlacement::limit_pointer_steps(int TX, int TY, int EX, int EY) {
    m_pointer.limit_x(TX * 12, EX * 12);
    m_pointer.limit_y(TY * 12, EY * 12);
}

void PointerPlacement::pointer_to_step(int X, int Y, int O) {
    m_pointer.move_to(X * 12 + O, Y * 12 + O);
}

void PointerPlacement::pointer_to(int X, int Y, int O) {
    (void)O;
    m_pointer.move_to(X, Y);
    m_pointer.event_x = static_cast<uint16_t>(X);
    m_pointer.event_y = static_cast<uint16_t>(Y);
}

void PointerPlacement::pointer_to_grid(int X, int Y, int O) {
    (void)O;
    int TMX = X, TMY = Y;
    grid_to_pixel(TMX, TMY);
    if (TMX < 319) TMX = 320;
    if (TMY < 50) TMY = 51;
    m_pointer.event_x = static_cast<uint16_t>(TMX);
    m_pointer.event_y = static_cast<uint16_t>(TMY);
    m_pointer.move_to(TMX, TMY);
}

void PointerPlacement::pointer_on_entry(int N) {
    const ICONREC& r = m_icons.icon(N);
    limit_pointer(0, 0, 639, 398);
    // The halved width is added to the near edge: TX 100 and EX 131 give 100 + 31 / 2 = 115.
    m_pointer.move_to(r.TX + (r.EX - r.TX) / 2, r.TY + (r.EY - r.TY) / 2);
    m_pointer.show();
}

void PointerPlacement::grid_to_pixel(int& X, int& Y) const {
    const WorkScreen& w = m_work;
    int s = scale();
    X = word(XCT[s] * word(X - w.XPOS) + 319 + TCT[s]);
    Y = word(YCT[s] * word(Y - w.YPOS) + 50 + UCT[s]);
}

void PointerPlacement::pixel_to_grid(int& X, int& Y) const {
    const WorkScreen& w = m_work;
    int s = scale();
    X = word(word(X - (319 - VCT[s])) / XCT[s] + w.XPOS);
    Y = word(word(Y - (50 - WCT[s])) / YCT[s] + w.YPOS);
}

void PointerPlacement::pixel_to_grid_exact(int& X, int& Y) const {
    const WorkScreen& w = m_work;
    int s = scale();
    // Undoes grid_to_pixel: at scale 1 with XPOS 0, column 2 lies at 18 + 319 + 8 = 345, and (345
    // - 327) / 9 gives 2 again.
    X = word(word(X - (TCT[s] + 319)) / XCT[s] + w.XPOS);
    Y = word(word(Y - (UCT[s] + 50)) / YCT[s] + w.YPOS);
}

}  // namespace korv
