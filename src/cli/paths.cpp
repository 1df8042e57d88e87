/*
 * Tells whether writing to a path would hit a data file, first by the identity of an existing
 * file, which sees through links and other spellings, then by folder and name, which also covers a
 * data file not there yet.
 */
#include "cli/paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "store/dataset.h"

namespace korv {

namespace {

// Inode numbers are unique only within one device, so both must match.
bool same_file(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

bool names_a_data_file(const std::string& path, const std::string& dir) {
    const std::string full = absolute_path(path);
    const std::size_t slash = full.rfind('/');
    // For "/x" the slash is at 0 and substr would give an empty folder.
    const std::string folder = slash == 0 ? "/" : full.substr(0, slash);
    const std::string base = full.substr(slash + 1);
    struct stat out_st {};
    const bool out_exists = ::stat(full.c_str(), &out_st) == 0;
    for (DataFile f : kDataFileOrder) {
        struct stat data_st {};
        if (out_exists && ::stat(join_path(dir, data_file_name(f)).c_str(), &data_st) == 0 &&
            same_file(out_st, data_st)) {
            return true;
        }
    }
    struct stat folder_st {};
    struct stat dir_st {};
    if (::stat(folder.c_str(), &folder_st) != 0 || ::stat(dir.c_str(), &dir_st) != 0 ||
        !same_file(folder_st, dir_st)) {
        return false;
    }
    for (DataFile f : kDataFileOrder) {
        if (same_ignoring_case(base, data_file_name(f))) return true;
    }
    return false;
}

}  // namespace korv
