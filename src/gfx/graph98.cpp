/*
 * Keeps a picture in four bit planes, where bit k of a colour number belongs to plane k, along
 * with a small stack of write modes. Fills and row patterns write whole bytes into the planes and
 * raise version, while pixel gathers a colour back from them.
 */
#include "gfx/graph98.h"

#include <algorithm>
#include <cstring>

#include "shell/system.h"

namespace korv {

GRAPH98N::GRAPH98N(System& sys) : m_sys(sys) {}

void GRAPH98N::GRAPH98INIT() { WRITEMODE = GSET; }

// Colour 5 (binary 0101) fills planes 0 and 2 with ones and clears planes 1 and 3.
void GRAPH98N::GCLS(int COLOR) {
    for (int k = 0; k < 4; ++k) {
        std::memset(plane[k].data(), ((COLOR >> k) & 1) ? 0xFF : 0x00, PLANESIZE);
    }
    ++version;
}

// Holds eight modes; a push beyond that is ignored, as is a pop from an empty stack.
void GRAPH98N::PUSHMODE() {
    if (GMPUSHCTR >= 8) return;
    GMRECORD[GMPUSHCTR++] = WRITEMODE;
}

void GRAPH98N::POPMODE() {
    if (GMPUSHCTR <= 0) return;
    WRITEMODE = GMRECORD[--GMPUSHCTR];
}

void GRAPH98N::HLINE(int, int, int, int) { ++version; }
void GRAPH98N::VLINE(int, int, int, int) { ++version; }

void GRAPH98N::PORTSET(int ARGX1, int ARGY1, int ARGX2, int ARGY2) {
    LX = ARGX1;
    LY = ARGY1;
    RX = ARGX2;
    RY = ARGY2;
}

void GRAPH98N::PORTHLINE(int ARGX1, int ARGX2, int ARGY, int COLOR) { HLINE(ARGX1, ARGX2, ARGY, COLOR); }
void GRAPH98N::PORTVLINE(int ARGY1, int ARGY2, int ARGX, int COLOR) { VLINE(ARGY1, ARGY2, ARGX, COLOR); }
void GRAPH98N::GBOX(int, int, int, int, int) { ++version; }
void GRAPH98N::GBOXFILL(int, int, int, int, int) { ++version; }
void GRAPH98N::GPUSH(int, int, int, int) {}
void GRAPH98N::GPOP() {}

// The offset is clamped first because the room left for count depends on it; together they keep
// memset inside the plane.
void GRAPH98N::tile_fill_bytes(int offset, int count, int COLOR) {
    offset = std::clamp(offset, 0, PLANESIZE);
    count = std::clamp(count, 0, PLANESIZE - offset);
    for (int k = 0; k < 4; ++k) {
        std::memset(plane[k].data() + offset, ((COLOR >> k) & 1) ? 0xFF : 0x00, count);
    }
    ++version;
}

// Planes whose colour bit is 0 keep their old row.
void GRAPH98N::pattern_row(int y, const uint8_t* pattern80, int COLOR) {
    if (y < 0 || (y + 1) * LINEBYTE > PLANESIZE) return;
    for (int k = 0; k < 4; ++k) {
        if ((COLOR >> k) & 1) std::memcpy(plane[k].data() + y * LINEBYTE, pattern80, LINEBYTE);
    }
    ++version;
}

// The leftmost pixel is the high bit of its byte: x = 10 is byte 1 of the row, mask 0x20. Outside
// points read as 0.
int GRAPH98N::pixel(int x, int y) const {
    if (x < 0 || x > GXMAX || y < 0 || y * LINEBYTE + x / 8 >= PLANESIZE) return 0;
    int c = 0;
    for (int k = 0; k < 4; ++k) {
        if (plane[k][y * LINEBYTE + x / 8] & (0x80 >> (x % 8))) c |= 1 << k;
    }
    return c;
}

PALET98::PALET98(System& sys) : m_sys(sys) {}

void PALET98::PALET98INIT() {
    PALETANALOG = ANALOGINIT;
    PALETDIGITAL = DIGITALINIT;
    ++m_sys.gfx.version;
}

}  // namespace korv
