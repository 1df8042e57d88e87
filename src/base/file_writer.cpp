#include "base/file_writer.h"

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
#include <map>
#include <set>

#include "base/folders.h"

namespace korv {

namespace {

// The largest file whose old bytes are kept before it is written in place.
constexpr std::size_t kKeptFileMax = std::size_t{64} << 20;
// The largest intent record read back: the names of a big export.
constexpr off_t kRecordMax = off_t{64} << 20;
// Links followed from a path before it counts as a loop.
constexpr int kMaxLinks = 40;
// Files held open between their writing and their flush; the rest are flushed in groups
// of this many, which stays well inside the usual limit of open files.
constexpr std::size_t kOpenAtOnce = 256;
// The marks of side files, after ".NAME": a new version, a second name of an old file, an
// intent record.
constexpr std::string_view kTmpMark = ".tmp";
constexpr std::string_view kOldMark = ".old";
constexpr std::string_view kCommitMark = ".commit";
// The first and the last line of an intent record; a record without its last line was cut
// short before it was durable, so its group never committed.
constexpr std::string_view kRecordHead = "korvlib group\n";
constexpr std::string_view kRecordEnd = "end\n";

// The folder part of path with its final separator ("" for a name without one).
std::string prefix_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string folder_of(const std::string& prefix) {
    return prefix.empty() ? std::string(".") : prefix;
}

// The folder prefix (relative to at) open for reading its entries; null when it cannot be.
DIR* open_folder(int at, const std::string& prefix) {
    const int fd = ::openat(at, folder_of(prefix).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) ::close(fd);
    return dir;
}

// The full path of the folder an open descriptor stands for, or empty.
std::string folder_of_descriptor(int fd) {
    std::string path(4096, '\0');
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(link.c_str(), path.data(), path.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= path.size() || path[0] != '/') return {};
    path.resize(static_cast<std::size_t>(n));
    return path;
}

// The name of a side file of a save beside base: .NAME.KINDPID-N@HOST (.NAME.KINDPID@HOST
// with attempt < 0). The process and the machine in the name tell a stale one from one
// still being written.
std::string side_name(const std::string& prefix, const std::string& base, std::string_view kind,
                      int attempt) {
    std::string name = prefix + "." + base;
    name += kind;
    name += std::to_string(::getpid());
    if (attempt >= 0) name += "-" + std::to_string(attempt);
    const std::string host = host_name();
    if (!host.empty()) name += "@" + host;
    return name;
}

// The file that path names, links followed; the path itself when it names nothing (yet).
// False for a loop of links or a link that cannot be read.
bool follow_links(int at, const std::string& path, std::string& target) {
    std::string p = path;
    for (int hops = 0; hops <= kMaxLinks; ++hops) {
        struct stat st {};
        if (::fstatat(at, p.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) return false;
            target = p;
            return true;
        }
        if (!S_ISLNK(st.st_mode)) {
            target = p;
            return true;
        }
        std::string link(4096, '\0');
        const ssize_t n = ::readlinkat(at, p.c_str(), link.data(), link.size());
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

void sync_folder(int at, const std::string& prefix) {
    const int dfd = ::openat(at, folder_of(prefix).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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

// Reads the whole of an open regular file of at most max bytes.
bool read_open_file(int fd, off_t max, std::string& bytes) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > max) return false;
    bytes.assign(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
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
        std::string reason;
        if (create_new_file(path, bytes, 0600, reason)) {
            sync_folder(AT_FDCWD, folder + "/");
            return path;
        }
        if (errno != EEXIST) return std::string();
    }
    return std::string();
}

// One file of a save on its way.
struct Replacement {
    const FileImage* image = nullptr;
    int at = AT_FDCWD;   // the folder the paths are taken from
    std::string target;  // the file the path names, links followed
    std::string prefix;  // its folder, with the final separator
    std::string base;    // its name
    bool existed = false;
    struct stat old {};
    bool in_place = false;
    // Replaced by rename: the new file, complete, and a second name of the old file.
    std::string tmp;
    std::string keep;
    int tmp_fd = -1;  // the new file while it waits for its flush
    // Written in place: the file open for writing, its old bytes, and where they are kept.
    int fd = -1;
    std::string old_bytes;
    std::string kept;
    bool done = false;  // the old file has been replaced
};

// The first failure of a save is the one reported, with the system's reason for it (errno
// as the failing call left it), unless a reason is given.
void fail_on(SaveReport* report, const std::string& path, const char* reason = nullptr) {
    const int error = errno;
    if (report == nullptr || !report->failed.empty()) return;
    report->failed = path;
    report->reason = reason != nullptr ? reason : error != 0 ? std::strerror(error) : "failed";
}

// Writes the new bytes to a temporary file beside the old one, with the old file's owner,
// group and mode, and leaves it open for its flush. False with use_in_place set when the
// file must be written in place instead (careful mode only): the folder takes no new file,
// or the owner or group cannot be given to one. failed_path names what failed.
bool write_temporary(Replacement& r, WriteMode mode, bool& use_in_place, std::string& failed_path) {
    use_in_place = false;
    const bool careful = mode == WriteMode::careful;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        r.tmp = side_name(r.prefix, r.base, kTmpMark, careful ? attempt : -1);
        // Private while it is written; it gets its mode when it is whole. Never over
        // anything, never through a link planted at the name.
        fd = ::openat(r.at, r.tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      0600);
        if (fd >= 0) break;
        if (errno == EEXIST && careful) continue;
        const int error = errno;
        failed_path = careful ? r.target : r.tmp;
        if (error == EEXIST) {
            // Something of someone else's is in the way: it is left as it is.
            struct stat st {};
            errno =
                ::fstatat(r.at, r.tmp.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode)
                    ? EISDIR
                    : EEXIST;
        } else {
            errno = error;
        }
        use_in_place = careful && r.existed && (error == EACCES || error == EPERM);
        r.tmp.clear();
        return false;
    }
    if (fd < 0) {
        failed_path = r.target;
        r.tmp.clear();
        return false;
    }
    bool ok = write_all(fd, r.image->bytes, 0);
    mode_t file_mode = new_file_mode();
    if (ok && r.existed) {
        struct stat mine {};
        ok = ::fstat(fd, &mine) == 0;
        if (ok && (mine.st_uid != r.old.st_uid || mine.st_gid != r.old.st_gid) &&
            ::fchown(fd, r.old.st_uid, r.old.st_gid) != 0 && careful) {
            // The file would change hands: it is written in place, keeping its owner.
            ok = false;
            use_in_place = true;
        }
        file_mode = r.old.st_mode & 07777;
    }
    // The mode last: writing and fchown clear the set-ID bits, and the owner is the old one.
    ok = ok && ::fchmod(fd, file_mode) == 0;
    if (ok) {
        // The disk starts writing now, while the next files are made; the flush later then
        // mostly finds the work done.
        (void)::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
        r.tmp_fd = fd;
        return true;
    }
    const int error = errno;
    ::close(fd);
    ::unlinkat(r.at, r.tmp.c_str(), 0);
    r.tmp.clear();
    failed_path = r.target;
    errno = error;
    return false;
}

// Flushes and closes the temporaries of plan still open; false with failed set to the
// first that failed.
bool flush_temporaries(std::vector<Replacement>& plan, Replacement*& failed) {
    bool ok = true;
    for (Replacement& r : plan) {
        if (r.tmp_fd < 0) continue;
        if (::fsync(r.tmp_fd) != 0 && ok) {
            ok = false;
            failed = &r;
        }
        if (::close(r.tmp_fd) != 0 && ok) {
            ok = false;
            failed = &r;
        }
        r.tmp_fd = -1;
    }
    return ok;
}

// Makes ready to write the file in place: opens it, reads its old bytes and keeps them in
// the backup folder, flushed, before anything of it is touched.
bool prepare_in_place(Replacement& r) {
    r.in_place = true;
    r.fd = ::openat(r.at, r.target.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (r.fd < 0) return false;
    struct stat now {};
    // The file opened must be the one looked at, still a regular file.
    if (::fstat(r.fd, &now) != 0 || now.st_dev != r.old.st_dev || now.st_ino != r.old.st_ino ||
        !S_ISREG(now.st_mode)) {
        return false;
    }
    if (!read_open_file(r.fd, static_cast<off_t>(kKeptFileMax), r.old_bytes)) return false;
    r.kept = keep_old_bytes(r.base, r.old_bytes);
    return !r.kept.empty();
}

// Puts the old file back after a failure further on; true when its old bytes are readable
// under its name again.
bool put_back(Replacement& r) {
    if (!r.done) return true;
    if (r.in_place) return write_over(r.fd, r.old_bytes);
    if (!r.existed) return ::unlinkat(r.at, r.target.c_str(), 0) == 0;
    return !r.keep.empty() && ::renameat(r.at, r.keep.c_str(), r.at, r.target.c_str()) == 0;
}

// Everything a save leaves behind apart from the files: temporary files, second names,
// open files, and the kept old bytes unless they are still needed.
void clean_up(std::vector<Replacement>& plan, bool keep_backups) {
    for (Replacement& r : plan) {
        if (r.tmp_fd >= 0) ::close(r.tmp_fd);
        r.tmp_fd = -1;
        if (!r.tmp.empty()) ::unlinkat(r.at, r.tmp.c_str(), 0);
        if (!r.keep.empty()) ::unlinkat(r.at, r.keep.c_str(), 0);
        r.keep.clear();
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

// --- Intent records -----------------------------------------------------------------------

// A path as a record holds it: the bare name for a file of the record's folder, otherwise
// the full path, so that a data folder moved elsewhere keeps its records.
std::string recorded_path(int at, const std::string& path, const std::string& record_prefix) {
    if (prefix_of(path) == record_prefix) return path.substr(record_prefix.size());
    if (!path.empty() && path[0] == '/') return path;
    const std::string here = at == AT_FDCWD ? absolute_path(".") : folder_of_descriptor(at);
    return here.empty() ? path : here + "/" + path;
}

// The bytes of a record: the head, then for each file its temporary and its name, each as
// its length, a blank and the path, then the end line.
std::string record_bytes(int at, const std::vector<Replacement*>& renamed,
                         const std::string& prefix) {
    std::string out(kRecordHead);
    for (const Replacement* r : renamed) {
        for (const std::string* p : {&r->tmp, &r->target}) {
            const std::string path = recorded_path(at, *p, prefix);
            out += std::to_string(path.size()) + " " + path + "\n";
        }
    }
    out += kRecordEnd;
    return out;
}

// The pairs (temporary, file) a complete record names, the bare names joined to prefix;
// false for a record that is not complete.
bool parse_record(std::string_view bytes, const std::string& prefix,
                  std::vector<std::pair<std::string, std::string>>& pairs) {
    if (bytes.substr(0, kRecordHead.size()) != kRecordHead) return false;
    std::size_t i = kRecordHead.size();
    std::vector<std::string> paths;
    while (i < bytes.size() && bytes.substr(i) != kRecordEnd) {
        std::size_t length = 0;
        std::size_t digits = 0;
        while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9' && digits < 9) {
            length = length * 10 + static_cast<std::size_t>(bytes[i] - '0');
            ++i;
            ++digits;
        }
        if (digits == 0 || i >= bytes.size() || bytes[i] != ' ') return false;
        ++i;
        if (length == 0 || bytes.size() - i < length + 1 || bytes[i + length] != '\n') {
            return false;
        }
        std::string path(bytes.substr(i, length));
        paths.push_back(path.find('/') == std::string::npos ? prefix + path : path);
        i += length + 1;
    }
    if (i >= bytes.size() || paths.size() % 2 != 0) return false;
    for (std::size_t k = 0; k < paths.size(); k += 2) pairs.emplace_back(paths[k], paths[k + 1]);
    return true;
}

// Writes the intent record of a group into the folder of its first file, flushed, and the
// folders of the group flushed, so that the new names are durable with it. The record's
// path, or empty with errno set.
std::string write_record(int at, const std::vector<Replacement*>& renamed) {
    const std::string& prefix = renamed.front()->prefix;
    const std::string bytes = record_bytes(at, renamed, prefix);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path = side_name(prefix, renamed.front()->base, kCommitMark, attempt);
        std::string reason;
        if (create_new_file_at(at, path, bytes, 0600, reason)) {
            std::set<std::string> folders;
            for (const Replacement* r : renamed) folders.insert(r->prefix);
            for (const std::string& f : folders) sync_folder(at, f);
            return path;
        }
        if (errno != EEXIST) return std::string();
    }
    errno = EEXIST;
    return std::string();
}

// True when entry is a side file of kind for a file of this machine whose process ended;
// base gets the file's name and pid the process's.
bool stale_side_file(const std::string& entry, std::string_view kind, const std::string& host,
                     std::string& base, long& pid) {
    if (entry.size() < 2 || entry[0] != '.') return false;
    std::size_t mark = entry.rfind(kind);
    if (mark == std::string::npos || mark < 2) return false;
    std::string name_host;
    if (!parse_side_tail(std::string_view(entry).substr(mark + kind.size()), pid, name_host)) {
        return false;
    }
    if (!name_host.empty() && name_host != host) return false;
    base = entry.substr(1, mark - 1);
    return process_ended(pid);
}

// Removes the second names of old files that the ended process pid left beside the files
// of a finished group.
void remove_old_names(int at, const std::set<std::string>& targets, long pid,
                      const std::string& host) {
    std::map<std::string, std::set<std::string>> by_folder;
    for (const std::string& t : targets) {
        const std::string prefix = prefix_of(t);
        by_folder[prefix].insert(t.substr(prefix.size()));
    }
    for (const auto& [prefix, bases] : by_folder) {
        DIR* dir = open_folder(at, prefix);
        if (dir == nullptr) continue;
        std::vector<std::string> old;
        while (const dirent* e = ::readdir(dir)) {
            std::string base;
            long owner = 0;
            if (stale_side_file(e->d_name, kOldMark, host, base, owner) && owner == pid &&
                bases.count(base) != 0) {
                old.push_back(prefix + e->d_name);
            }
        }
        ::closedir(dir);
        for (const std::string& p : old) ::unlinkat(at, p.c_str(), 0);
    }
}

// Finishes the groups whose intent records ended processes left in the folder prefix: a
// complete record's temporaries still there are renamed over their files; then the second
// names of old files go, then the record. A record cut short goes at once.
// records: the records of ended processes found there, with their processes. named gets the
// temporaries the complete records name.
void roll_forward(int at, const std::string& prefix, const std::string& host,
                  const std::vector<std::pair<std::string, long>>& records,
                  std::set<std::string>& named) {
    for (const auto& [record, pid] : records) {
        const int fd = ::openat(at, record.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        std::string bytes;
        const bool read = fd >= 0 && read_open_file(fd, kRecordMax, bytes);
        if (fd >= 0) ::close(fd);
        std::vector<std::pair<std::string, std::string>> pairs;
        if (read && parse_record(bytes, prefix, pairs)) {
            std::set<std::string> folders;
            std::set<std::string> targets;
            for (const auto& [tmp, target] : pairs) {
                named.insert(tmp);
                struct stat st {};
                if (::fstatat(at, tmp.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                    S_ISREG(st.st_mode)) {
                    (void)::renameat(at, tmp.c_str(), at, target.c_str());
                }
                folders.insert(prefix_of(target));
                targets.insert(target);
            }
            for (const std::string& f : folders) sync_folder(at, f);
            remove_old_names(at, targets, pid, host);
        }
        // Only a regular file of ours goes; anything else at the name is left as it is.
        struct stat st {};
        if (::fstatat(at, record.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) {
            ::unlinkat(at, record.c_str(), 0);
        }
    }
    if (!records.empty()) sync_folder(at, prefix);
}

}  // namespace

bool parse_side_tail(std::string_view tail, long& pid, std::string& host) {
    std::size_t i = 0;
    while (i < tail.size() && tail[i] >= '0' && tail[i] <= '9') ++i;
    if (i == 0 || i > 9) return false;
    pid = std::stol(std::string(tail.substr(0, i)));
    if (i < tail.size() && tail[i] == '-') {
        const std::size_t from = ++i;
        while (i < tail.size() && tail[i] >= '0' && tail[i] <= '9') ++i;
        if (i == from) return false;
    }
    host.clear();
    if (i == tail.size()) return true;
    if (tail[i] != '@' || i + 1 == tail.size()) return false;
    host = std::string(tail.substr(i + 1));
    return true;
}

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

bool create_new_file(const std::string& path, std::string_view bytes, mode_t mode,
                     std::string& reason) {
    return create_new_file_at(AT_FDCWD, path, bytes, mode, reason);
}

bool create_new_file_at(int folder, const std::string& path, std::string_view bytes, mode_t mode,
                        std::string& reason) {
    const int fd =
        ::openat(folder, path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    bool ok = write_all(fd, bytes, 0) && ::fsync(fd) == 0;
    int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlinkat(folder, path.c_str(), 0);
        reason = std::strerror(error != 0 ? error : EIO);
        errno = error;
    }
    return ok;
}

bool replace_files(std::span<const FileImage> files, SaveReport* report, WriteMode mode,
                   const std::function<bool(std::string_view)>& also_clean) {
    return replace_files_at(AT_FDCWD, files, report, mode, also_clean);
}

bool replace_files_at(int folder, std::span<const FileImage> files, SaveReport* report,
                      WriteMode mode, const std::function<bool(std::string_view)>& also_clean) {
    const int at = folder;
    std::vector<Replacement> plan(files.size());
    // What each file is, and whether it may be replaced at all.
    std::vector<std::string> targets;
    targets.reserve(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        Replacement& r = plan[i];
        r.image = &files[i];
        r.at = at;
        const std::string& path = files[i].path;
        if (path.empty() || path.back() == '/' || !follow_links(at, path, r.target)) {
            fail_on(report, path);
            return fail(plan);
        }
        r.prefix = prefix_of(r.target);
        r.base = r.target.substr(r.prefix.size());
        r.existed = ::fstatat(at, r.target.c_str(), &r.old, AT_SYMLINK_NOFOLLOW) == 0;
        // Only a regular file is replaced; one the user may not write is left as it is, as
        // opening it for writing would have failed.
        if (r.existed && !S_ISREG(r.old.st_mode)) {
            fail_on(report, r.target, "not a regular file");
            return fail(plan);
        }
        if (r.existed && ::faccessat(at, r.target.c_str(), W_OK, 0) != 0) {
            fail_on(report, r.target);
            return fail(plan);
        }
        targets.push_back(r.target);
    }
    finish_and_clean_at(at, targets, also_clean);

    // Every new file complete on disk, or the old bytes of a file to be written in place
    // kept, before any old file is touched.
    std::size_t open_now = 0;
    Replacement* failed = nullptr;
    for (Replacement& r : plan) {
        bool use_in_place = mode == WriteMode::careful && r.existed && r.old.st_nlink > 1;
        std::string failed_path;
        if (!use_in_place && write_temporary(r, mode, use_in_place, failed_path)) {
            if (++open_now == kOpenAtOnce) {
                open_now = 0;
                if (!flush_temporaries(plan, failed)) {
                    fail_on(report, failed->target);
                    return fail(plan);
                }
            }
            continue;
        }
        if (!use_in_place || !prepare_in_place(r)) {
            fail_on(report, failed_path.empty() ? r.target : failed_path);
            return fail(plan);
        }
    }
    if (!flush_temporaries(plan, failed)) {
        fail_on(report, failed->target);
        return fail(plan);
    }

    // The group commits: an intent record, durable, names every new file before the first
    // rename, so that a run after a kill finishes the renames.
    std::vector<Replacement*> renamed;
    for (Replacement& r : plan) {
        if (!r.in_place) renamed.push_back(&r);
    }
    std::string record;
    if (renamed.size() > 1) {
        record = write_record(at, renamed);
        if (record.empty()) {
            fail_on(report, renamed.front()->target);
            return fail(plan);
        }
    }

    // The files written in place first, as running out of room is the likely failure and
    // their old bytes go back into the blocks they had; then the renames, each old file
    // keeping a second name until the whole save is done.
    bool ok = true;
    for (Replacement& r : plan) {
        if (!r.in_place) continue;
        r.done = true;
        if (!write_over(r.fd, r.image->bytes)) {
            ok = false;
            failed = &r;
            break;
        }
    }
    for (Replacement* r : renamed) {
        if (!ok) break;
        if (r->existed && plan.size() > 1 && mode == WriteMode::careful) {
            for (int attempt = 0; attempt < 100; ++attempt) {
                r->keep = side_name(r->prefix, r->base, kOldMark, attempt);
                if (::linkat(at, r->target.c_str(), at, r->keep.c_str(), 0) == 0) break;
                const bool taken = errno == EEXIST;
                r->keep.clear();
                if (!taken) break;
            }
        }
        if (::renameat(at, r->tmp.c_str(), at, r->target.c_str()) != 0) {
            ok = false;
            failed = r;
            break;
        }
        r->tmp.clear();
        r->done = true;
    }
    if (!ok) {
        fail_on(report, failed->target);
        // The new files not yet in place go first, so that no later run finishes the group.
        for (Replacement* r : renamed) {
            if (!r->tmp.empty()) ::unlinkat(at, r->tmp.c_str(), 0);
            r->tmp.clear();
        }
        bool all_back = true;
        for (auto it = plan.rbegin(); it != plan.rend(); ++it) {
            if (!put_back(*it)) {
                all_back = false;
                if (report != nullptr && report->kept.empty()) report->kept = it->kept;
            }
        }
        clean_up(plan, !all_back);
        if (!record.empty()) ::unlinkat(at, record.c_str(), 0);
        return false;
    }
    // Make the renames themselves durable; the new files are in place whatever this says.
    std::set<std::string> folders;
    for (const Replacement* r : renamed) folders.insert(r->prefix);
    for (const std::string& f : folders) sync_folder(at, f);
    // The second names of the old files go before the record, so a run that finds the
    // record still finds what to remove.
    clean_up(plan, false);
    if (!record.empty()) {
        ::unlinkat(at, record.c_str(), 0);
        sync_folder(at, prefix_of(record));
    }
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

void finish_and_clean(std::span<const std::string> paths,
                      const std::function<bool(std::string_view)>& also_clean) {
    finish_and_clean_at(AT_FDCWD, paths, also_clean);
}

void finish_and_clean_at(int folder, std::span<const std::string> paths,
                         const std::function<bool(std::string_view)>& also_clean) {
    const int at = folder;
    const std::string host = host_name();
    // The names whose temporaries may go, by folder.
    std::map<std::string, std::set<std::string>> by_folder;
    for (const std::string& path : paths) {
        std::string target;
        if (!follow_links(at, path, target)) continue;
        const std::string prefix = prefix_of(target);
        by_folder[prefix].insert(target.substr(prefix.size()));
    }
    // Each folder read once: the intent records and the stale temporaries in it.
    struct Found {
        std::vector<std::pair<std::string, long>> records;
        std::vector<std::string> stale;
    };
    std::map<std::string, Found> found;
    for (const auto& [prefix, bases] : by_folder) {
        DIR* dir = open_folder(at, prefix);
        if (dir == nullptr) continue;
        Found& f = found[prefix];
        while (const dirent* e = ::readdir(dir)) {
            std::string base;
            long pid = 0;
            if (stale_side_file(e->d_name, kCommitMark, host, base, pid)) {
                f.records.emplace_back(prefix + e->d_name, pid);
            } else if (stale_side_file(e->d_name, kTmpMark, host, base, pid) &&
                       (bases.count(base) != 0 || (also_clean && also_clean(base)))) {
                f.stale.push_back(prefix + e->d_name);
            }
        }
        ::closedir(dir);
    }
    // Every half-done group first: its temporaries are new versions, not leftovers, and
    // once renamed into place they are no longer there to be removed.
    std::set<std::string> named;
    for (const auto& [prefix, f] : found) roll_forward(at, prefix, host, f.records, named);
    for (const auto& entry : found) {
        for (const std::string& name : entry.second.stale) {
            if (named.count(name) == 0) ::unlinkat(at, name.c_str(), 0);
        }
    }
}

void remove_stale_temporaries(const std::string& path) {
    finish_and_clean(std::span<const std::string>(&path, 1));
}

}  // namespace korv
