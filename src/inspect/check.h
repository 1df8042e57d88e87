// The consistency check of a data set: what the editor would load, looked at as a whole,
// with each finding at the file and line where it can be named.
#pragma once

#include <string>
#include <vector>

#include "store/dataset.h"
#include "store/token_reader.h"  // why_import_never_matches
#include "store/unit_geometry.h"

namespace korv {

struct Finding {
    enum class Severity { warning, error };
    DataFile file = DataFile::library;
    int line = 0;  // 0: no line can be named
    Severity severity = Severity::warning;
    std::string check;    // a short stable name of the kind of finding, for scripts
    std::string message;  // ASCII: names are quoted with their odd bytes as \xNN
};

// The grid the pin editor reaches with the pointer (the keys stop one short of each): the
// one reachable area of the unit geometry.
constexpr int kPinEditorMaxX = unit_reach().last_column;
constexpr int kPinEditorMaxY = unit_reach().last_row;

// Every finding of a loaded data set, ordered by file (in loading order) and line.
std::vector<Finding> check_data_set(const DataSet& data, const DataLayout& layout);

// A name in double quotes, with '"' and '\' escaped and bytes outside printable ASCII as \xNN.
std::string quoted_name(const std::string& name);

}  // namespace korv
