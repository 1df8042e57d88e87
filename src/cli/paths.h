// Paths of the command line as the operator sees them. Files are read only through the
// store's careful reader, the data set's through its folder (store/data_folder.h).
#pragma once

#include <string>

#include "base/folders.h"
#include "base/text.h"

namespace korv {

// True when path names one of the data files of folder dir: the same file, or a file of
// dir whose name differs from a data file's only in case (the editor would read it).
bool names_a_data_file(const std::string& path, const std::string& dir);

}  // namespace korv
