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

// The library's entries from 1 (the reserved words, then the library proper), in order.
std::vector<SYMREC> library_entries(const Library& library);

// Two entries that stand for one another (indices into the two lists), or one of a side
// alone (-1 for the other).
struct EntryPair {
    int a = -1;
    int b = -1;
};

// How the entries of xs and ys line up, in order: the entries both keep by name (the k-th
// of a name in xs with the k-th in ys; of those, the longest run in the order of both), and
// between two of them the entries in the same place paired as one entry renamed, the rest
// alone (removed from xs or added in ys). n log n in the entries.
std::vector<EntryPair> line_up_entries(const std::vector<SYMREC>& xs,
                                       const std::vector<SYMREC>& ys);

// What the data sets (or the files of kind, when only one kind was loaded) changed from a
// to b, in a stable order: the system file by line, the library by entry, the units by
// slot. names_known: the unit-name tables of both sides are loaded.
std::vector<Change> data_changes(const DataSet& a, const DataSet& b,
                                 const std::vector<DataFile>& kinds);

}  // namespace korv
