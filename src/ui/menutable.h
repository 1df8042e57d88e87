// Menu tables and the menu stack.
#pragma once

namespace korv {

struct System;

class MenuTables {
public:
    explicit MenuTables(System& sys) : m_sys(sys) {}

private:
    [[maybe_unused]] System& m_sys;
};

}  // namespace korv
