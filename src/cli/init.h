// A new data set from the shipped template: the system file and the reserved words of the
// family, no parts and no units.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace korv {

// Where the template is looked for, in order: share/korvlib/template beside the installed
// program (exe is the program's own path), then the source tree of an uninstalled build.
std::vector<std::string> template_candidates(const std::string& exe);
// The first candidate that holds the four data files, or "".
std::string find_template(const std::vector<std::string>& candidates);
// The path of the running program.
std::string own_program_path();

// Writes the four data files of template_dir into dir (made when missing), and the work
// folder that the system file names when it is a folder inside dir. Refuses, writing
// nothing, when dir already holds any data file (in any case of its name). Returns the
// exit status: 0 written, 1 refused or failed, 2 the template cannot be read.
int init_data_set(const std::string& dir, const std::string& template_dir, std::ostream& out,
                  std::ostream& err);

}  // namespace korv
