#include "catalogue/unit_shape.h"

namespace korv {

double grid_pitch_mm(const DataSet&) {
    return 1.27;
}

UnitShape unit_shape(const DataSet& data, int slot) {
    UnitShape shape;
    static_cast<UnitGeometry&>(shape) = slot_geometry(data.units, slot, grid_pitch_mm(data));
    shape.slot = slot;
    if (slot >= 0 && slot < UINXMAX) {
        shape.name = data.units.UNITNAME[static_cast<std::size_t>(slot)].SYM;
    }
    return shape;
}

}  // namespace korv
