#include "unitedit/pineditor.h"

#include <algorithm>
#include <string>

#include "ui/poll.h"

namespace korv {

namespace {
constexpr int kCurrentPinColour = 4;  // the marker around the pin under the cursor
constexpr int kCarryColour = 2;       // the marker at the cursor while a pin is carried
constexpr int kOutlineColour = 15;
// The "PIN No" field of the title line.
constexpr int kPinNoX = 456, kPinNoY = 16;
// The part of the grid the port shows at scale 1; the keys keep the cursor inside it.
constexpr int kKeyMaxX = 34, kKeyMaxY = 38;
}  // namespace

int PinEditor::pin_count() const {
    return std::clamp<int>(PINCTR, 0, PINMAX);
}

int PinEditor::pin_colour(int k) const {
    return k == 0 ? m_work.TOPCOLOR : m_work.LDCOLOR;
}

void PinEditor::SETPINBUF(int N) {
    PINCTR = 0;
    if (N < 0 || N >= UINXMAX) return;
    BYTETYP rec{};
    // A slot in use without a record opens as a unit of 0 pins.
    if (!m_units.get_unit(static_cast<int16_t>(N), rec)) return;
    const UNITREC u = bytes_to_unitrec(rec);
    PINCTR = u.NUM;
    for (int k = 0; k < u.NUM; ++k) PINBUF[k] = u.LOC[k];
}

void PinEditor::PININIT(int N) {
    const int n = std::clamp(N, 0, static_cast<int>(PINBUF.size()));
    for (int k = 0; k < n; ++k) {
        PINBUF[k] = {static_cast<uint8_t>(k / 32), static_cast<uint8_t>(k % 32)};
    }
}

BYTETYP PinEditor::unit_record(int N) const {
    UNITREC r{};
    r.NUM = static_cast<uint8_t>(pin_count());
    r.DMY[0] = 0;
    r.DMY[1] = static_cast<uint8_t>(N & 0xFF);
    for (int k = 0; k < r.NUM; ++k) r.LOC[k] = PINBUF[k];
    return unitrec_to_bytes(r);
}

bool PinEditor::PINCONVOUT(int N) {
    if (N < 0 || N >= UINXMAX) return false;
    if (m_units.UNITNAME[N].TYP == -1) return false;
    return m_units.put_unit(static_cast<int16_t>(N), unit_record(N));
}

void PinEditor::GETUNITMINMAX() {
    UnitDrawing& d = m_drawing;
    const int n = pin_count();
    if (n == 0) {
        d.PXMAX = d.PXMIN = d.PYMAX = d.PYMIN = 0;
        return;
    }
    int xmin = PINBUF[0].X, xmax = PINBUF[0].X, ymin = PINBUF[0].Y, ymax = PINBUF[0].Y;
    for (int k = 1; k < n; ++k) {
        xmin = std::min<int>(xmin, PINBUF[k].X);
        xmax = std::max<int>(xmax, PINBUF[k].X);
        ymin = std::min<int>(ymin, PINBUF[k].Y);
        ymax = std::max<int>(ymax, PINBUF[k].Y);
    }
    d.PXMAX = static_cast<int16_t>(xmax);
    d.PXMIN = static_cast<int16_t>(xmin);
    d.PYMAX = static_cast<int16_t>(ymax);
    d.PYMIN = static_cast<int16_t>(ymin);
}

void PinEditor::PINDISP() {
    const int n = pin_count();
    if (n <= 0) return;
    UnitDrawing& d = m_drawing;
    ErasedPointer hidden(m_pointer);
    m_planes.LINEOPEN();
    for (int k = 0; k < n; ++k) d.BOX(PINBUF[k].X, PINBUF[k].Y, pin_colour(k));
    GETUNITMINMAX();
    d.ABOX(d.PXMIN, d.PYMIN, d.PXMAX, d.PYMAX, 5, kOutlineColour);
    m_planes.LINECLOSE();
}

void PinEditor::UNITEDITMAP() {
    UnitDrawing& d = m_drawing;
    d.UNITMAPINIT();
    // Pins beyond the map are left out: they cannot be picked up.
    for (int k = 0; k < pin_count(); ++k) d.PUTUNITMAP(PINBUF[k].X, PINBUF[k].Y, k);
}

void PinEditor::marker(int X, int Y, int C) {
    m_drawing.ABOX(X, Y, X, Y, W, C);
}

void PinEditor::PINCHANGE(int OLD, int NEW, int C) {
    Planes& g = m_planes;
    SavedMode saved_mode(g);
    g.SETDRAWMODE(GXOR);
    ErasedPointer hidden(m_pointer);
    if (OLD != -1) {
        if (valid_pin(OLD)) marker(PINBUF[OLD].X, PINBUF[OLD].Y, C);
        g.GBOXFILL(kPinNoX, kPinNoY, kPinNoX + 40, kPinNoY + 15, GBLUE);
    }
    if (NEW != -1 && valid_pin(NEW)) {
        marker(PINBUF[NEW].X, PINBUF[NEW].Y, C);
        char label[4];
        UnitDrawing::GETPINSTR(NEW + 1, label);
        m_font.FONTXY(std::string(label, 4), kPinNoX, kPinNoY, GLRED, GBLUE);
    }
}

void PinEditor::cursor_step() {
    m_title.MOUSECSRX(MX);
    m_title.MOUSECSRY(MY);
    const int16_t R = m_drawing.GETUNITMAP(MX, MY);
    if (SELECT) {
        UnitDrawing& d = m_drawing;
        const int c = pin_colour(PN);
        ErasedPointer hidden(m_pointer);
        m_planes.LINEOPEN();
        d.BOX(MTX, MTY, c);
        d.BOX(MX, MY, c);
        m_planes.LINECLOSE();
        marker(MTX, MTY, kCarryColour);
        marker(MX, MY, kCarryColour);
    } else if (R != PINNO) {
        PINCHANGE(PINNO, R, kCurrentPinColour);
        PINNO = R;
    }
    MTX = MX;
    MTY = MY;
}

void PinEditor::MOVECURSOR() {
    MX = std::clamp(MX, 0, kKeyMaxX);
    MY = std::clamp(MY, 0, kKeyMaxY);
    if (MX == MTX && MY == MTY) return;
    cursor_step();
    m_placement.SETMOUSEXYSTEP(MX, MY, 0);
}

void PinEditor::update_menu_state() {
    // The editor's own function table follows whether a pin lies under the cursor.
    MenuTables& m = m_menus;
    const uint8_t en = m_drawing.GETUNITMAP(MTX, MTY) != -1 ? 1 : 0;
    for (int item = 1; item <= 2; ++item) {
        MENUREC r;
        m.GETMENU(item, r);
        r.EN = en;
        m.PUTMENU(item, r);
    }
}

int16_t PinEditor::EXECMENU() {
    update_menu_state();
    int16_t result = EXT;
    if (SELECT) {
        {
            ErasedPointer hidden(m_pointer);
            if (m_drawing.GETUNITMAP(MTX, MTY) == -1) {
                SELECT = false;
                marker(MTX, MTY, kCarryColour);
                PINBUF[PN] = {static_cast<uint8_t>(MTX), static_cast<uint8_t>(MTY)};
                UNITEDITMAP();
                marker(MTX, MTY, kCurrentPinColour);
            }
        }
        result = 1;
        m_title.STATBOX();
    } else if (PINNO != -1 && valid_pin(PINNO)) {
        {
            ErasedPointer hidden(m_pointer);
            marker(MTX, MTY, kCurrentPinColour);
            SELECT = true;
            PN = PINNO;
            marker(MTX, MTY, kCarryColour);
        }
        m_title.STATBOX();
    }
    return result;
}

int16_t PinEditor::PINMENU() {
    Pointer& mouse = m_pointer;
    PointerPlacement& scr = m_placement;
    MenuTables& menus = m_menus;
    SavedPointer saved_pointer(mouse);
    SavedMenu saved_menu(menus);
    menus.INITMENU(menus.EDITMENU);
    scr.SETMOUSEERIA(319, 50, 639, 399);
    mouse.clear_event();
    m_planes.SETDRAWMODE(GXOR);
    PINDISP();
    UNITEDITMAP();
    EXT = -1;
    PINNO = -1;
    W = static_cast<int16_t>(UnitDrawing::BOXW[std::clamp(m_work.SCALE, 0, 4)] + 2);
    MX = MY = MTX = MTY = 0;
    MSX = 0;
    MSY = 0;
    scr.GETGRAPHAXIS(MSX, MSY);
    scr.SETMOUSEXY(MSX, MSY, 0);
    m_title.MOUSECSRX(0);
    m_title.MOUSECSRY(0);
    const int16_t R = m_drawing.GETUNITMAP(0, 0);
    if (R != PINNO) {
        PINCHANGE(PINNO, R, kCurrentPinColour);
        PINNO = R;
    }
    mouse.MOUSEON();
    SELECT = false;
    ESCAPE = false;

    poll_until(
        m_pointer, m_keys, [&] { return ESCAPE; },
        [&](const PollEvent& ev) {
            if (ev.bits & MOUSESIGMOVE) {
                MX = mouse.MSSIGCURPOSX;
                MY = mouse.MSSIGCURPOSY;
                scr.GETBOARDAXIS(MX, MY);
                if (MX != MTX || MY != MTY) cursor_step();
            }
            if (ev.bits & MOUSESIGLBUTTONPUSH) EXT = EXECMENU();
            if (ev.bits & MOUSESIGRBUTTONPUSH) ESCAPE = true;
        },
        [&](uint16_t code) {
            CH = code;
            MX = mouse.MSSIGCURPOSX;
            MY = mouse.MSSIGCURPOSY;
            scr.GETBOARDAXIS2(MX, MY);
            switch (CH) {
                case KEY_RETURN:
                    EXT = EXECMENU();
                    break;
                case KEY_ESC:
                    ESCAPE = true;
                    break;
                case KEY_UP:
                    MY -= 1;
                    MOVECURSOR();
                    break;
                case KEY_LEFT:
                    MX -= 1;
                    MOVECURSOR();
                    break;
                case KEY_RIGHT:
                    MX += 1;
                    MOVECURSOR();
                    break;
                case KEY_DOWN:
                    MY += 1;
                    MOVECURSOR();
                    break;
                default:
                    break;
            }
        });
    return EXT;
}

}  // namespace korv
