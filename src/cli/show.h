// One data file as text a person reads and a line diff compares: a record a line. Also the
// loading of one data file by its kind, which the comparison of two files shares.
#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "cli/dataset.h"

namespace korv {

// The kind of the data file at path: from its name (tezo.sys, and any name ending in .lib,
// .unt or .nam, in any case), else the first of the library, unit and name loaders that
// takes its contents; nothing when neither says.
std::optional<DataFile> data_file_kind(const std::string& path);

// Loads the file at path, of kind, into data through that kind's loader; false with why
// when it cannot be read or its loader refuses it.
bool load_data_file(const std::string& path, DataFile kind, DataSet& data, std::string& why);

// The lines of a loaded file of kind: the system file's ten lines, the library entry by
// entry, the units slot by slot with their pins, the unit names slot by slot. Unit names
// are shown where names_known (the data holds tezo.nam's names).
std::string shown_file(const DataSet& data, DataFile kind, bool names_known);

// A name as the lines show it: as it is when it is plain printable ASCII without blanks at
// its ends or a double quote, else quoted with odd bytes as \xNN.
std::string shown_name(const std::string& name);

// korvlib show: the exit status 0 shown, 1 the output could not be written, 2 the file
// cannot be read or is of no known kind. With unit_names, the names of tezo.nam beside the
// file (when it is there and loads) are shown with the library's and the units' lines.
int run_show(const std::string& file, bool unit_names, std::ostream& out, std::ostream& err);

}  // namespace korv
