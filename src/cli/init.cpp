/*
 * Makes a new data set by copying the template's data files into a folder, on the rule that no
 * file already there is changed. template_candidates lists where a template may be, and
 * find_template picks the first folder that holds all its files. init_data_set then reads the
 * template into memory, enters the target folder, looks for existing data files and creates the
 * new ones, removing its own files again if one fails. The work folder comes last and is optional.
 */
#include "cli/init.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/dataset.h"
#include "cli/paths.h"
#include "store/comlib.h"
#include "store/folder.h"
#include "store/textfile.h"

namespace korv {

namespace {

// Relative to the folder above the program's own: /usr/bin/korvlib leads to
// /usr/bin/../share/korvlib/template.
constexpr const char* kInstalledTemplate = "share/korvlib/template";

// Creates path with the bytes, never over an existing file; false with the reason.
bool create_new_file(const std::string& path, const std::string& bytes, std::string& error) {
    // O_EXCL makes the open fail when the name exists, so a file that appears after init_data_set
    // has looked is still not overwritten.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    std::size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        // write may take fewer bytes than asked, so the loop goes on from done; a signal before
        // any byte was written (EINTR) just repeats the call.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
        } else {
            done += static_cast<std::size_t>(n);
        }
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    // A close can report a late write error, so it counts as a failure like the others.
    if (::close(fd) != 0) ok = false;
    if (!ok) {
        // The message is built before unlink, which could change errno.
        error = path + ": " + std::strerror(errno);
        ::unlink(path.c_str());
    }
    return ok;
}

// The work folder of a system file's third line, when it is a folder inside the data
// folder ("err\" or "err/"); "" for the data folder itself or a path elsewhere.
std::string inner_work_folder(const std::string& sys_bytes) {
    TextReader in;
    in.open_bytes(sys_bytes);
    SystemFile sys;
    sys.sys_load_from(in);
    std::string path = SystemFile::host_path(sys.WORKPATH);
    while (!path.empty() && path.back() == '/') path.pop_back();
    // A colon stands for a drive, as in "C:/err". Any ".." is refused, even inside a name, so the
    // result cannot lead out of the data folder.
    if (path.empty() || path[0] == '/' || path.find(':') != std::string::npos ||
        path.find("..") != std::string::npos) {
        return "";
    }
    return path;
}

}  // namespace

// The installed template comes before the one in the source tree, which is listed only in builds
// that define KORV_SOURCE_DIR. An exe without a slash, or an empty one, adds no installed
// candidate.
std::vector<std::string> template_candidates(const std::string& exe) {
    std::vector<std::string> out;
    const std::size_t slash = exe.rfind('/');
    if (slash != std::string::npos) {
        out.push_back(absolute_path(exe.substr(0, slash) + "/../" + kInstalledTemplate));
    }
#ifdef KORV_SOURCE_DIR
    out.push_back(std::string(KORV_SOURCE_DIR) + "/examples/template");
#endif
    return out;
}

// A folder that lacks even one data file is passed over; "" means that no candidate was complete.
std::string find_template(const std::vector<std::string>& candidates) {
    for (const std::string& dir : candidates) {
        bool whole = true;
        for (DataFile f : kDataFileOrder) {
            if (!path_exists(join_path(dir, data_file_name(f)))) whole = false;
        }
        if (whole) return dir;
    }
    return "";
}

std::string own_program_path() {
    std::string buf(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0) return "";
    // readlink writes no terminating zero, so its count is what gives the length.
    buf.resize(static_cast<std::size_t>(n));
    return buf;
}

int init_data_set(const std::string& dir, const std::string& template_dir, std::ostream& out,
                  std::ostream& err) {
    // Indexed by the DataFile value. The template is read before anything is made, so an
    // unreadable one leaves no trace, and before the folder is entered, so a relative template_dir
    // still holds.
    std::string files[4];
    for (DataFile f : kDataFileOrder) {
        const std::string path = join_path(template_dir, data_file_name(f));
        if (!read_regular_file(path, DATA_FILE_MAX, files[static_cast<int>(f)])) {
            err << "korvlib init: the template file " << path << " cannot be read\n";
            return 2;  // as every subcommand whose input cannot be read
        }
    }
    std::string error;
    if (!make_folders(absolute_path(dir), error)) {
        err << "korvlib init: cannot make the folder " << error << "\n";
        return 1;
    }
    FolderVisit visit;
    if (!visit.enter(dir, error)) {
        err << "korvlib init: cannot enter " << dir << ": " << error << "\n";
        return 1;
    }
    // From here on bare names mean files in the entered folder. A relative dir would no longer
    // lead to it, so messages use this absolute path.
    const std::string where = absolute_path(".");
    std::string existing;
    // Looks for all the files before stopping, so that one message names every one found.
    for (DataFile f : kDataFileOrder) {
        const std::string found = find_data_file(data_file_name(f));
        if (path_exists(found)) existing += (existing.empty() ? "" : ", ") + found;
    }
    if (!existing.empty()) {
        err << "korvlib init: " << where << " already holds " << existing
            << "; nothing written (a data set is never overwritten)\n";
        return 1;
    }
    std::vector<std::string> made;
    for (DataFile f : kDataFileOrder) {
        const std::string& name = data_file_name(f);
        if (!create_new_file(name, files[static_cast<int>(f)], error)) {
            // made lists only files this run created, so no one else's file is removed;
            // create_new_file has already removed the one that failed.
            for (const std::string& m : made) ::unlink(m.c_str());
            // error starts with the bare file name, so joining it to where gives the full path and
            // then the reason.
            err << "korvlib init: " << join_path(where, error) << "; nothing written\n";
            return 1;
        }
        made.push_back(name);
    }
    out << "korvlib init: new data set in " << where << ": " << data_file_name(DataFile::system)
        << ", " << data_file_name(DataFile::library) << " (the reserved words, no parts), "
        << data_file_name(DataFile::units) << " and " << data_file_name(DataFile::names)
        << " (no units)\n";
    const std::string work = inner_work_folder(files[static_cast<int>(DataFile::system)]);
    if (!work.empty() && !path_exists(work)) {
        // The data set is complete by now, so a failed mkdir only leaves this line out and the
        // result stays 0.
        if (::mkdir(work.c_str(), 0777) == 0) {
            out << "korvlib init: error lists (*.err) go in " << join_path(where, work) << "/\n";
        }
    }
    out << "Start the editor with: korvlib " << shell_word(where) << "\n";
    return 0;
}

}  // namespace korv
