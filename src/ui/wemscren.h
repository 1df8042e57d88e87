// Title texts and pointer placement.
#pragma once

namespace korv {

struct System;

class WEMSCREN {
public:
    explicit WEMSCREN(System& sys) : m_sys(sys) {}

private:
    [[maybe_unused]] System& m_sys;
};

}  // namespace korv
