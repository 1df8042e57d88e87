/*
 * Switches the menu in use by swapping spans, not entries. A put_item therefore changes the array
 * behind the current table, and the change is still there after a push and pop.
 */
#include "ui/menu_tables.h"

#include "base/check.h"

namespace korv {

void MenuTables::make_current(MenuTable dest) {
    m_current = dest;
}

void MenuTables::push_current() {
    if (pushed < 0 || pushed >= MENURECORDMAX) {
        programming_error("MenuTables::push_current past the saved menu tables");
        ++m_refused;  // nothing is written past the stack
        return;
    }
    m_saved[static_cast<std::size_t>(pushed)] = m_current;
    ++pushed;
}

void MenuTables::pop_current() {
    // Refused pushes are the innermost ones, so their pops come first. After a ninth push, the
    // first pop only lowers the count and the second restores the eighth table.
    if (m_refused > 0) {
        --m_refused;
        return;
    }
    if (pushed <= 0) return;
    --pushed;
    m_current = m_saved[static_cast<std::size_t>(pushed)];
}

void MenuTables::copy_item(int code, MENUREC& dest) const {
    if (code < 0 || static_cast<std::size_t>(code) >= m_current.size()) {
        dest = MENUREC{};
        return;
    }
    dest = m_current[static_cast<std::size_t>(code)];
}

void MenuTables::put_item(int code, const MENUREC& dest) {
    if (code < 0 || static_cast<std::size_t>(code) >= m_current.size()) return;
    m_current[static_cast<std::size_t>(code)] = dest;
}

}  // namespace korv
