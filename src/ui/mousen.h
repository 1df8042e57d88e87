// Pointer layer and its event record.
#pragma once

namespace korv {

struct System;

class MOUSEN {
public:
    explicit MOUSEN(System& sys) : m_sys(sys) {}

private:
    [[maybe_unused]] System& m_sys;
};

}  // namespace korv
