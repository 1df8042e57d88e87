// Making a data set: a new one from the shipped template (the system file and the reserved
// words of the family, no parts and no units), or a copy of the shipped demo. `korvlib init`
// and the first start from the desktop menu both make theirs here.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace korv {

// Where the template is looked for, in order: share/korvlib/template beside the installed
// program (exe is the program's own path), then the source tree of an uninstalled build.
std::vector<std::string> template_candidates(const std::string& exe);
// The same for the demo data set (share/korvlib/demo, examples/demo).
std::vector<std::string> demo_candidates(const std::string& exe);
// The first candidate that holds the four data files, or "".
std::string find_template(const std::vector<std::string>& candidates);
// The path of the running program.
std::string own_program_path();

// True when the folder dir holds a data file (in any case of its name).
bool holds_data_file(const std::string& dir);

// Writes the four data files of template_dir into dir (made when missing), and the work
// folder that the system file names when it is a folder inside dir. Refuses, writing
// nothing, when dir already holds any data file (in any case of its name). Each file is
// created new, never over or through anything at its name. Returns the exit status: 0
// written, 1 refused or failed, 2 the template cannot be read; out and err get the lines of
// `korvlib init`.
int init_data_set(const std::string& dir, const std::string& template_dir, std::ostream& out,
                  std::ostream& err);

// Copies the files of the demo that dest does not hold yet (its source, in the source
// tree, stays there), the folders made as needed; false with the reason in error.
bool copy_demo(const std::string& source, const std::string& dest, std::string& error);

}  // namespace korv
