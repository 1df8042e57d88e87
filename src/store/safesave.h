// Safe saving of the data files: a file is replaced so that a failure at any point leaves
// its old bytes readable (replace_files), old bytes written over in place are first kept in
// the backup folder, temporaries that a killed save left are removed, a store knows whether
// its file changed on disk since it loaded it (DiskCopy), and a session that ended without
// the exit questions keeps its changes in recovery files.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/textfile.h"

namespace korv {

// What a store last saw of its data file on disk: the bytes it loaded or saved.
class DiskCopy {
  public:
    void seen(std::string_view bytes) {
        m_known = true;
        m_fingerprint = fingerprint_of(bytes);
    }
    void seen_fingerprint(uint64_t fingerprint) {
        m_known = true;
        m_fingerprint = fingerprint;
    }
    // True when the regular file path now holds other bytes than those last seen (another
    // program, or another copy of this one, saved it meanwhile). A file that is gone, is
    // not a regular file or cannot be read is not reported: writing it loses nothing of
    // another's, and the save itself reports what stands in its way.
    bool changed(const std::string& path) const;

  private:
    bool m_known = false;
    uint64_t m_fingerprint = 0;
};

// One file of a save: where it goes and what it will hold.
struct FileImage {
    std::string path;
    std::string bytes;
};

// How a failed save left things, for telling the operator.
struct SaveReport {
    std::string failed;  // the file that could not be written
    std::string kept;    // where its old bytes lie, when they could not be put back
    std::string reason;  // why it could not be written ("Permission denied")
};

// Replaces every file of files, or none of them. Each file is the one its path names, links
// followed (the link stays a link). A file that is not writable for the user is not
// replaced. Otherwise its new bytes go to a temporary file in its folder, which is flushed
// to disk, given the old file's owner, group and mode, and renamed over it. A file with more
// than one hard link, whose owner or group cannot be given to the temporary file, or whose
// folder takes no temporary file is written in place instead: its old bytes are first kept
// in a file of the backup folder (backup_folder()), flushed to disk, and put back should the
// writing fail. All new files are complete on disk before the first old one is replaced; a
// failure after that puts back those replaced so far. False on any failure, with the old
// files readable; report, when given, says which file failed and where old bytes were left.
bool replace_files(std::span<const FileImage> files, SaveReport* report = nullptr);
// replace_files for one file.
bool replace_file(const std::string& path, std::string_view bytes, SaveReport* report = nullptr);

// The folder where the old bytes of a file written in place are kept while it is written:
// $XDG_STATE_HOME/korvlib/backup, or ~/.local/state/korvlib/backup. Empty when there is no
// home folder to put it in.
std::string backup_folder();
// backup_folder(), made (private to the user) when it is not there yet; empty when it
// cannot be made.
std::string make_backup_folder();

// This machine's name as temporary file names carry it (after "@"), so that one machine
// never takes another's temporary file sharing the folder for a stale one; "/" and control
// bytes as "_", empty when the system tells none.
std::string host_name();

// True when PID names no running process of this machine (and is not this one): the
// temporary files that name it were left by a process that ended before finishing.
bool process_ended(long pid);

// Removes the temporary files that a save of path (links followed) left in its folder when
// the process that made them ended before finishing; those of a process still running, or
// of another machine sharing the folder, are left alone.
void remove_stale_temporaries(const std::string& path);

// Recovery files: the data of a session that ended without the exit questions, written
// beside its data file under the data file's name and a suffix ".rec", ".rec2", ".rec3" ...
// The suffix for one session: the first for which no file names[i] + suffix exists.
std::string recovery_suffix(const std::vector<std::string>& names);
// The recovery files of the current directory for the data files names (any case): each
// name followed by ".rec" and optional digits, in byte order.
std::vector<std::string> find_recovery_files(const std::vector<std::string>& names);

}  // namespace korv
