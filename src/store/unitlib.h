// Unit store, unit file, unit-name table.
#pragma once

namespace korv {

struct System;

class UNITLIB {
public:
    explicit UNITLIB(System& sys) : m_sys(sys) {}

private:
    [[maybe_unused]] System& m_sys;
};

}  // namespace korv
