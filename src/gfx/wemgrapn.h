// Drawing state of the working screen and its layout.
#pragma once

namespace korv {

struct System;

class WEMGRAPN {
public:
    explicit WEMGRAPN(System& sys) : m_sys(sys) {}

private:
    [[maybe_unused]] System& m_sys;
};

}  // namespace korv
