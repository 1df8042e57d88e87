// Key reading.
#pragma once

namespace korv {

struct System;

class KEYLIB {
public:
    explicit KEYLIB(System& sys) : m_sys(sys) {}

private:
    [[maybe_unused]] System& m_sys;
};

}  // namespace korv
