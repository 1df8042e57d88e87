// The units as KiCad footprints, and the library as a table for spreadsheets and BOM tools.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "cli/dataset.h"

namespace korv {

// Sizes of the footprints, in millimetres.
struct FootprintSizes {
    double pitch_mm = 2.54;  // one grid step: the 0.1 inch grid of through-hole parts
    double drill_mm = 0.8;   // the hole of every pad
    double pad_mm = 1.6;     // the copper of every pad, square for pin 1, round for the others
};

// A unit name made safe as a footprint and file name: letters, digits and "_", "-", "."
// and "+" stay, every other byte becomes "_"; a name of nothing but dots or underscores
// (or nothing) becomes unit_SLOT.
std::string footprint_base_name(const std::string& unit_name, int slot);

// The footprint name of every slot that is exported (in use, with at least one pin), in
// ascending slot order; a name already taken, ignoring case, gets _2, _3, ... so that the
// files stay apart on every file system.
std::map<int, std::string> footprint_names(const DataSet& data);

// The text of the .kicad_mod file of slot's unit (KiCad 6 footprint format).
std::string kicad_footprint(const DataSet& data, int slot, const std::string& name,
                            const FootprintSizes& sizes);

// Two pads of the unit that overlap at these sizes: a message, or "".
std::string overlapping_pads(const DataSet& data, int slot, const FootprintSizes& sizes);

// The library proper as CSV (RFC 4180: CR LF, quoted where needed): a header line, then
// one line per entry with its number as the editor shows it, name, kind, unit slot, unit
// name and the footprint name the export gives that unit.
std::string library_csv(const DataSet& data);

// A length in millimetres as KiCad writes it: at most six decimals, no trailing zeros.
std::string mm_text(double mm);

}  // namespace korv
