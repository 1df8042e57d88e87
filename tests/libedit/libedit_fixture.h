// A library-editor workbench: a System on the scripted platform, started as start-up
// starts it, in a temporary folder of its own, with the working screen drawn as the main
// menu leaves it before it runs the library editor. Probes compare what the screen shows
// with a reference drawn by the same widget routines on a fresh screen.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "libedit/unit_picker.h"
#include "platform/scripted/scripted_platform.h"
#include "shell/system.h"
#include "support/test_support.h"

namespace korv::libtest {

// A unit picker over the library screen of sys, wired as the library editor wires one.
inline UnitPicker make_picker(System& sys) {
    return UnitPicker(sys.kit, sys.units);
}

// A fresh folder that is the current directory while the object lives.
using TempFolder = test::TempDir;

// One line of tezo.lib: kind, unit, name right-aligned in 8, 8 and 15 characters (a name
// of 15 characters with one blank before it).
std::string lib_line(int typ, int pat, const std::string& name);
// The bytes of a tezo.lib holding the 49 reserved words RSV1 .. RSV49 (kind 27) followed
// by the given lines.
std::string lib_file(const std::vector<std::string>& entry_lines);

// A row of the library list as the operator reads it: the number shown right-aligned in
// 3 characters (more when it is longer), a blank, the name, and from character 21 the
// unit's name.
std::string lib_row(int shown, const std::string& name, const std::string& unit = "");
// A row of the unit picker: the slot right-aligned in 3 characters, a blank and the name,
// or the hyphens of an empty slot.
std::string pick_row(int slot, const std::string& name);

class Workbench {
  public:
    // units: slots 0 .. units - 1 named U0, U1, ... (each with a pattern of its own).
    // entries: library entries PART0, PART1, ... bound to unit i % units (-1 without units).
    explicit Workbench(int entries = 0, int units = 0);

    TempFolder folder;
    ScriptedPlatform plat;
    std::unique_ptr<System> sys;

    // Replaces the library by the reserved words and these entry lines (lib_line).
    void load_library(const std::vector<std::string>& entry_lines);
    // A unit with two pins in slot s; its pattern depends on s.
    void add_unit(int slot, const std::string& name);
    void remove_unit(int slot);

    // Runs the library editor on the script; a script that runs out fails the test.
    Changed run();

    // Names and units of the entries 50 .. next_entry() - 1.
    std::vector<std::string> names() const;
    std::vector<int> units() const;
    // The bytes save_library_file writes.
    std::string saved_library();
};

// Screen probes (each reports a failure with the given label).
// Rows 1 .. 16 of the library list show texts[r - 1] (blank past the end), row bar_row on
// the cursor colour 4 and the others on 8; bar_row 0: no bar.
void expect_lib_rows(const System& sys, const std::vector<std::string>& texts, int bar_row,
                     const std::string& label = "");
// The picker rows 1 .. 16 show texts, row bar_row on 9 and the others on 1.
void expect_pick_rows(const System& sys, const std::vector<std::string>& texts, int bar_row,
                      const std::string& label = "");
// The unit area shows exactly the pattern of slot (nothing for -1) over the grid.
void expect_preview(System& sys, int slot, const std::string& label = "");
// Text cells at (x, y) show text in fg on bg.
void expect_text(const System& sys, int x, int y, const std::string& text, int fg, int bg,
                 const std::string& label = "");
// The message frame (entry 8) shows text.
void expect_message(const System& sys, const std::string& text);
// The title band's library counter shows n.
void expect_library_count(const System& sys, int n);
// Every pixel of the rectangle has colour c.
void expect_filled(const System& sys, int x1, int y1, int x2, int y2, int c,
                   const std::string& label = "");

}  // namespace korv::libtest
