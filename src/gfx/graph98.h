// Plane graphics: four planes, lines, boxes, fills, save stack, write modes.
#pragma once

namespace korv {

struct System;

class GRAPH98N {
public:
    explicit GRAPH98N(System& sys) : m_sys(sys) {}

private:
    [[maybe_unused]] System& m_sys;
};

class PALET98 {
public:
    explicit PALET98(System& sys) : m_sys(sys) {}

private:
    [[maybe_unused]] System& m_sys;
};

}  // namespace korv
