/*
 * Keeps the current menu table and a bounded stack of earlier ones, and reads or writes single
 * entries of the current table. Each PUSHMENU needs its own POPMENU, including a push that was
 * refused.
 */
#include "ui/menutable.h"

#include "base/check.h"

namespace korv {

void MenuTables::INITMENU(MenuTable DEST) {
    m_current = DEST;
}

void MenuTables::PUSHMENU() {
    if (MENUPUSHCTR < 0 || MENUPUSHCTR >= MENURECORDMAX) {
        programming_error("PUSHMENU past the saved menu tables");
        ++m_refused;  // nothing is written past the stack
        return;
    }
    MENURECORD[static_cast<std::size_t>(MENUPUSHCTR)] = m_current;
    ++MENUPUSHCTR;
}

void MenuTables::POPMENU() {
    if (m_refused > 0) {
        --m_refused;
        return;
    }
    if (MENUPUSHCTR <= 0) return;
    // MENUPUSHCTR is the next free slot, so it is lowered before the read: at 3, the table comes
    // from slot 2.
    --MENUPUSHCTR;
    m_current = MENURECORD[static_cast<std::size_t>(MENUPUSHCTR)];
}

void MenuTables::GETMENU(int CODE, MENUREC& DEST) const {
    if (CODE < 0 || static_cast<std::size_t>(CODE) >= m_current.size()) {
        DEST = MENUREC{};
        return;
    }
    DEST = m_current[static_cast<std::size_t>(CODE)];
}

void MenuTables::PUTMENU(int CODE, const MENUREC& DEST) {
    if (CODE < 0 || static_cast<std::size_t>(CODE) >= m_current.size()) return;
    m_current[static_cast<std::size_t>(CODE)] = DEST;
}

}  // namespace korv
