// Where a unit's pins lie, as every drawing of the catalogue places them: the grid
// positions of the unit record in pin order, the extent they span, and the length of one
// grid step. The drawings only ask this interface, so a change of origin or pitch reaches
// all of them at once.
#pragma once

#include <string>
#include <vector>

#include "store/dataset.h"

namespace korv {

// One pin: its number (1 for the first pin of the record) and its grid column and row.
struct GridPin {
    int number = 0;
    int x = 0;
    int y = 0;
};

struct UnitShape {
    int slot = 0;
    std::string name;  // as tezo.nam holds it
    std::vector<GridPin> pins;
    // The smallest box of grid points holding every pin (all 0 for a unit without pins).
    int min_x = 0;
    int min_y = 0;
    int max_x = 0;
    int max_y = 0;

    int columns() const { return max_x - min_x; }  // extent in grid steps
    int rows() const { return max_y - min_y; }
};

// The unit of slot as its record holds it; no pins when the slot has no record.
UnitShape unit_shape(const DataSet& data, int slot);

// One grid step in millimetres for the data set: the export's default pitch, 0.05 inch,
// at which the units draw parts of 0.1 inch spacing at their real size.
double grid_pitch_mm(const DataSet& data);

}  // namespace korv
