// Pin editor.
#pragma once

namespace korv {

struct System;

class PinEditor {
public:
    explicit PinEditor(System& sys) : m_sys(sys) {}

private:
    [[maybe_unused]] System& m_sys;
};

}  // namespace korv
