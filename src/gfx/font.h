// 8 x 16 text into the planes.
#pragma once

namespace korv {

struct System;

class FONTLIB {
public:
    explicit FONTLIB(System& sys) : m_sys(sys) {}

private:
    [[maybe_unused]] System& m_sys;
};

}  // namespace korv
