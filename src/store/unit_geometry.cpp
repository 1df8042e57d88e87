/*
 * Turns a unit's pin bytes into grid points and millimetre positions. slot_geometry finds the
 * record, record_geometry unpacks its pins, and unit_geometry scales them and gathers the extent.
 * The result is a copy that later changes to the store do not touch.
 */
#include "store/unit_geometry.h"

#include <algorithm>
#include <cmath>

namespace korv {

bool UnitGeometry::reachable() const {
    const UnitReach reach = unit_reach();
    // Without pins this is true, as all_of is for an empty range.
    return std::all_of(pins.begin(), pins.end(),
                       [&](const PinPlace& p) { return reach.contains(p.x, p.y); });
}

std::vector<int> UnitGeometry::unreachable_pins() const {
    const UnitReach reach = unit_reach();
    std::vector<int> out;
    for (const PinPlace& p : pins) {
        if (!reach.contains(p.x, p.y)) out.push_back(p.number);
    }
    return out;
}

double UnitGeometry::closest_mm() const {
    // -1 means no pair measured yet; 0 is a real result, from two pins on one grid point.
    double closest = -1;
    for (std::size_t i = 0; i < pins.size(); ++i) {
        for (std::size_t j = i + 1; j < pins.size(); ++j) {
            const double d = std::hypot(pins[i].x_mm - pins[j].x_mm, pins[i].y_mm - pins[j].y_mm);
            if (closest < 0 || d < closest) closest = d;
        }
    }
    return closest;
}

UnitGeometry unit_geometry(const std::vector<LOCATION>& pins, double pitch_mm) {
    UnitGeometry g;
    g.pitch_mm = pitch_mm;
    g.pins.reserve(pins.size());
    for (std::size_t k = 0; k < pins.size(); ++k) {
        PinPlace p;
        p.number = static_cast<int>(k + 1);
        p.x = pins[k].X;
        p.y = pins[k].Y;
        p.x_mm = p.x * pitch_mm;
        p.y_mm = p.y * pitch_mm;
        // The first pin replaces the initial 0, or columns 3 and 5 would give a minimum of 0.
        if (k == 0 || p.x < g.min_x) g.min_x = p.x;
        if (k == 0 || p.y < g.min_y) g.min_y = p.y;
        if (k == 0 || p.x > g.max_x) g.max_x = p.x;
        if (k == 0 || p.y > g.max_y) g.max_y = p.y;
        g.pins.push_back(p);
    }
    return g;
}

UnitGeometry record_geometry(const uint8_t* record, double pitch_mm) {
    std::vector<LOCATION> pins;
    if (record != nullptr) {
        const int count = record[0];
        pins.reserve(static_cast<std::size_t>(count));
        // Bytes are taken unsigned: a position of -1 in the unit file arrives as 255, outside the
        // reachable area.
        for (int k = 0; k < count; ++k) pins.push_back({record[8 + 2 * k], record[9 + 2 * k]});
    }
    return unit_geometry(pins, pitch_mm);
}

UnitGeometry slot_geometry(const UnitStore& units, int slot, double pitch_mm) {
    // Tested before the cast, which would turn slot 65536 into slot 0.
    if (slot < 0 || slot >= UINXMAX) return unit_geometry({}, pitch_mm);
    return record_geometry(units.record_of_slot(static_cast<int16_t>(slot)), pitch_mm);
}

}  // namespace korv
