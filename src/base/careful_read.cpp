#include "base/careful_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>

namespace korv {

namespace {

void refuse(FileRefusal* refusal, FileRefusal::Kind kind, std::string reason) {
    if (refusal != nullptr) *refusal = {kind, std::move(reason)};
}

// What a file that is not a regular one is, in words.
std::string kind_of_file(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a file";
}

// Refuses what is not a regular file within the bound, from what stat says of it.
bool acceptable(const struct stat& st, std::size_t max_bytes, FileRefusal* refusal) {
    using Kind = FileRefusal::Kind;
    if (S_ISDIR(st.st_mode)) {
        refuse(refusal, Kind::folder, "a folder, not a file");
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        refuse(refusal, Kind::not_regular, "not a regular file (" + kind_of_file(st.st_mode) + ")");
        return false;
    }
    if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) > max_bytes) {
        refuse(refusal, Kind::too_large,
               "too large: " + std::to_string(static_cast<uint64_t>(st.st_size)) +
                   " bytes, more than the " + std::to_string(max_bytes) + " that are read");
        return false;
    }
    return true;
}

void refuse_errno(FileRefusal* refusal, int error) {
    using Kind = FileRefusal::Kind;
    if (error == ENOENT || error == ENOTDIR) {
        refuse(refusal, Kind::missing, "not found");
    } else if (error == ENXIO) {  // a socket, or a device without its driver
        refuse(refusal, Kind::not_regular, "not a regular file");
    } else {
        refuse(refusal, Kind::unreadable,
               "cannot be read (" + std::string(std::strerror(error)) + ")");
    }
}

}  // namespace

bool read_regular_file(const std::string& path, std::size_t max_bytes, std::string& bytes,
                       FileRefusal* refusal) {
    return read_regular_file_at(AT_FDCWD, path, max_bytes, bytes, refusal);
}

bool read_regular_file_at(int folder, const std::string& path, std::size_t max_bytes,
                          std::string& bytes, FileRefusal* refusal) {
    using Kind = FileRefusal::Kind;
    bytes.clear();
    if (refusal != nullptr) *refusal = FileRefusal{};
    // What the name is, before it is opened: a device is never opened at all.
    struct stat st {};
    if (::fstatat(folder, path.c_str(), &st, 0) != 0) {
        refuse_errno(refusal, errno);
        return false;
    }
    if (!acceptable(st, max_bytes, refusal)) return false;
    // O_NONBLOCK: should the name have become a FIFO meanwhile, opening it does not wait
    // for a writer (it is refused below); O_NOCTTY: a terminal never becomes the program's.
    const int fd = ::openat(folder, path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        refuse_errno(refusal, errno);
        return false;
    }
    bool ok = ::fstat(fd, &st) == 0;
    if (!ok) {
        refuse_errno(refusal, errno);
    } else {
        ok = acceptable(st, max_bytes, refusal);
    }
    try {
        // Room for the size the file has and one byte more, to see its end; a file that
        // grows meanwhile, or whose size the system does not tell (those of /proc say 0),
        // is read on until its end or until it passes the bound.
        if (ok) bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
        std::size_t got = 0;
        while (ok) {
            if (got == bytes.size()) {
                if (got > max_bytes) {
                    refuse(refusal, Kind::too_large,
                           "too large: more than the " + std::to_string(max_bytes) +
                               " bytes that are read");
                    ok = false;
                    break;
                }
                bytes.resize(std::min(2 * bytes.size(), max_bytes + 1));
            }
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0) {
                if (errno == EINTR) continue;
                refuse_errno(refusal, errno);
                ok = false;
            } else if (n == 0) {
                break;
            } else {
                got += static_cast<std::size_t>(n);
            }
        }
        if (ok) bytes.resize(got);
    } catch (const std::bad_alloc&) {
        refuse(refusal, Kind::no_memory, "does not fit into memory");
        ok = false;
    }
    ::close(fd);
    if (!ok) {
        bytes.clear();
        bytes.shrink_to_fit();
    }
    return ok;
}

}  // namespace korv
