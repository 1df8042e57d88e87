// korvlib diff: two data folders, or two data files of one kind, loaded and compared by the
// differ (inspect/diff.h).
#pragma once

#include <ostream>
#include <string>

namespace korv {

// korvlib diff: a and b are two data folders or two data files of one kind. The exit
// status: 0 the same, 1 different (or the output could not be written), 2 a side cannot be
// read or the two are not of one kind.
int run_diff(const std::string& a, const std::string& b, bool json, std::ostream& out,
             std::ostream& err);

}  // namespace korv
