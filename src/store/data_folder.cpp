/*
 * Ties file access to one directory descriptor: open obtains it, and lookups, reads and writes are
 * made relative to it. Copies of a DataFolder share the descriptor. Without one, the same calls
 * fall back to AT_FDCWD and follow the process's current directory.
 */
#include "store/data_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/folders.h"
#include "base/text.h"

namespace korv {

std::string DataFolder::absolute() const {
    return m_descriptor ? m_absolute : absolute_path(".");
}

std::optional<DataFolder> DataFolder::open(const std::string& path, std::string& error) {
    const std::string given = path.empty() ? std::string(".") : path;
    const int fd = ::open(given.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    DataFolder folder;
    folder.m_path = given;
    folder.m_absolute = absolute_path(given);
    folder.m_descriptor = std::shared_ptr<const int>(new int(fd), [](const int* p) {
        ::close(*p);
        delete p;
    });
    return folder;
}

int DataFolder::descriptor() const {
    return m_descriptor ? *m_descriptor : AT_FDCWD;
}

std::string DataFolder::full_path(const std::string& name) const {
    if (!name.empty() && name[0] == '/') return name;
    return absolute_path(absolute() + "/" + name);
}

std::string DataFolder::find(const std::string& name) const {
    // The exact name when it names a file, links followed.
    struct stat st {};
    // Flag 0 follows links, so a link to a missing file is no exact match and the search goes on;
    // has, in contrast, counts such a link as present.
    if (::fstatat(descriptor(), name.c_str(), &st, 0) == 0) return name;
    std::string best;
    for (const std::string& entry : entries()) {
        // readdir promises no order, so the smallest match is kept to make the choice repeatable:
        // of "Tezo.lib" and "TEZO.LIB" the second wins, as 'E' sorts before 'e'.
        if (same_ignoring_case(entry, name) && (best.empty() || entry < best)) best = entry;
    }
    return best.empty() ? name : best;
}

bool DataFolder::has(const std::string& name) const {
    struct stat st {};
    return ::fstatat(descriptor(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

bool DataFolder::writable() const {
    return ::faccessat(descriptor(), ".", W_OK, 0) == 0;
}

std::vector<std::string> DataFolder::entries() const {
    std::vector<std::string> names;
    // Opens the folder anew because fdopendir takes over the descriptor it is given and closedir
    // closes it; passing the shared one would cut off every copy of this DataFolder.
    const int fd = ::openat(descriptor(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return names;
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        ::close(fd);
        return names;
    }
    while (const dirent* e = ::readdir(dir)) {
        const std::string entry = e->d_name;
        if (entry != "." && entry != "..") names.push_back(entry);
    }
    ::closedir(dir);
    return names;
}

bool DataFolder::read(const std::string& name, std::size_t max_bytes, std::string& bytes,
                      FileRefusal* refusal) const {
    return read_regular_file_at(descriptor(), name, max_bytes, bytes, refusal);
}

bool DataFolder::replace(std::span<const FileImage> files, SaveReport* report, WriteMode mode,
                         const std::function<bool(std::string_view)>& also_clean) const {
    return replace_files_at(descriptor(), files, report, mode, also_clean);
}

void DataFolder::finish_and_clean(std::span<const std::string> names,
                                  const std::function<bool(std::string_view)>& also_clean) const {
    finish_and_clean_at(descriptor(), names, also_clean);
}

}  // namespace korv
