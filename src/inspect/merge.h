// The three-way merge of one data file, as a version control system's merge driver runs it:
// the library by entry name, the unit file and the unit-name table by slot, the system file
// by line. A clean result is what the store writes and its loader takes (the library's and
// the unit store's bounds included); a conflict is written as a block of both sides'
// lines between conflict markers, the first marker naming what conflicts and both values,
// and the count line as if every conflict were settled for ours.
//
// The unit file and the unit-name table are merged one at a time (a driver is run once a
// file), and neither needs the other: a unit keeps its slot on every side, so its record
// and its name are two values of one slot, each merged by that slot alone. A slot that
// both sides filled with different units is a conflict, never moved elsewhere: moving it
// would need the library's entries bound to it renumbered in a call that does not see them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/dataset.h"

namespace korv {

struct MergeConflict {
    std::string what;  // "entry \"74LS08\"", "unit 20", "system line 3"
    std::string text;  // what, then both sides' values, as the first marker gives it
};

struct MergeResult {
    std::string bytes;                     // the merged file
    std::vector<MergeConflict> conflicts;  // none: a clean merge
};

// Merges ours and theirs, both made from base, as files of kind. A side that does not load
// is a conflict of the whole file (both sides' bytes between markers).
MergeResult merge_data_file(DataFile kind, std::string_view base, std::string_view ours,
                            std::string_view theirs);

}  // namespace korv
