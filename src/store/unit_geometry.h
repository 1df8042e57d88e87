// A unit's pins as a drawing in millimetres: where each pin lies at a given pitch, the
// origin, pin 1 and the extent, and the part of the grid the pin editor reaches. The
// export, the import, the check, the pin editor and the catalogue all take a unit's
// geometry from here, so that what one of them draws or accepts the others agree with.
#pragma once

#include <cstdint>
#include <vector>

#include "store/unit_store.h"

namespace korv {

// The grid points the pin editor puts pins on: columns 0 to kReachLastColumn and rows 0
// to kReachLastRow. The pointer is held to the pixels (319, 50) to (639, 399) of the unit
// area, which at scale 1 are the grid points (0, 0) to (35, 39); the cursor keys stop one
// point short of that (at the last point the port shows), so the pointer's limit is the
// one the editor really reaches.
inline constexpr int kReachLastColumn = 35;
inline constexpr int kReachLastRow = 39;

struct UnitReach {
    int last_column = kReachLastColumn;
    int last_row = kReachLastRow;
    int columns() const { return last_column + 1; }
    int rows() const { return last_row + 1; }
    bool contains(int x, int y) const {
        return x >= 0 && y >= 0 && x <= last_column && y <= last_row;
    }
};

// The one reachable area; every user of it calls this.
constexpr UnitReach unit_reach() {
    return UnitReach{};
}

// One pin of a unit: its number (1 for the first pin of the record), its grid point and
// its centre in millimetres. Grid point (0, 0) is the footprint's origin; x runs right and
// y runs down, in grid steps and in millimetres alike.
struct PinPlace {
    int number = 0;
    int x = 0;
    int y = 0;
    double x_mm = 0;
    double y_mm = 0;
};

// The geometry of a unit at a pitch.
struct UnitGeometry {
    double pitch_mm = 0;
    std::vector<PinPlace> pins;  // in pin order: pins[0] is pin 1
    // The extent in grid steps: the smallest and largest column and row of the pins (all
    // 0 without pins).
    int min_x = 0, min_y = 0, max_x = 0, max_y = 0;

    bool empty() const { return pins.empty(); }
    const PinPlace* pin1() const { return pins.empty() ? nullptr : &pins.front(); }
    int columns() const { return pins.empty() ? 0 : max_x - min_x + 1; }
    int rows() const { return pins.empty() ? 0 : max_y - min_y + 1; }
    // The extent in millimetres, pin centre to pin centre.
    double min_x_mm() const { return min_x * pitch_mm; }
    double min_y_mm() const { return min_y * pitch_mm; }
    double max_x_mm() const { return max_x * pitch_mm; }
    double max_y_mm() const { return max_y * pitch_mm; }
    double width_mm() const { return (max_x - min_x) * pitch_mm; }
    double height_mm() const { return (max_y - min_y) * pitch_mm; }
    // The middle of the extent, in millimetres.
    double centre_x_mm() const { return (min_x + max_x) * pitch_mm / 2; }
    double centre_y_mm() const { return (min_y + max_y) * pitch_mm / 2; }
    // Every pin inside the reachable area.
    bool reachable() const;
    // The numbers of the pins outside the reachable area, in pin order.
    std::vector<int> unreachable_pins() const;
    // The smallest distance between two pin centres in millimetres; -1 with fewer than two
    // pins.
    double closest_mm() const;
};

// The geometry of pins at pitch_mm millimetres a grid step.
UnitGeometry unit_geometry(const std::vector<LOCATION>& pins, double pitch_mm);
// The geometry of a record as it lies in the store (its NUM, then the pins from byte 8).
UnitGeometry record_geometry(const uint8_t* record, double pitch_mm);
// The geometry of slot's current record; empty when the slot has no record.
UnitGeometry slot_geometry(const UnitStore& units, int slot, double pitch_mm);

}  // namespace korv
