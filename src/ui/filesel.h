// File selector.
#pragma once

namespace korv {

struct System;

class FileSelector {
public:
    explicit FileSelector(System& sys) : m_sys(sys) {}

private:
    [[maybe_unused]] System& m_sys;
};

}  // namespace korv
