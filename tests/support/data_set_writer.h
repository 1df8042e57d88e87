// A data set written for a test by the stores' own file writers, so that the files a test
// starts from are laid out exactly as the program writes them: tezo.sys, tezo.lib, tezo.unt
// and tezo.nam in a temporary folder.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "store/library.h"
#include "store/unit_store.h"
#include "support/temp_folder.h"

namespace korv::test {

// A unit of a test data set: its slot, its name and its pins' grid positions.
struct DataSetUnit {
    int slot = 0;
    std::string name;
    std::vector<std::pair<int, int>> pins;
};

// Writes the four data files into dir: tezo.sys titled title (work folder err\), tezo.lib
// with entries as entries 1 on (the reserved words first), and the units with their names.
// Throws when the stores refuse an entry or a unit, as the data set would not be what the
// test asked for.
inline void write_data_set_files(const TempFolder& dir, const std::string& title,
                                 const std::vector<SYMREC>& entries,
                                 const std::vector<DataSetUnit>& units) {
    dir.write("tezo.sys", crlf({title, "board\\", "err\\", "net\\"}));
    auto library = std::make_unique<Library>();
    library->cut_at(1);
    for (const SYMREC& entry : entries) {
        if (library->add_entry(entry) < 0) throw std::runtime_error("library entry refused");
    }
    dir.write("tezo.lib", library->lib_file_bytes());
    auto store = std::make_unique<UnitStore>();
    for (const DataSetUnit& unit : units) {
        UNITREC record{};
        record.NUM = static_cast<uint8_t>(unit.pins.size());
        for (std::size_t k = 0; k < unit.pins.size(); ++k) {
            record.LOC[k] = {static_cast<uint8_t>(unit.pins[k].first),
                             static_cast<uint8_t>(unit.pins[k].second)};
        }
        if (!store->create_unit(static_cast<int16_t>(unit.slot), unit.name,
                                unitrec_to_bytes(record))) {
            throw std::runtime_error("unit refused: " + unit.name);
        }
    }
    dir.write("tezo.unt", store->unit_file_bytes());
    dir.write("tezo.nam", store->uname_file_bytes());
}

}  // namespace korv::test
