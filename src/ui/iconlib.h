// Icon table and widgets.
#pragma once

namespace korv {

struct System;

class ICONLIB {
public:
    explicit ICONLIB(System& sys) : m_sys(sys) {}

private:
    [[maybe_unused]] System& m_sys;
};

}  // namespace korv
