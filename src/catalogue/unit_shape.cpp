/*
 * Joins a slot's geometry with its name, which stays empty for a slot outside 0 to UINXMAX - 1.
 */
#include "catalogue/unit_shape.h"

namespace korv {

UnitShape unit_shape(const DataSet& data, int slot, double pitch_mm) {
    UnitShape shape;
    static_cast<UnitGeometry&>(shape) = slot_geometry(data.units, slot, pitch_mm);
    shape.slot = slot;
    if (slot >= 0 && slot < UINXMAX) {
        shape.name = data.units.slot_name(slot);
    }
    return shape;
}

}  // namespace korv
