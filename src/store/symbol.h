// Master symbol library.
#pragma once

namespace korv {

struct System;

class SYMBOL {
public:
    explicit SYMBOL(System& sys) : m_sys(sys) {}

private:
    [[maybe_unused]] System& m_sys;
};

}  // namespace korv
