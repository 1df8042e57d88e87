/*
 * Builds the records of a small data set in memory and hands them to the writer in one call, and
 * brings a System up step by step, giving up at the first step that fails.
 */
#include "test_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "support/data_set_writer.h"

namespace korv::test {

void write_data_set(const TempDir& dir, int library_entries, int units) {
    std::vector<SYMREC> entries;
    for (int i = 1; i <= 49; ++i) {
        entries.push_back({27, static_cast<int16_t>(i), "RSV" + std::to_string(i)});
    }
    for (int i = 0; i < library_entries; ++i) {
        const int unit = units > 0 ? i % units : -1;
        entries.push_back({28, static_cast<int16_t>(unit), "PART" + std::to_string(i)});
    }
    std::vector<DataSetUnit> slots;
    for (int s = 0; s < units; ++s) {
        DataSetUnit unit{s, "U" + std::to_string(s), {}};
        // Slots 0 to 3 get 1, 2, 3 and 4 pins and slot 4 starts again at 1; slot 3 has (0,0),
        // (1,0), (0,1) and (1,1).
        for (int k = 0; k < 1 + s % 4; ++k) unit.pins.push_back({k % 2, k / 2});
        slots.push_back(std::move(unit));
    }
    write_data_set_files(dir, "KORVANEX", entries, slots);
}

bool start_system(System& sys) {
    if (start_devices(sys) != nullptr) return false;
    sys.units.clear_names();
    if (!sys.data.load_system() || !sys.data.load_library() || !sys.data.load_units() ||
        !sys.data.load_names()) {
        return false;
    }
    sys.icons.load(CADICON.data(), 0, 199);
    return true;
}

}  // namespace korv::test
