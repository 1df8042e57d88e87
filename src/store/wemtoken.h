// Token reader.
#pragma once

namespace korv {

struct System;

class WEMTOKEN {
public:
    explicit WEMTOKEN(System& sys) : m_sys(sys) {}

private:
    [[maybe_unused]] System& m_sys;
};

}  // namespace korv
