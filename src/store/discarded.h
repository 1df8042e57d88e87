// Discarded edits: when the operator answers N at a question to replace a data file, the
// version given up is not lost but kept as a set of data files in a folder of its own in the
// backup folder, named for the local date and time ("discarded-20261221-031518"). A set holds
// all four data files as the session had them, so the editor runs on it as on any data
// folder; copying its tezo.lib (or tezo.nam and tezo.unt) back into the data folder takes the
// version back. A set is written whole under a hidden name and then renamed into place; the
// newest kDiscardedSetsKept sets by the order they were made in are kept, older ones
// removed, and the set just written is always among those kept.
#pragma once

#include <string>
#include <vector>

#include "store/disk_copy.h"
#include "store/folder.h"
#include "store/textfile.h"

namespace korv {

constexpr int kDiscardedSetsKept = 20;
inline constexpr const char* kDiscardedPrefix = "discarded-";

// Writes FILES (each a bare file name and its bytes) as a new set of the backup folder and
// removes the oldest sets beyond kDiscardedSetsKept; sets that an ended process left half
// written go first. The set's folder, or empty with ERROR saying why.
std::string keep_discarded_set(const std::vector<FileImage>& files, std::string& error);

// Removes the sets that ended processes of this machine left half written in the backup
// folder (start-up does it, as does keeping a set).
void remove_incomplete_discarded_sets();

// The sets of the backup folder, oldest first (full paths).
std::vector<std::string> discarded_sets();

}  // namespace korv
