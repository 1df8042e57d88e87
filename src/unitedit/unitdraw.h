// Unit drawing and the edit map.
#pragma once

namespace korv {

struct System;

class UnitDrawing {
public:
    explicit UnitDrawing(System& sys) : m_sys(sys) {}

private:
    [[maybe_unused]] System& m_sys;
};

}  // namespace korv
