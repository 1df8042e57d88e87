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

namespace korv::test {

// A fresh folder that is the current directory while the object lives.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }
    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;

  private:
    std::filesystem::path m_path;
    std::filesystem::path m_old_cwd;
};

// Joins lines with CR LF after each.
std::string crlf(const std::vector<std::string>& lines);

// A small consistent data set: tezo.sys (work folder err\), tezo.lib (49 reserved words and
// `library_entries` part names bound to units), tezo.unt and tezo.nam (`units` units in
// slots 0.. with 1 to 4 pins each).
void write_data_set(const TempDir& dir, int library_entries = 3, int units = 3);

// Everything start-up does before the main menu runs, without the main menu: graphics,
// pointer, icon table, and the four loads from the current folder. Returns false when a
// load failed.
bool start_system(System& sys);

}  // namespace korv::test
