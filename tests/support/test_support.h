// Helpers for whole-program tests: a temporary working folder with data files, and a
// System on the scripted platform started the way start-up starts it.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/scripted/scripted_platform.h"
#include "shell/system.h"
#include "support/temp_folder.h"

namespace korv::test {

// A fresh folder that is the current directory while the object lives.
class TempDir : public TempFolder {
  public:
    TempDir() : m_current(where()) {}
    const std::filesystem::path& path() const { return where(); }

  private:
    CurrentFolder m_current;
};

// A small consistent data set: tezo.sys (work folder err\), tezo.lib (49 reserved words and
// `library_entries` part names bound to units), tezo.unt and tezo.nam (`units` units in
// slots 0.. with 1 to 4 pins each).
void write_data_set(const TempDir& dir, int library_entries = 3, int units = 3);

// Everything start-up does before the main menu runs, without the main menu: graphics,
// pointer, icon table, and the four loads from the current folder. Returns false when a
// load failed.
bool start_system(System& sys);

}  // namespace korv::test
