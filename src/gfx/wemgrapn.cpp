/*
 * Clears the screen from row 32 down and starts graphics by opening the display, then attaching
 * the planes, palette and version counter.
 */
#include "gfx/wemgrapn.h"

#include "shell/system.h"

namespace korv {

const uint8_t WEMGRAPN::CLRPATT0[80] = {};
const uint8_t WEMGRAPN::CLRPATT1[80] = {};
const uint8_t WEMGRAPN::CLRPATT2[80] = {};
const uint8_t WEMGRAPN::CLRPATT3[80] = {};
const uint8_t WEMGRAPN::CLRPATT4[80] = {};

WEMGRAPN::WEMGRAPN(System& sys) : m_sys(sys) {}

void WEMGRAPN::INITSCREEN(int) {
    m_sys.mousen.PUSHERASE();
    m_sys.mousen.POPERASE();
}

void WEMGRAPN::RESETSCREEN(int, int COLOR) { RESETSCREENG(COLOR); }

// Row 32 starts at byte 2560; the remaining 30208 bytes run past row 399 to the plane's end.
void WEMGRAPN::RESETSCREENG(int COLOR) { m_sys.gfx.tile_fill_bytes(32 * LINEBYTE, PLANESIZE - 32 * LINEBYTE, COLOR); }

bool WEMGRAPN::INIT_GRAPH() {
    if (!m_sys.platform.open_display()) return false;
    FrameSource f;
    // These are addresses, not copies, so the arrays must outlive the frame's use.
    for (int k = 0; k < 4; ++k) f.planes[k] = m_sys.gfx.plane[k].data();
    f.palette = m_sys.palet.PALETANALOG.data();
    f.version = &m_sys.gfx.version;
    m_sys.platform.attach_frame(f);
    return true;
}

}  // namespace korv
