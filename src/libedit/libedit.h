// Library editor.
#pragma once

namespace korv {

struct System;

class LibraryEditor {
public:
    explicit LibraryEditor(System& sys) : m_sys(sys) {}

private:
    [[maybe_unused]] System& m_sys;
};

}  // namespace korv
