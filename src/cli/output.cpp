/*
 * Reports each failed write as one line on err, with the reason taken from errno, and tells the
 * caller by returning false. Bytes for standard output are written and then handed to
 * finish_standard_output for the flush, while a file's target is checked before replace_file
 * touches it. Because the reason rests on errno, it is zeroed just before each write or flush, and
 * no call that could change it may come between the failure and the message.
 */
#include "cli/output.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "base/quote.h"
#include "cli/paths.h"
#include "store/disk_copy.h"
#include "store/textfile.h"

namespace korv {

std::string failure_reason(int error_number, const char* otherwise) {
    return error_number != 0 ? std::strerror(error_number) : otherwise;
}

bool finish_standard_output(const char* command, std::ostream& out, std::ostream& err) {
    // A stream that failed before keeps the errno of the write that failed.
    if (out) {
        errno = 0;
        out.flush();
        if (out) return true;
    }
    err << "korvlib " << command
        << ": standard output: " << failure_reason(errno, "it could not be written") << "\n";
    return false;
}

bool write_standard_output(const char* command, std::string_view bytes, std::ostream& out,
                           std::ostream& err) {
    // A stream can fail without setting errno; a value left by some earlier call would then be
    // printed as the reason.
    errno = 0;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        err << "korvlib " << command
            << ": standard output: " << failure_reason(errno, "it could not be written") << "\n";
        return false;
    }
    // Buffered bytes may fail only when flushed, for example on a full disk, so a good write alone
    // proves nothing.
    return finish_standard_output(command, out, err);
}

bool write_output_file(const char* command, const std::string& path, const std::string& data_dir,
                       std::string_view bytes, std::ostream& err) {
    const std::string shown = quoted_for_terminal(path);
    if (names_a_data_file(path, data_dir)) {
        err << "korvlib " << command << ": " << shown
            << " is a data file of the data set; it is never written\n";
        return false;
    }
    // The saver replaces regular files only, and leaves errno as the step that failed set
    // it: the reason to give.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        err << "korvlib " << command << ": " << shown << ": "
            << (S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file") << "\n";
        return false;
    }
    // For a new file the stat above has just left ENOENT in errno.
    errno = 0;
    if (!replace_file(path, bytes)) {
        err << "korvlib " << command << ": " << shown << ": "
            << failure_reason(errno, "it could not be written whole") << "\n";
        return false;
    }
    return true;
}

std::string plural(long n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace korv
