#include "catalogue/unit_shape.h"

#include <algorithm>

namespace korv {

UnitShape unit_shape(const DataSet& data, int slot) {
    UnitShape shape;
    shape.slot = slot;
    if (slot < 0 || slot >= UINXMAX) return shape;
    shape.name = data.units.UNITNAME[static_cast<std::size_t>(slot)].SYM;
    const uint8_t* rec = data.units.record_of_slot(static_cast<int16_t>(slot));
    if (rec == nullptr) return shape;
    for (int k = 0; k < rec[0]; ++k) {
        const GridPin pin{k + 1, rec[8 + 2 * k], rec[9 + 2 * k]};
        if (k == 0) {
            shape.min_x = shape.max_x = pin.x;
            shape.min_y = shape.max_y = pin.y;
        }
        shape.min_x = std::min(shape.min_x, pin.x);
        shape.max_x = std::max(shape.max_x, pin.x);
        shape.min_y = std::min(shape.min_y, pin.y);
        shape.max_y = std::max(shape.max_y, pin.y);
        shape.pins.push_back(pin);
    }
    return shape;
}

double grid_pitch_mm(const DataSet&) {
    return 1.27;
}

}  // namespace korv
