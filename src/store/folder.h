// Looking up files in a folder without regard to case: the data files of a folder, and the folder
// search of the error-list chooser. Files copied from old disks are often upper case, folders made
// since lower case; the name found is the one used.
#pragma once

#include <string>
#include <vector>

namespace korv {

// The name under which a data file of the folder dir is used: the exact name when that
// file exists, otherwise a name of the folder that differs only in case (the first in byte
// order when there are several), otherwise the exact name.
std::string find_data_file_in(const std::string& dir, const std::string& name);

// What a folder search found: the folder searched, and the names of its regular files
// that match, in the order of the chooser's list.
struct FolderSearch {
    std::string folder;              // empty when no folder was found
    std::vector<std::string> files;  // names as they are in the folder
};

// The regular files that pattern names: a folder part (separated by "\" or "/", relative
// to the folder base, at most 79 characters of pattern in all) and a file part whose
// name and extension are matched separately, each without regard to case, with "*" for any
// run of characters and "?" for any one. A folder that does not exist as written is looked
// for part by part without regard to case. The names are sorted without regard to case
// (bytes compared unsigned, so bytes above 127 follow the letters); names that differ only
// in case keep byte order.
FolderSearch search_folder(const std::string& base, const std::string& pattern);

}  // namespace korv
