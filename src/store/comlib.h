// System file and paths.
#pragma once

namespace korv {

struct System;

class COMLIB {
public:
    explicit COMLIB(System& sys) : m_sys(sys) {}

private:
    [[maybe_unused]] System& m_sys;
};

}  // namespace korv
