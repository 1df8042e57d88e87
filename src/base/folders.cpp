/*
 * Creates a path's folders from the top down, then confirms with stat that the whole path is a
 * folder.
 */
#include "base/folders.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace korv {

bool make_folders(const std::string& path, std::string& error, unsigned mode) {
    std::size_t from = 0;
    while (from <= path.size()) {
        std::size_t slash = path.find('/', from);
        if (slash == std::string::npos) slash = path.size();
        const std::string prefix = path.substr(0, slash);
        // EEXIST also covers a plain file of that name; a later mkdir or the final stat then
        // fails. The empty prefix before a leading "/" is skipped.
        if (!prefix.empty() && ::mkdir(prefix.c_str(), static_cast<mode_t>(mode)) != 0 &&
            errno != EEXIST) {
            error = prefix + ": " + std::strerror(errno);
            return false;
        }
        from = slash + 1;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        error = path + ": not a folder";
        return false;
    }
    return true;
}

}  // namespace korv
