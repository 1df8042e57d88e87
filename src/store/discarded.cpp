/*
 * Keeps the data files of given-up edits as dated folders inside the backup folder, and lists
 * those folders by age. keep_discarded_set claims a new folder, writes the files through
 * replace_files and then uses discarded_sets to find the oldest sets to remove. The folder name is
 * the sole record of a set's age, so the stamp format and the sort key must change together.
 */
#include "store/discarded.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace korv {

namespace {

std::string local_stamp() {
    char stamp[32] = {};
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    return stamp;
}

}  // namespace

std::vector<std::string> discarded_sets() {
    std::vector<std::string> sets;
    const std::string folder = backup_folder();
    if (folder.empty()) return sets;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // Other entries of the backup folder, such as old bytes kept during a save, are passed
        // over and so are never removed as surplus sets.
        if (name.rfind(kDiscardedPrefix, 0) != 0 || !entry.is_directory(ec)) continue;
        sets.push_back(entry.path().string());
    }
    // The names hold the date and time, so their order is the order they were made in; a
    // second set of the same second carries "-2", "-3" ... after the time.
    auto key = [](const std::string& path) {
        const std::string name = std::filesystem::path(path).filename().string();
        const std::size_t stamp_end = std::strlen(kDiscardedPrefix) + 15;  // YYYYMMDD-HHMMSS
        const std::string stamp = name.substr(0, stamp_end);
        int number = 1;
        // For "discarded-20261221-031518-10" the stamp ends at 25 and the number starts at 26,
        // giving 10. Compared as an integer it sorts after 2, where plain text order would put it
        // before.
        if (name.size() > stamp_end + 1) number = std::atoi(name.c_str() + stamp_end + 1);
        return std::make_pair(stamp, number);
    };
    std::sort(sets.begin(), sets.end(),
              [&](const std::string& a, const std::string& b) { return key(a) < key(b); });
    return sets;
}

std::string keep_discarded_set(const std::vector<FileImage>& files, std::string& error) {
    const std::string backup = make_backup_folder();
    if (backup.empty()) {
        error = "no backup folder";
        return std::string();
    }
    const std::string stem = backup + "/" + kDiscardedPrefix + local_stamp();
    std::string folder;
    for (int attempt = 1; attempt <= 100 && folder.empty(); ++attempt) {
        const std::string path = attempt == 1 ? stem : stem + "-" + std::to_string(attempt);
        // mkdir fails on an existing name, so it both tests and claims the folder in one step. A
        // taken name leads to the next suffix, up to "-100"; another error ends the attempt.
        if (::mkdir(path.c_str(), 0700) == 0) {
            folder = path;
        } else if (errno != EEXIST) {
            error = backup + ": " + std::strerror(errno);
            return std::string();
        }
    }
    if (folder.empty()) {
        error = stem + ": " + std::strerror(EEXIST);
        return std::string();
    }
    std::vector<FileImage> images;
    for (const FileImage& f : files) images.push_back({folder + "/" + f.path, f.bytes});
    SaveReport report;
    // On failure the new folder is removed, so that discarded_sets does not list an incomplete
    // set.
    if (!replace_files(images, &report)) {
        error = report.failed.empty() ? folder : report.failed;
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        return std::string();
    }
    // The newest sets stay; the new one is among them.
    std::vector<std::string> sets = discarded_sets();
    // Runs after the new set is written, so a failed write costs no older set. With 21 sets the
    // front one goes; it leaves the list even if its removal fails, which lets the loop end.
    while (sets.size() > static_cast<std::size_t>(kDiscardedSetsKept)) {
        std::error_code ec;
        std::filesystem::remove_all(sets.front(), ec);
        sets.erase(sets.begin());
    }
    return folder;
}

}  // namespace korv
