// korvlib catalogue: the data set's units drawn to scale with the library beside them, as
// PDF (printable), SVG (one drawing per unit, or one sheet) or one web page.
#pragma once

#include <ostream>
#include <string>

namespace korv {

struct Command;

// The format a catalogue is written in: --format when given, else the output's name
// (.pdf, .svg, .html or .htm; a name ending in "/" is a folder of SVG drawings), else PDF
// when it is only printed. Empty when none can be told.
std::string catalogue_format(const std::string& format_option, const std::string& output,
                             bool print);

// Writes (and prints) the catalogue of cmd.dir; the exit status: 0 done, 1 the output could
// not be written or printed, 2 a usage error or the data set cannot be read.
int run_catalogue(const Command& cmd, std::ostream& out, std::ostream& err);

}  // namespace korv
