// One data file as text a person reads and a line diff compares: a record a line, no line
// carrying a position that shifts when an entry is inserted or deleted. Also the reading of
// a file named on the command line (a path, a pipe, or - for standard input) that the
// comparison of two files shares.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "inspect/data_file.h"

namespace korv {

// Reads the file named given whole: - is standard input; a pipe or a device is read to its
// end (at most DATA_FILE_MAX bytes), a regular file by read_regular_file. False with why.
bool read_named_input(const std::string& given, std::string& bytes, std::string& why);

// The kind of the file named given holding bytes: from the name, else from the bytes.
std::optional<DataFile> named_file_kind(const std::string& given, const std::string& bytes);

// The lines of a loaded file of kind: the system file's ten lines, the library entry by
// entry, the units slot by slot with their pins, the unit names slot by slot. Unit names
// are shown where names_known (the data holds tezo.nam's names); numbers adds each
// library entry's number, for people (a line diff then sees every later entry change).
std::string shown_file(const DataSet& data, DataFile kind, bool names_known, bool numbers = false);

// The lines of a file that does not load, as a textconv shows it: one line saying why
// (FILE:LINE: reason), then the file's lines as they are, each conflict marker named.
std::string shown_refused_file(const std::string& file, std::string_view bytes,
                               const LoadProblem& problem);

// A name as the lines show it: as it is when it is plain printable ASCII without blanks at
// its ends or a double quote, else quoted with odd bytes as \xNN.
std::string shown_name(const std::string& name);

struct ShowOptions {
    bool unit_names = true;  // the names of tezo.nam beside the file, when it loads
    bool numbers = false;    // library entries with their numbers
    bool textconv = false;   // never fail: a file that does not load is shown as it is
};

// korvlib show: the exit status 0 shown, 1 the output could not be written, 2 the file
// cannot be read or is of no known kind (with textconv: 0 whenever it was written).
int run_show(const std::string& file, const ShowOptions& options, std::ostream& out,
             std::ostream& err);

}  // namespace korv
