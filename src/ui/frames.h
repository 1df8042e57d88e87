// Message frames and the name prompt.
#pragma once

namespace korv {

struct System;

class Frames {
public:
    explicit Frames(System& sys) : m_sys(sys) {}

private:
    [[maybe_unused]] System& m_sys;
};

}  // namespace korv
