// A unit as the catalogue draws it: its slot and name with the geometry every drawing of
// a unit takes its pins from (the pins' grid points and centres in millimetres at the data
// set's pitch, pin 1, the extent), so the catalogue places each pin where the export and
// the editor do.
#pragma once

#include <string>

#include "store/dataset.h"
#include "store/unit_geometry.h"

namespace korv {

struct UnitShape : UnitGeometry {
    int slot = 0;
    std::string name;  // as tezo.nam holds it

    // The extent in grid steps, pin centre to pin centre.
    int steps_across() const { return max_x - min_x; }
    int steps_down() const { return max_y - min_y; }
};

// The unit of slot at pitch_mm a grid step; no pins when the slot has no record.
UnitShape unit_shape(const DataSet& data, int slot, double pitch_mm);

}  // namespace korv
