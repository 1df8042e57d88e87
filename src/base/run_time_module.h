// Parts of the program that need large libraries (the window's SDL, the printer's CUPS)
// are modules loaded when they are first used, so a subcommand starts without loading
// and initialising libraries it never calls. A module is korvlib-NAME.so in lib/korvlib/
// beside the program's folder as installed (PREFIX/bin/korvlib, PREFIX/lib/korvlib/), or
// in lib/korvlib/ of the program's own folder in a build tree.
#pragma once

#include <string>
#include <vector>

namespace korv {

// Where the module file is looked for, first to last, for the program at program_path.
std::vector<std::string> module_candidates(const std::string& program_path,
                                           const std::string& module_file);

// Opens the module (once; it stays loaded) and returns the address of its function
// entry_name. Null when it cannot: error then says why, naming the file that was
// missing or the library the module needs and the system could not load.
void* open_module_entry(const std::string& program_path, const std::string& module_file,
                        const char* entry_name, std::string& error);

}  // namespace korv
