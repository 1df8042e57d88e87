/*
 * Loads and saves data files and notes in a DiskCopy the fingerprint of what the disk held, so
 * that changed() can later tell whether the file differs from it. Two helpers deal with recovery
 * files: one picks a suffix that is free for a whole group of names, the other lists the files in
 * the current folder that carry such a suffix.
 */
#include "store/safesave.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "base/folders.h"
#include "base/text.h"
#include "store/textfile.h"

namespace korv {

bool DiskCopy::changed(const std::string& path) const {
    if (!m_known) return false;
    struct stat st {};
    // A file that is gone, or is no regular file, counts as unchanged, as does one that cannot be
    // read below.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // A file past the bound is not one this program wrote or loaded.
    if (static_cast<uint64_t>(st.st_size) > DATA_FILE_MAX) return true;
    std::string bytes;
    if (!read_regular_file(path, DATA_FILE_MAX, bytes)) return false;
    return fingerprint_of(bytes) != m_fingerprint;
}

bool load_data_file(const std::string& name, LoadProblem* problem, DiskCopy* disk,
                    const std::function<bool(TextReader&)>& load) {
    // A shortage of memory (a name line of megabytes, say) is a failed load.
    try {
        TextReader in;
        if (!in.open_data_file(name)) return refuse_file(problem, in.refusal());
        // Noted before the content is parsed, so the fingerprint is known even when load refuses
        // the file.
        if (disk != nullptr) disk->seen_fingerprint(in.fingerprint());
        return load(in);
    } catch (const std::bad_alloc&) {
        return refuse(problem, 0, "does not fit into memory");
    }
}

bool save_data_file(const std::string& path, const std::string& bytes, DiskCopy& disk,
                    SaveReport* report) {
    if (!replace_file(path, bytes, report)) return false;
    // Only after the replacement has succeeded; a failed save leaves the earlier fingerprint for
    // changed() to compare with.
    disk.seen(bytes);
    return true;
}

std::string recovery_suffix(const std::vector<std::string>& names) {
    for (int n = 1;; ++n) {
        const std::string suffix = n == 1 ? ".rec" : ".rec" + std::to_string(n);
        bool free = true;
        for (const std::string& name : names) {
            struct stat st {};
            // One name taken rules the suffix out for the whole group: if only the first has a
            // .rec file, all get .rec2. lstat also counts a symbolic link whose target is missing.
            if (::lstat((name + suffix).c_str(), &st) == 0) free = false;
        }
        if (free) return suffix;
    }
}

std::vector<std::string> find_recovery_files(const std::vector<std::string>& names) {
    std::vector<std::string> found;
    DIR* dir = ::opendir(".");
    if (dir == nullptr) return found;
    while (dirent* e = ::readdir(dir)) {
        const std::string entry = e->d_name;
        for (const std::string& name : names) {
            const std::size_t n = name.size();
            if (entry.size() < n + 4 || !same_ignoring_case(entry.substr(0, n), name) ||
                entry.compare(n, 4, ".rec") != 0) {
                continue;
            }
            // Nothing or digits alone may follow .rec, so tezo.lib.rec and TEZO.LIB.rec2 match
            // tezo.lib, but tezo.lib.rec.bak does not.
            const bool digits =
                std::all_of(entry.begin() + static_cast<std::ptrdiff_t>(n + 4), entry.end(),
                            [](char c) { return c >= '0' && c <= '9'; });
            if (digits) found.push_back(entry);
        }
    }
    ::closedir(dir);
    // readdir gives no fixed order, and names that differ only in case find the same file twice;
    // unique needs equal ones side by side.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

}  // namespace korv
