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
    if (refusal != nullptr) *refusal = FileRefusal{};
    // Opened first, and then asked what it is: one look-up of the name, and what is read is
    // what was asked about. O_NONBLOCK: a FIFO without a writer does not wait to be opened
    // (it is refused below); O_NOCTTY: a terminal never becomes the program's.
    const int fd = ::openat(folder, path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        bytes.clear();
        // What the name is says more than the error of opening it (a socket, a device
        // that has no driver, a big file that may not be read).
        struct stat st {};
        if (::fstatat(folder, path.c_str(), &st, 0) == 0 && !acceptable(st, max_bytes, refusal)) {
            return false;
        }
        refuse_errno(refusal, error);
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    if (!ok) {
        refuse_errno(refusal, errno);
    } else {
        ok = acceptable(st, max_bytes, refusal);
    }
    std::size_t got = 0;
    try {
        // Room for the size the file has and one byte more, to see its end; a file that
        // grows meanwhile, or whose size the system does not tell (those of /proc say 0),
        // is read on until its end or until it passes the bound. The room bytes already
        // has is used as it is: only what it grows by is filled before it is read into,
        // so a caller that reads many files into one buffer fills little of it.
        const std::size_t want = ok ? static_cast<std::size_t>(st.st_size) + 1 : 0;
        if (want > bytes.capacity()) bytes.clear();  // nothing old to copy when it grows
        if (want > bytes.size()) bytes.resize(want);
        while (ok) {
            if (got > max_bytes) {
                refuse(refusal, Kind::too_large,
                       "too large: more than the " + std::to_string(max_bytes) +
                           " bytes that are read");
                ok = false;
                break;
            }
            if (got == bytes.size()) bytes.resize(std::min(2 * bytes.size(), max_bytes + 1));
            // Never more than one byte past the bound, however big the room is.
            const std::size_t room = std::min(bytes.size(), max_bytes + 1) - got;
            const ssize_t n = ::read(fd, bytes.data() + got, room);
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
    } catch (const std::bad_alloc&) {
        refuse(refusal, Kind::no_memory, "does not fit into memory");
        ok = false;
    }
    ::close(fd);
    if (ok) {
        bytes.resize(got);
    } else {
        bytes.clear();
        bytes.shrink_to_fit();
    }
    return ok;
}

}  // namespace korv
