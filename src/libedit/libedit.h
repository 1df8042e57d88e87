// Library editor: the scrolling list of the library entries from 50 on, its commands
// (insert, append, delete, rename, bind a unit), the import of part names from error
// lists and the unit picker. Each visit runs a LibraryScreen of its own (libscreen.h).
#pragma once

#include <cstdint>

namespace korv {

struct System;

class LibraryEditor {
  public:
    explicit LibraryEditor(System& sys) : m_sys(sys) {}

    // The screen behind "EDIT  LIBRARY ": 1 when a command changed the library during
    // the visit, -1 otherwise.
    int16_t LIBRARYSELECT();

  private:
    System& m_sys;
};

}  // namespace korv
