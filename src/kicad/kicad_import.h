// KiCad footprints taken in as units: each footprint's numbered pads, in pad-number order,
// on the grid of the units; and the unit names made from footprint names.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "kicad/kicad_mod.h"
#include "store/unit_geometry.h"
#include "store/unit_store.h"

namespace korv {

constexpr int kMostPins = 255;  // PINMAX
// A pad is on the grid when its centre is this close to a grid point.
constexpr double kGridTolerance_mm = 0.01;

// What a footprint becomes at a pitch.
struct PinPattern {
    std::vector<LOCATION> pins;         // pin k of the unit (the pad numbered k + 1)
    std::vector<std::size_t> pad_of;    // for each pin, the index of its pad in the footprint
    std::vector<std::string> left_out;  // one line per pad that is no pin (holes, MP, no number)
    std::vector<std::string> reasons;   // every reason it cannot be a unit; empty: it can
    // Where grid point (0, 0) lies in the footprint, in millimetres: the footprint's origin
    // (0, 0) when it is kept, else the leftmost and topmost pads.
    double origin_x_mm = 0;
    double origin_y_mm = 0;
    bool accepted() const { return reasons.empty() && !pins.empty(); }
};

// A pad that is a mounting part rather than a pin (a hole without copper, a pad numbered
// "MP", a pad without a number): what it is, or nullptr for a pin's pad.
const char* mounting_part(const KicadPad& pad);
inline bool is_mounting_part(const KicadPad& pad) {
    return mounting_part(pad) != nullptr;
}

// The pins of the unit a footprint becomes at pitch mm a grid step: pad k is pin k, the
// numbered pads numbered 1 to n. Holes without copper (np_thru_hole), pads numbered "MP" and
// pads without a number are mounting parts, not pins: they are left out, each with a line
// in left_out. The pattern keeps the footprint's origin as grid point (0, 0) when every pad
// lies on a grid point from there and none left of it or above it (as export kicad writes
// a unit), and is otherwise moved so that its leftmost and topmost pads (the grid anchor)
// lie on column 0 and row 0. Positions in the reasons are given from the grid anchor.
PinPattern footprint_pattern(const KicadFootprint& fp, double pitch_mm);

// Why the editor would refuse a unit name: "" when it would take it.
std::string unit_name_problem(const std::string& name);

// The unit name made from a KiCad footprint name:
//  1. the name is cut into words at every character that is not a letter or a digit;
//  2. when the letters and digits of all words together are at most 12, they are the name;
//  3. otherwise each word is shortened: a run of digits stays whole, a run of letters of
//     up to two stays whole, a longer run of letters keeps its first letter and its
//     capitals (PinHeader gives PH, Vertical V); the result is cut to 12;
//  4. letters are upper-cased; a name that would read as a number gets an F in front, an
//     empty one is FP;
//  5. when taken(name) is true (another unit of the data set has it), the end of the name
//     gives way to 2, 3, 4 ... until the name is free.
std::string unit_name_from_footprint(std::string_view footprint_name,
                                     const std::function<bool(const std::string&)>& taken);

}  // namespace korv
