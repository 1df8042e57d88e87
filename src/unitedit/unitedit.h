// Unit list and unit commands.
#pragma once

namespace korv {

struct System;

class UnitEditor {
public:
    explicit UnitEditor(System& sys) : m_sys(sys) {}

private:
    [[maybe_unused]] System& m_sys;
};

}  // namespace korv
