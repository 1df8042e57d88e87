// The careful reading of a whole file that every file of the user's and the desktop's is
// read by (data files, error lists, footprints, the settings, user-dirs.dirs): only a
// regular file is read, and only up to a bound that suits what it holds; anything else (a
// FIFO, a device, a folder, a file past the bound) is refused before a byte of it is taken
// in, with the reason, and a shortage of memory is a refusal, never the end of the
// program. Opening never waits: a FIFO with no writer, or a device, cannot hang a start.
#pragma once

#include <cstddef>
#include <string>

namespace korv {

// Why a file was not read, in the words the command line and the advice of start-up use.
struct FileRefusal {
    enum class Kind { none, missing, folder, not_regular, too_large, unreadable, no_memory };
    Kind kind = Kind::none;
    std::string reason;  // "not found", "a folder, not a file", "too large (...)", ...

    explicit operator bool() const { return kind != Kind::none; }
};

// Reads the whole regular file path into bytes when it holds at most max_bytes; false (and
// bytes empty) when it cannot be opened, is not a regular file, is bigger, cannot be read
// or does not fit into memory, with refusal, when given, saying which. The room bytes has
// is read into as it is, so that one string read into again and again is neither filled
// nor moved each time. A file whose size changes while it is read is read to its end.
bool read_regular_file(const std::string& path, std::size_t max_bytes, std::string& bytes,
                       FileRefusal* refusal = nullptr);
// The same for path taken relative to the open folder descriptor folder (AT_FDCWD: the
// current directory; an absolute path is taken as it is).
bool read_regular_file_at(int folder, const std::string& path, std::size_t max_bytes,
                          std::string& bytes, FileRefusal* refusal = nullptr);

}  // namespace korv
