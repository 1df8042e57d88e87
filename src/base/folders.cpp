/*
 * Creates chains of folders, makes paths absolute and tests what a path names. The functions share
 * no state: make_folders tries every leading part of the path in turn and lets one final stat
 * decide, while absolute_path works on the text alone and asks the system only for the current
 * folder. Since stat follows links, a link to a folder counts as a folder.
 */
#include "base/folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace korv {

namespace {

std::string current_folder() {
    std::vector<char> buf(4096);
    while (::getcwd(buf.data(), buf.size()) == nullptr) {
        if (errno != ERANGE) return ".";
        buf.resize(buf.size() * 2);
    }
    return buf.data();
}

}  // namespace

bool make_folders(const std::string& path, std::string& error, unsigned mode) {
    std::size_t from = 0;
    // With "/a/b" the prefixes are "", "/a" and "/a/b"; the empty one before the leading slash is
    // skipped.
    while (from <= path.size()) {
        std::size_t slash = path.find('/', from);
        if (slash == std::string::npos) slash = path.size();
        const std::string prefix = path.substr(0, slash);
        // EEXIST is no failure: the folder may be old, or another process may have just made it. A
        // plain file gives EEXIST too, which the stat after the loop catches.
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

std::string absolute_path(const std::string& path) {
    const std::string full = !path.empty() && path[0] == '/' ? path : current_folder() + "/" + path;
    std::vector<std::string> steps;
    std::size_t i = 0;
    while (i <= full.size()) {
        std::size_t j = full.find('/', i);
        if (j == std::string::npos) j = full.size();
        const std::string step = full.substr(i, j - i);
        if (step == "..") {
            // A ".." at the root has nothing to take away: "/a/../../b" becomes "/b".
            if (!steps.empty()) steps.pop_back();
        } else if (!step.empty() && step != ".") {
            steps.push_back(step);
        }
        i = j + 1;
    }
    std::string out;
    for (const std::string& s : steps) out += "/" + s;
    return out.empty() ? "/" : out;
}

bool path_exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool is_folder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace korv
