// What changed between two data sets, or two data files of one kind: the system file's
// lines, the library entries added, removed, renamed and rebound, the units added, removed,
// renamed and changed, pin by pin.
#pragma once

#include <string>
#include <vector>

#include "store/dataset.h"

namespace korv {

struct Change {
    std::string text;  // one line as the text output shows it, without its end
    std::string json;  // the same as one JSON object
};

// What the data sets (or the files of kind, when only one kind was loaded) changed from a
// to b, in a stable order: the system file by line, the library by entry, the units by
// slot. names_known: the unit-name tables of both sides are loaded.
std::vector<Change> data_changes(const DataSet& a, const DataSet& b,
                                 const std::vector<DataFile>& kinds);

}  // namespace korv
