/*
 * Stands between the screens and the mouse driver, mirroring the cursor's visibility, its window
 * limits and the last position read. Screens hide or show the cursor around their work through a
 * one-level memo, or save the whole state on a linked stack. Driver events arrive separately,
 * through the handler that INIT_MOUSE installs.
 */
#include "ui/mousen.h"

#include "base/check.h"

namespace korv {

// The stack starts with a bottom node that is never popped, so POPMOUSE can read _NEXT without
// testing m_stack.
Pointer::Pointer(MouseDriver& driver) : m_driver(driver), m_stack(std::make_unique<MOUSEREC>()) {}

bool Pointer::OPENMOUSE() {
    bool installed = m_driver.reset();
    CURSORSHOW = false;
    return installed;
}

void Pointer::CLOSEMOUSE() {
    if (CURSORSHOW) {
        m_driver.hide();
        CURSORSHOW = false;
    }
    m_driver.reset();
}

void Pointer::MOUSEON() {
    if (!CURSORSHOW) {
        m_driver.show();
        CURSORSHOW = true;
    }
}

void Pointer::MOUSEOFF() {
    if (CURSORSHOW) {
        m_driver.hide();
        CURSORSHOW = false;
    }
}

void Pointer::MOUSESHOWCURSOR() {
    // Unlike MOUSEON, this reaches the driver whatever the flag says. POPMOUSE depends on that,
    // having already set CURSORSHOW from the saved record.
    m_driver.show();
    CURSORSHOW = true;
}

void Pointer::MOUSEHIDECURSOR() {
    m_driver.hide();
    CURSORSHOW = false;
}

void Pointer::MOUSEGETCURPOS() {
    const MouseDriver& d = m_driver;
    MOUSEBUTTONLEFT = static_cast<uint8_t>(d.left_down());
    MOUSEBUTTONRIGHT = static_cast<uint8_t>(d.right_down());
    MOUSECURSORX = d.x();
    MOUSECURSORY = d.y();
}

void Pointer::MOUSESETCURPOS(int X, int Y) { m_driver.set_pos(X, Y); }

void Pointer::MOUSESETCURSORTYPE(int X, int Y, const uint8_t* CURSORTYPE) {
    m_driver.set_cursor_type(X, Y, CURSORTYPE);
}

void Pointer::MOUSESETCURSORMODE(int N) { m_driver.set_display_mode(N); }

void Pointer::MOUSESETAREAY(int MINY, int MAXY) {
    MOUSEWINDOWTY = static_cast<uint16_t>(MINY);
    MOUSEWINDOWEY = static_cast<uint16_t>(MAXY);
    m_driver.set_limits_y(MINY, MAXY);
}

void Pointer::MOUSESETAREAX(int MINX, int MAXX) {
    MOUSEWINDOWTX = static_cast<uint16_t>(MINX);
    MOUSEWINDOWEX = static_cast<uint16_t>(MAXX);
    m_driver.set_limits_x(MINX, MAXX);
}

void Pointer::MOUSESETMIKKYDOT(int N) { m_driver.set_ratio(N, N); }

void Pointer::PUSHERASE() {
    // PUSHERASE and PUSHMOUSEON share this single memo, so their pairs must not nest: a second
    // push would overwrite the state that the outer pop needs.
    CURSORMEMO = CURSORSHOW;
    MOUSEOFF();
}

void Pointer::POPERASE() {
    if (CURSORMEMO) MOUSEON();
}

void Pointer::PUSHMOUSEON() {
    CURSORMEMO = CURSORSHOW;
    MOUSEON();
}

void Pointer::POPMOUSEON() {
    if (!CURSORMEMO) MOUSEOFF();
}

void Pointer::PUSHMOUSE() {
    if (m_depth >= kStackCapacity) {
        programming_error("PUSHMOUSE past the pointer save stack");
        ++m_refused;
        return;
    }
    // Refreshes the position from the driver first, so that the node saves where the cursor is now
    // and not where it was last read.
    MOUSEGETCURPOS();
    auto node = std::make_unique<MOUSEREC>();
    node->_TYP = CURSORSHOW;
    node->_TX = MOUSEWINDOWTX;
    node->_TY = MOUSEWINDOWTY;
    node->_EX = MOUSEWINDOWEX;
    node->_EY = MOUSEWINDOWEY;
    node->_XW = MOUSECURSORX;
    node->_YW = MOUSECURSORY;
    node->_COLOR = 0;
    node->_NEXT = std::move(m_stack);
    m_stack = std::move(node);
    ++m_depth;
}

void Pointer::POPMOUSE() {
    if (m_refused > 0) {
        --m_refused;
        return;
    }
    if (!m_stack->_NEXT) return;  // only the bottom node: nothing to restore
    // The hide must come before CURSORSHOW is overwritten, as it depends on the present state. The
    // limits go back before the position, which is then set within the window it was saved with.
    if (CURSORSHOW) MOUSEHIDECURSOR();
    CURSORSHOW = m_stack->_TYP;
    MOUSESETAREAX(m_stack->_TX, m_stack->_EX);
    MOUSESETAREAY(m_stack->_TY, m_stack->_EY);
    MOUSESETCURPOS(m_stack->_XW, m_stack->_YW);
    if (CURSORSHOW) MOUSESHOWCURSOR();
    // The link is moved out first because replacing m_stack destroys the old top node.
    std::unique_ptr<MOUSEREC> below = std::move(m_stack->_NEXT);
    m_stack = std::move(below);
    --m_depth;
}

void Pointer::MOUSEINTEXPRFUNC(uint16_t AX, uint16_t BX, uint16_t CX, uint16_t DX) {
    MSSIGLBUTTON = (BX & 0x01) != 0;
    MSSIGRBUTTON = (BX & 0x0100) != 0;
    MSSIGTYPE = static_cast<uint8_t>(AX & 0xFF);
    // The high byte of AX is a signed wheel step: AX = FF02h gives type 2 and wheel -1.
    MSSIGWHEEL = static_cast<int8_t>(static_cast<uint8_t>(AX >> 8));
    MSSIGCURPOSX = CX;
    MSSIGCURPOSY = DX;
}

void Pointer::INIT_MOUSE() {
    // The five conditions of the driver, and the wheel.
    m_driver.set_handler(0x1F | MOUSESIGWHEEL,
                         [this](uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx) {
                             MOUSEINTEXPRFUNC(ax, bx, cx, dx);
                         });
}

}  // namespace korv
