// Main menu.
#pragma once

namespace korv {

struct System;

class MainMenu {
public:
    explicit MainMenu(System& sys) : m_sys(sys) {}

private:
    [[maybe_unused]] System& m_sys;
};

}  // namespace korv
