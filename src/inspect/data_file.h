// One data file on its own, from its bytes: its kind (by its name, else by what it holds),
// its load through that kind's loader, and the merge-conflict markers a version control
// system leaves in it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "store/dataset.h"

namespace korv {

// The kind a name gives: tezo.sys, and any name ending in .sys, .lib, .unt or .nam, in any
// case; nothing when the name does not tell (a pipe, standard input, a temporary file).
std::optional<DataFile> data_file_kind_by_name(const std::string& name);

// The kind of bytes whose name does not tell: the first of the unit, name and library
// loaders that takes them and leaves nothing unread; nothing when none does (a system file
// is told by its name alone: any ten lines are one).
std::optional<DataFile> data_file_kind_by_content(std::string_view bytes);

// Loads bytes of kind into data through that kind's loader; false with problem saying on
// which line and why it refused them (a merge conflict named as such).
bool load_data_bytes(std::string_view bytes, DataFile kind, DataSet& data, LoadProblem& problem);

// The line (from 1) of the first merge-conflict marker of bytes (a line that starts with
// seven of '<', '|', '=' or '>' and ends or goes on with a blank), 0 when there is none.
int conflict_marker_line(std::string_view bytes);

// "merge conflict at line N", followed by what the first marker says (": entry \"X\": ours
// ..., theirs ..." as the merge driver writes it, ": HEAD" as git does), for bytes that hold
// a conflict marker; line := N. Empty (line 0) for bytes without one.
std::string merge_conflict_reason(std::string_view bytes, int& line);

// What a conflict-marker line stands for ("ours begins", "theirs ends", ...), or nullptr
// when line is none.
const char* conflict_marker_meaning(std::string_view line);

}  // namespace korv
