// Listings and printer output.
#pragma once

namespace korv {

struct System;

class Listings {
public:
    explicit Listings(System& sys) : m_sys(sys) {}

private:
    [[maybe_unused]] System& m_sys;
};

}  // namespace korv
