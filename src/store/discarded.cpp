#include "store/discarded.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <set>

namespace korv {

namespace {

// The backup folder's list of the sets this program made, oldest first, one name a line:
// the order in which they were made, whatever their names say (a clock once wrong dates a
// set in the future; a name may be taken by something planted there).
constexpr const char* kOrderFile = ".discarded-order";
// A set while it is written: .discarded-STAMP.tmpPID@HOST, renamed into place when whole.
constexpr std::string_view kSetTmpMark = ".tmp";

std::string local_stamp() {
    char stamp[32] = {};
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    return stamp;
}

bool is_folder_not_link(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The names of the sets as the order file lists them, those still there.
std::vector<std::string> listed_order(const std::string& backup) {
    std::vector<std::string> names;
    std::string bytes;
    if (!read_regular_file(backup + "/" + kOrderFile, DATA_FILE_MAX, bytes)) return names;
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::size_t end = bytes.find('\n', i);
        if (end == std::string::npos) end = bytes.size();
        names.push_back(bytes.substr(i, end - i));
        i = end + 1;
    }
    return names;
}

// The sets of the backup folder (names), oldest first: those the order file does not list
// (made before it was kept) by the date and number in their names, then the listed ones
// in the order they were made.
std::vector<std::string> sets_in_order(const std::string& backup) {
    std::set<std::string> present;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(backup, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(kDiscardedPrefix, 0) != 0) continue;
        if (!is_folder_not_link(entry.path().string())) continue;
        present.insert(name);
    }
    std::vector<std::string> listed;
    for (const std::string& name : listed_order(backup)) {
        if (present.count(name) != 0 &&
            std::find(listed.begin(), listed.end(), name) == listed.end()) {
            listed.push_back(name);
        }
    }
    std::vector<std::string> unlisted;
    for (const std::string& name : present) {
        if (std::find(listed.begin(), listed.end(), name) == listed.end()) {
            unlisted.push_back(name);
        }
    }
    // A second set of the same second carries "-2", "-3" ... after the time.
    auto key = [](const std::string& name) {
        const std::size_t stamp_end = std::strlen(kDiscardedPrefix) + 15;  // YYYYMMDD-HHMMSS
        const std::string stamp = name.substr(0, stamp_end);
        int number = 1;
        if (name.size() > stamp_end + 1) number = std::atoi(name.c_str() + stamp_end + 1);
        return std::make_pair(stamp, number);
    };
    std::sort(unlisted.begin(), unlisted.end(),
              [&](const std::string& a, const std::string& b) { return key(a) < key(b); });
    unlisted.insert(unlisted.end(), listed.begin(), listed.end());
    return unlisted;
}

// Removes the sets that an ended process of this machine was writing when it stopped:
// without all their files they are no version to go back to.
void remove_incomplete_sets(const std::string& backup) {
    const std::string host = host_name();
    std::vector<std::string> gone;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(backup, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(std::string(".") + kDiscardedPrefix, 0) != 0) continue;
        const std::size_t mark = name.rfind(kSetTmpMark);
        if (mark == std::string::npos) continue;
        long pid = 0;
        std::string name_host;
        if (!parse_side_tail(std::string_view(name).substr(mark + kSetTmpMark.size()), pid,
                             name_host) ||
            (!name_host.empty() && name_host != host) || !process_ended(pid)) {
            continue;
        }
        if (is_folder_not_link(entry.path().string())) gone.push_back(entry.path().string());
    }
    for (const std::string& path : gone) std::filesystem::remove_all(path, ec);
}

}  // namespace

void remove_incomplete_discarded_sets() {
    const std::string folder = backup_folder();
    if (folder.empty()) return;
    remove_incomplete_sets(folder);
    // A run killed while it rewrote the order of the sets leaves the order's temporary.
    remove_stale_temporaries(folder + "/" + kOrderFile);
}

std::vector<std::string> discarded_sets() {
    std::vector<std::string> sets;
    const std::string folder = backup_folder();
    if (folder.empty()) return sets;
    for (const std::string& name : sets_in_order(folder)) sets.push_back(folder + "/" + name);
    return sets;
}

std::string keep_discarded_set(const std::vector<FileImage>& files, std::string& error) {
    const std::string backup = make_backup_folder();
    if (backup.empty()) {
        error = "no backup folder";
        return std::string();
    }
    remove_incomplete_sets(backup);
    const std::string stamp = local_stamp();

    // The whole set under a name of its own first, each file created new and flushed.
    std::string host = host_name();
    std::string work = backup + "/." + kDiscardedPrefix + stamp + std::string(kSetTmpMark) +
                       std::to_string(::getpid());
    if (!host.empty()) work += "@" + host;
    if (::mkdir(work.c_str(), 0700) != 0) {
        error = work + ": " + std::strerror(errno);
        return std::string();
    }
    auto give_up = [&](const std::string& text) {
        error = text;
        std::error_code ec;
        std::filesystem::remove_all(work, ec);
        return std::string();
    };
    for (const FileImage& f : files) {
        std::string reason;
        if (!create_new_file(work + "/" + f.path, f.bytes, 0600, reason)) {
            return give_up(work + "/" + f.path + ": " + reason);
        }
    }
    const int dfd = ::open(work.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        (void)::fsync(dfd);
        ::close(dfd);
    }

    // Then into place under the first name of its second nothing holds: something planted
    // at a name is passed over, never replaced.
    const std::string stem = backup + "/" + kDiscardedPrefix + stamp;
    std::string folder;
    for (int attempt = 1; attempt <= 100 && folder.empty(); ++attempt) {
        const std::string path = attempt == 1 ? stem : stem + "-" + std::to_string(attempt);
        if (::renameat2(AT_FDCWD, work.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) {
            folder = path;
        } else if (errno != EEXIST && errno != ENOTEMPTY) {
            return give_up(path + ": " + std::strerror(errno));
        }
    }
    if (folder.empty()) return give_up(stem + ": " + std::strerror(EEXIST));
    const int bfd = ::open(backup.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (bfd >= 0) {
        (void)::fsync(bfd);
        ::close(bfd);
    }

    // The new set is the newest in the order; the oldest beyond kDiscardedSetsKept go, and
    // the new one is never among them.
    const std::string made = folder.substr(backup.size() + 1);
    std::vector<std::string> order = sets_in_order(backup);
    order.erase(std::remove(order.begin(), order.end(), made), order.end());
    order.push_back(made);
    while (order.size() > static_cast<std::size_t>(kDiscardedSetsKept)) {
        std::error_code ec;
        std::filesystem::remove_all(backup + "/" + order.front(), ec);
        order.erase(order.begin());
    }
    std::string list;
    for (const std::string& name : order) list += name + "\n";
    (void)replace_file(backup + "/" + kOrderFile, list);
    return folder;
}

}  // namespace korv
