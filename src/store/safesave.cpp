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
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // A file past the bound is not one this program wrote or loaded.
    if (static_cast<uint64_t>(st.st_size) > DATA_FILE_MAX) return true;
    std::string bytes;
    if (!read_regular_file(path, DATA_FILE_MAX, bytes)) return false;
    return fingerprint_of(bytes) != m_fingerprint;
}

// --- Putting files in place ---------------------------------------------------------------

namespace {

// The largest file whose old bytes are kept before it is written in place.
constexpr std::size_t kKeptFileMax = std::size_t{64} << 20;
// Links followed from a path before it counts as a loop.
constexpr int kMaxLinks = 40;

// The folder part of path with its final separator ("" for a name without one).
std::string prefix_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The name of a temporary file of a save: .NAME.tmpPID-N@HOST beside the file; a second
// name of an old file, kept until the whole save is done, is .NAME.oldPID-N@HOST. The
// process and the machine in the name tell a stale one from one still being written.
std::string side_name(const std::string& prefix, const std::string& base, const char* kind,
                      int attempt) {
    std::string name = prefix + "." + base + "." + kind + std::to_string(::getpid()) + "-" +
                       std::to_string(attempt);
    const std::string host = host_name();
    if (!host.empty()) name += "@" + host;
    return name;
}

// The file that path names, links followed; the path itself when it names nothing (yet).
// False for a loop of links or a link that cannot be read.
bool follow_links(const std::string& path, std::string& target) {
    std::string p = path;
    for (int hops = 0; hops <= kMaxLinks; ++hops) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0) {
            if (errno != ENOENT) return false;
            target = p;
            return true;
        }
        if (!S_ISLNK(st.st_mode)) {
            target = p;
            return true;
        }
        std::string link(4096, '\0');
        const ssize_t n = ::readlink(p.c_str(), link.data(), link.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= link.size()) return false;
        link.resize(static_cast<std::size_t>(n));
        p = link[0] == '/' ? link : prefix_of(p) + link;
    }
    return false;
}

bool write_all(int fd, std::string_view bytes, off_t offset) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                                   offset + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Writes bytes over the open file from its start, cuts it to their length and flushes it.
// Nothing is cut before the new bytes are written, so a file that gets no more room keeps
// every block it had, and its old bytes can be written back into them.
bool write_over(int fd, std::string_view bytes) {
    return write_all(fd, bytes, 0) && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 &&
           ::fsync(fd) == 0;
}

void sync_folder(const std::string& prefix) {
    const std::string folder = prefix.empty() ? "." : prefix;
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        (void)::fsync(dfd);
        ::close(dfd);
    }
}

// The mode a new file gets: 0666 less the process's umask.
mode_t new_file_mode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Writes bytes to a new file of the backup folder, named after base, the time and the
// process, and flushes it; the path, or empty when it could not be written whole.
std::string keep_old_bytes(const std::string& base, std::string_view bytes) {
    const std::string folder = make_backup_folder();
    if (folder.empty()) return std::string();
    char stamp[32] = {};
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    const std::string stem = folder + "/" + base + "-" + stamp + "-" + std::to_string(::getpid());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path = attempt == 0 ? stem : stem + "-" + std::to_string(attempt);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return std::string();
        }
        bool ok = write_all(fd, bytes, 0) && ::fsync(fd) == 0;
        if (::close(fd) != 0) ok = false;
        if (!ok) {
            ::unlink(path.c_str());
            return std::string();
        }
        sync_folder(folder + "/");
        return path;
    }
    return std::string();
}

// One file of a save on its way.
struct Replacement {
    const FileImage* image = nullptr;
    std::string target;  // the file the path names, links followed
    std::string prefix;  // its folder, with the final separator
    std::string base;    // its name
    bool existed = false;
    struct stat old {};
    bool in_place = false;
    // Replaced by rename: the new file, complete, and a second name of the old file.
    std::string tmp;
    std::string keep;
    // Written in place: the file open for writing, its old bytes, and where they are kept.
    int fd = -1;
    std::string old_bytes;
    std::string kept;
    bool done = false;  // the old file has been replaced
};

// The first failure of a save is the one reported, with the system's reason for it (errno
// as the failing call left it), unless a reason is given.
void fail_on(SaveReport* report, const Replacement& r, const char* reason = nullptr) {
    const int error = errno;
    if (report == nullptr || !report->failed.empty()) return;
    report->failed = r.target;
    report->reason = reason != nullptr ? reason : error != 0 ? std::strerror(error) : "failed";
}

// Writes the new bytes to a temporary file beside the old one, with the old file's owner,
// group and mode. False with use_in_place set when the file must be written in place
// instead: the folder takes no new file, or the owner or group cannot be given to one.
bool write_temporary(Replacement& r, bool& use_in_place) {
    use_in_place = false;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        r.tmp = side_name(r.prefix, r.base, "tmp", attempt);
        // Private while it is written; it gets its mode when it is whole.
        fd = ::open(r.tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) {
            use_in_place = r.existed && (errno == EACCES || errno == EPERM);
            r.tmp.clear();
            return false;
        }
    }
    if (fd < 0) {
        r.tmp.clear();
        return false;
    }
    bool ok = write_all(fd, r.image->bytes, 0);
    mode_t mode = new_file_mode();
    if (ok && r.existed) {
        struct stat mine {};
        ok = ::fstat(fd, &mine) == 0;
        if (ok && (mine.st_uid != r.old.st_uid || mine.st_gid != r.old.st_gid) &&
            ::fchown(fd, r.old.st_uid, r.old.st_gid) != 0) {
            // The file would change hands: it is written in place, keeping its owner.
            ok = false;
            use_in_place = true;
        }
        mode = r.old.st_mode & 07777;
    }
    // The mode last: writing and fchown clear the set-ID bits, and the owner is the old one.
    ok = ok && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    if (!ok) {
        ::unlink(r.tmp.c_str());
        r.tmp.clear();
    }
    return ok;
}

// Makes ready to write the file in place: opens it, reads its old bytes and keeps them in
// the backup folder, flushed, before anything of it is touched.
bool prepare_in_place(Replacement& r) {
    r.in_place = true;
    r.fd = ::open(r.target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (r.fd < 0) return false;
    struct stat now {};
    // The file opened must be the one looked at, still a regular file.
    if (::fstat(r.fd, &now) != 0 || now.st_dev != r.old.st_dev || now.st_ino != r.old.st_ino ||
        !S_ISREG(now.st_mode)) {
        return false;
    }
    if (!read_regular_file(r.target, kKeptFileMax, r.old_bytes)) return false;
    r.kept = keep_old_bytes(r.base, r.old_bytes);
    return !r.kept.empty();
}

// Puts the old file back after a failure further on; true when its old bytes are readable
// under its name again.
bool put_back(Replacement& r) {
    if (!r.done) return true;
    if (r.in_place) return write_over(r.fd, r.old_bytes);
    if (!r.existed) return ::unlink(r.target.c_str()) == 0;
    return !r.keep.empty() && ::rename(r.keep.c_str(), r.target.c_str()) == 0;
}

// Everything a save leaves behind apart from the files: temporary files, second names,
// open files, and the kept old bytes unless they are still needed.
void clean_up(std::vector<Replacement>& plan, bool keep_backups) {
    for (Replacement& r : plan) {
        if (!r.tmp.empty()) ::unlink(r.tmp.c_str());
        if (!r.keep.empty()) ::unlink(r.keep.c_str());
        if (r.fd >= 0) ::close(r.fd);
        r.fd = -1;
        if (!r.kept.empty() && !keep_backups) ::unlink(r.kept.c_str());
    }
}

// A failure before any old file was touched: nothing but the side files to remove.
bool fail(std::vector<Replacement>& plan) {
    clean_up(plan, false);
    return false;
}

}  // namespace

std::string host_name() {
    char buf[256] = {};
    if (::gethostname(buf, sizeof buf - 1) != 0) return std::string();
    std::string host = buf;
    for (char& c : host) {
        if (c == '/' || static_cast<unsigned char>(c) < 32) c = '_';
    }
    return host;
}

std::string backup_folder() {
    std::string state;
    const char* xdg = std::getenv("XDG_STATE_HOME");
    if (xdg != nullptr && xdg[0] == '/') {
        state = xdg;
    } else {
        const char* home = std::getenv("HOME");
        std::string h = home != nullptr ? home : "";
        if (h.empty() || h[0] != '/') {
            const passwd* pw = ::getpwuid(::getuid());
            h = pw != nullptr && pw->pw_dir != nullptr ? pw->pw_dir : "";
        }
        if (h.empty() || h[0] != '/') return std::string();
        state = h + "/.local/state";
    }
    return state + "/korvlib/backup";
}

std::string make_backup_folder() {
    const std::string folder = backup_folder();
    std::string error;
    return !folder.empty() && make_folders(folder, error, 0700) ? folder : std::string();
}

bool replace_files(std::span<const FileImage> files, SaveReport* report) {
    std::vector<Replacement> plan(files.size());
    // What each file is, and whether it may be replaced at all.
    for (std::size_t i = 0; i < files.size(); ++i) {
        Replacement& r = plan[i];
        r.image = &files[i];
        const std::string& path = files[i].path;
        if (path.empty() || path.back() == '/' || !follow_links(path, r.target)) {
            r.target = path;
            fail_on(report, r);
            return fail(plan);
        }
        r.prefix = prefix_of(r.target);
        r.base = r.target.substr(r.prefix.size());
        r.existed = ::lstat(r.target.c_str(), &r.old) == 0;
        // Only a regular file is replaced; one the user may not write is left as it is, as
        // opening it for writing would have failed.
        if (r.existed && !S_ISREG(r.old.st_mode)) {
            fail_on(report, r, "not a regular file");
            return fail(plan);
        }
        if (r.existed && ::access(r.target.c_str(), W_OK) != 0) {
            fail_on(report, r);
            return fail(plan);
        }
        remove_stale_temporaries(r.target);
    }

    // Every new file complete on disk, or the old bytes of a file to be written in place
    // kept, before any old file is touched.
    for (Replacement& r : plan) {
        bool use_in_place = r.existed && r.old.st_nlink > 1;
        if (!use_in_place && write_temporary(r, use_in_place)) continue;
        if (!use_in_place || !prepare_in_place(r)) {
            fail_on(report, r);
            return fail(plan);
        }
    }

    // The files written in place first, as running out of room is the likely failure and
    // their old bytes go back into the blocks they had; then the renames, each old file
    // keeping a second name until the whole save is done.
    bool ok = true;
    Replacement* failed = nullptr;
    for (Replacement& r : plan) {
        if (!r.in_place) continue;
        r.done = true;
        if (!write_over(r.fd, r.image->bytes)) {
            ok = false;
            failed = &r;
            break;
        }
    }
    for (Replacement& r : plan) {
        if (!ok) break;
        if (r.in_place) continue;
        if (r.existed && plan.size() > 1) {
            for (int attempt = 0; attempt < 100; ++attempt) {
                r.keep = side_name(r.prefix, r.base, "old", attempt);
                if (::link(r.target.c_str(), r.keep.c_str()) == 0) break;
                const bool taken = errno == EEXIST;
                r.keep.clear();
                if (!taken) break;
            }
        }
        if (::rename(r.tmp.c_str(), r.target.c_str()) != 0) {
            ok = false;
            failed = &r;
            break;
        }
        r.tmp.clear();
        r.done = true;
    }
    if (!ok) {
        fail_on(report, *failed);
        bool all_back = true;
        for (auto it = plan.rbegin(); it != plan.rend(); ++it) {
            if (!put_back(*it)) {
                all_back = false;
                if (report != nullptr && report->kept.empty()) report->kept = it->kept;
            }
        }
        clean_up(plan, !all_back);
        return false;
    }
    // Make the renames themselves durable; the new files are in place whatever this says.
    for (const Replacement& r : plan) {
        if (!r.in_place) sync_folder(r.prefix);
    }
    clean_up(plan, false);
    return true;
}

bool replace_file(const std::string& path, std::string_view bytes, SaveReport* report) {
    const FileImage image{path, std::string(bytes)};
    return replace_files(std::span<const FileImage>(&image, 1), report);
}

bool process_ended(long pid) {
    if (pid <= 0 || pid == ::getpid()) return false;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

void remove_stale_temporaries(const std::string& path) {
    std::string target;
    if (!follow_links(path, target)) return;
    const std::string prefix = prefix_of(target);
    std::string lead = ".";
    lead += target.substr(prefix.size());
    lead += ".tmp";
    const std::string host = host_name();
    DIR* dir = ::opendir(prefix.empty() ? "." : prefix.c_str());
    if (dir == nullptr) return;
    std::vector<std::string> stale;
    while (dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name.compare(0, lead.size(), lead) != 0) continue;
        // PID-N, then @HOST (names without one come from this machine).
        std::size_t i = lead.size();
        const std::size_t pid_from = i;
        while (i < name.size() && name[i] >= '0' && name[i] <= '9') ++i;
        if (i == pid_from || i - pid_from > 9 || i >= name.size() || name[i] != '-') continue;
        const long pid = std::stol(name.substr(pid_from, i - pid_from));
        const std::size_t n_from = ++i;
        while (i < name.size() && name[i] >= '0' && name[i] <= '9') ++i;
        if (i == n_from) continue;
        if (i < name.size() && (name[i] != '@' || name.substr(i + 1) != host)) continue;
        if (!process_ended(pid)) continue;
        stale.push_back(prefix + name);
    }
    ::closedir(dir);
    for (const std::string& name : stale) ::unlink(name.c_str());
}

std::string recovery_suffix(const std::vector<std::string>& names) {
    for (int n = 1;; ++n) {
        const std::string suffix = n == 1 ? ".rec" : ".rec" + std::to_string(n);
        bool free = true;
        for (const std::string& name : names) {
            struct stat st {};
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
            const bool digits =
                std::all_of(entry.begin() + static_cast<std::ptrdiff_t>(n + 4), entry.end(),
                            [](char c) { return c >= '0' && c <= '9'; });
            if (digits) found.push_back(entry);
        }
    }
    ::closedir(dir);
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

}  // namespace korv
