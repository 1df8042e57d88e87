// Pop-up function menu and name plates.
#pragma once

namespace korv {

struct System;

class FunctionMenu {
public:
    explicit FunctionMenu(System& sys) : m_sys(sys) {}

private:
    [[maybe_unused]] System& m_sys;
};

}  // namespace korv
