#include "ui/wemscren.h"

namespace korv {

namespace {
// The conversions work in 16-bit words.
int word(int v) {
    return static_cast<int16_t>(static_cast<uint16_t>(v));
}
}  // namespace

int PointerPlacement::scale() const {
    int s = m_work.SCALE;
    return s < 0 ? 0 : s > 4 ? 4 : s;  // the tables have five entries
}

void PointerPlacement::SETMOUSEERIA(int TX, int TY, int EX, int EY) {
    m_pointer.MOUSESETAREAX(TX, EX);
    m_pointer.MOUSESETAREAY(TY, EY);
}

void PointerPlacement::SETMOUSEERIASTEP(int TX, int TY, int EX, int EY) {
    m_pointer.MOUSESETAREAX(TX * 12, EX * 12);
    m_pointer.MOUSESETAREAY(TY * 12, EY * 12);
}

void PointerPlacement::SETMOUSESTEP(int X, int Y, int O) {
    m_pointer.MOUSESETCURPOS(X * 12 + O, Y * 12 + O);
}

void PointerPlacement::SETMOUSEXY(int X, int Y, int O) {
    (void)O;
    m_pointer.MOUSESETCURPOS(X, Y);
    m_pointer.MSSIGCURPOSX = static_cast<uint16_t>(X);
    m_pointer.MSSIGCURPOSY = static_cast<uint16_t>(Y);
}

void PointerPlacement::SETMOUSEXYSTEP(int X, int Y, int O) {
    (void)O;
    int TMX = X, TMY = Y;
    GETGRAPHAXIS(TMX, TMY);
    if (TMX < 319) TMX = 320;
    if (TMY < 50) TMY = 51;
    m_pointer.MSSIGCURPOSX = static_cast<uint16_t>(TMX);
    m_pointer.MSSIGCURPOSY = static_cast<uint16_t>(TMY);
    m_pointer.MOUSESETCURPOS(TMX, TMY);
}

void PointerPlacement::MOUSESETON(int N) {
    const ICONREC& r = m_icons.icon(N);
    SETMOUSEERIA(0, 0, 639, 398);
    m_pointer.MOUSESETCURPOS(r.TX + (r.EX - r.TX) / 2, r.TY + (r.EY - r.TY) / 2);
    m_pointer.MOUSEON();
}

void PointerPlacement::GETGRAPHAXIS(int& X, int& Y) const {
    const WorkScreen& w = m_work;
    int s = scale();
    X = word(XCT[s] * word(X - w.XPOS) + 319 + TCT[s]);
    Y = word(YCT[s] * word(Y - w.YPOS) + 50 + UCT[s]);
}

void PointerPlacement::GETBOARDAXIS(int& X, int& Y) const {
    const WorkScreen& w = m_work;
    int s = scale();
    X = word(word(X - (319 - VCT[s])) / XCT[s] + w.XPOS);
    Y = word(word(Y - (50 - WCT[s])) / YCT[s] + w.YPOS);
}

void PointerPlacement::GETBOARDAXIS2(int& X, int& Y) const {
    const WorkScreen& w = m_work;
    int s = scale();
    X = word(word(X - (TCT[s] + 319)) / XCT[s] + w.XPOS);
    Y = word(word(Y - (UCT[s] + 50)) / YCT[s] + w.YPOS);
}

}  // namespace korv
