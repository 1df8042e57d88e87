#include "ui/wemscren.h"

#include "shell/system.h"

namespace korv {

namespace {
// The conversions work in 16-bit words.
int word(int v) {
    return static_cast<int16_t>(static_cast<uint16_t>(v));
}
}  // namespace

WEMSCREN::WEMSCREN(System& sys) : m_sys(sys) {}

int WEMSCREN::scale() const {
    int s = m_sys.wemgrapn.SCALE;
    return s < 0 ? 0 : s > 4 ? 4 : s;  // the tables have five entries
}

void WEMSCREN::SETMOUSEERIA(int TX, int TY, int EX, int EY) {
    m_sys.mousen.MOUSESETAREAX(TX, EX);
    m_sys.mousen.MOUSESETAREAY(TY, EY);
}

void WEMSCREN::SETMOUSEERIASTEP(int TX, int TY, int EX, int EY) {
    m_sys.mousen.MOUSESETAREAX(TX * 12, EX * 12);
    m_sys.mousen.MOUSESETAREAY(TY * 12, EY * 12);
}

void WEMSCREN::SETMOUSESTEP(int X, int Y, int O) {
    m_sys.mousen.MOUSESETCURPOS(X * 12 + O, Y * 12 + O);
}

void WEMSCREN::SETMOUSEXY(int X, int Y, int O) {
    (void)O;
    m_sys.mousen.MOUSESETCURPOS(X, Y);
    m_sys.mousen.MSSIGCURPOSX = static_cast<uint16_t>(X);
    m_sys.mousen.MSSIGCURPOSY = static_cast<uint16_t>(Y);
}

void WEMSCREN::SETMOUSEXYSTEP(int X, int Y, int O) {
    (void)O;
    int TMX = X, TMY = Y;
    GETGRAPHAXIS(TMX, TMY);
    if (TMX < 319) TMX = 320;
    if (TMY < 50) TMY = 51;
    m_sys.mousen.MSSIGCURPOSX = static_cast<uint16_t>(TMX);
    m_sys.mousen.MSSIGCURPOSY = static_cast<uint16_t>(TMY);
    m_sys.mousen.MOUSESETCURPOS(TMX, TMY);
}

void WEMSCREN::MOUSESETON(int N) {
    const ICONREC& r = m_sys.iconlib.icon(N);
    SETMOUSEERIA(0, 0, 639, 398);
    m_sys.mousen.MOUSESETCURPOS(r.TX + (r.EX - r.TX) / 2, r.TY + (r.EY - r.TY) / 2);
    m_sys.mousen.MOUSEON();
}

void WEMSCREN::GETGRAPHAXIS(int& X, int& Y) const {
    const WEMGRAPN& w = m_sys.wemgrapn;
    int s = scale();
    X = word(XCT[s] * word(X - w.XPOS) + 319 + TCT[s]);
    Y = word(YCT[s] * word(Y - w.YPOS) + 50 + UCT[s]);
}

void WEMSCREN::GETBOARDAXIS(int& X, int& Y) const {
    const WEMGRAPN& w = m_sys.wemgrapn;
    int s = scale();
    X = word(word(X - (319 - VCT[s])) / XCT[s] + w.XPOS);
    Y = word(word(Y - (50 - WCT[s])) / YCT[s] + w.YPOS);
}

void WEMSCREN::GETBOARDAXIS2(int& X, int& Y) const {
    const WEMGRAPN& w = m_sys.wemgrapn;
    int s = scale();
    X = word(word(X - (TCT[s] + 319)) / XCT[s] + w.XPOS);
    Y = word(word(Y - (UCT[s] + 50)) / YCT[s] + w.YPOS);
}

void WEMSCREN::MOUSECSRX(int X) {
    VSTR.assign(3, ' ');
    CONVDECIMALSTR(X, VSTR.data());
    m_sys.font.FONTXY(VSTR, 576, 16, GLRED, GBLUE);
}

void WEMSCREN::MOUSECSRY(int Y) {
    VSTR.assign(3, ' ');
    CONVDECIMALSTR(Y, VSTR.data());
    m_sys.font.FONTXY(VSTR, 608, 16, GLRED, GBLUE);
}

}  // namespace korv
