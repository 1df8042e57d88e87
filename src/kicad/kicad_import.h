// KiCad footprints taken in as units: each footprint's through-hole pads, in pad-number
// order, on the grid of the units.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/dataset.h"
#include "cli/kicad_mod.h"

namespace korv {

// The grid the pin editor shows (its port): a unit must lie inside it to be edited there.
constexpr int kEditorLastColumn = 34;
constexpr int kEditorLastRow = 38;
constexpr int kMostPins = 255;  // PINMAX
// A pad is on the grid when its centre is this close to a grid point.
constexpr double kGridTolerance_mm = 0.01;

// The pins of the unit a footprint becomes at pitch mm a grid step: pad k is pin k, the
// pads numbered 1 to n. The pattern keeps the footprint's origin as grid point (0, 0) when
// every pad lies on a grid point from there and none left of it or above it (as export
// kicad writes a unit), and is otherwise moved so that its leftmost and topmost pads lie
// on column 0 and row 0. Empty, with the reason, when the footprint cannot be a unit.
std::vector<LOCATION> footprint_pins(const KicadFootprint& fp, double pitch_mm,
                                     std::string& reason);

// The unit name a footprint's name gives (letters upper-cased, as the name prompt does),
// and why the editor would refuse it: "" when it would take it.
std::string unit_name_of(const std::string& footprint_name);
std::string unit_name_problem(const std::string& name);

// korvlib import kicad SOURCE [DIR]: each footprint of SOURCE (one .kicad_mod file, or
// every .kicad_mod file of a folder, in name order) added as a unit in the lowest free
// slot of the data set in dir, then the unit files saved as the editor saves them. A
// footprint that cannot be added is one line on err. Exit status: 0 every footprint
// added, 1 some added and some refused, 2 none added (or the data set could not be
// loaded or saved).
int run_import_kicad(const std::string& source, const std::string& dir, double pitch_mm,
                     bool dry_run, std::ostream& out, std::ostream& err);

}  // namespace korv
