// The one writer of every file the program writes: data files, recovery files, discarded
// sets, exports, settings and screenshots. A file is replaced so that a failure or a kill at
// any point leaves its old bytes or its new bytes, whole:
//
// - Each new version is written to a temporary file beside the file it replaces, created
//   exclusively and never through a link planted at its name (O_EXCL|O_NOFOLLOW), given the
//   old file's owner, group and mode, and flushed.
// - Files that belong together commit as a group: when every new version is complete, an
//   intent record naming the group is made durable; then the renames; then the record is
//   removed. A group of one file needs no record, its rename being the commit.
// - Every run finishes (rolls forward) a group whose intent record it finds, before it
//   removes the temporary files of ended processes; a temporary named in a record is never
//   taken for a stale one. A record that was not complete names a group that never
//   committed: it goes, and so do that group's temporaries.
#pragma once

#include <sys/types.h>

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korv {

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

// How a group is written.
enum class WriteMode {
    // Data files: a file with more than one hard link, whose owner cannot be given to a new
    // file or whose folder takes no new file is written in place after its old bytes are
    // kept in the backup folder; a temporary name in use is passed over for the next.
    careful,
    // Many files of one folder (an export): the temporaries are written one after the other
    // with the disk starting on each at once and flushed together; each file has one
    // temporary name (.NAME.tmpPID@HOST) and something in its way stops the whole group, as
    // does a folder that takes no new file. Links are followed and kept, as for data files.
    batch,
};

// Replaces every file of files, or none of them. Each file is the one its path names, links
// followed (the link stays a link). A file that is not writable for the user is not
// replaced. Otherwise its new bytes go to a temporary file in its folder, which is flushed
// to disk, given the old file's owner, group and mode, and renamed over it (the group
// committed by an intent record when it holds more than one file). In the careful mode a
// file with more than one hard link, whose owner or group cannot be given to the temporary
// file, or whose folder takes no temporary file is written in place instead: its old bytes
// are first kept in a file of the backup folder (backup_folder()), flushed to disk, and put
// back should the writing fail. Before anything is written, a half-done group of an ended
// process in the files' folders is finished and stale temporaries of the files (and, when
// given, of every name for which also_clean holds) are removed. False on any failure, with
// the old files readable; report, when given, says which file failed and where old bytes
// were left.
bool replace_files(std::span<const FileImage> files, SaveReport* report = nullptr,
                   WriteMode mode = WriteMode::careful,
                   const std::function<bool(std::string_view)>& also_clean = {});
// replace_files with every path taken relative to the open folder descriptor folder
// (AT_FDCWD: the current directory; absolute paths as they are). The data files of a data
// folder are written so, and an intent record names them relative to that folder.
bool replace_files_at(int folder, std::span<const FileImage> files, SaveReport* report = nullptr,
                      WriteMode mode = WriteMode::careful,
                      const std::function<bool(std::string_view)>& also_clean = {});
// replace_files for one file.
bool replace_file(const std::string& path, std::string_view bytes, SaveReport* report = nullptr);

// Creates path as a new file (never over anything, never through a link) holding bytes,
// flushed, with mode (less the umask). False with the reason when it cannot.
bool create_new_file(const std::string& path, std::string_view bytes, mode_t mode,
                     std::string& reason);
// create_new_file with path relative to the open folder descriptor folder.
bool create_new_file_at(int folder, const std::string& path, std::string_view bytes, mode_t mode,
                        std::string& reason);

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

// The process and machine of a side file's name after its kind mark (".tmp", ".old",
// ".commit"): "PID", "PID-N", each optionally followed by "@HOST". False when the rest is
// not of that form; host empty when the name carries none.
bool parse_side_tail(std::string_view tail, long& pid, std::string& host);

// Finishes the groups that ended processes left half committed in the folders of paths
// (links followed), then removes the temporary files that saves of paths left there when
// their process ended before finishing; those of a process still running, or of another
// machine sharing the folder, are left alone. also_clean, when given, names further files
// whose stale temporaries go too.
void finish_and_clean(std::span<const std::string> paths,
                      const std::function<bool(std::string_view)>& also_clean = {});
// finish_and_clean with the paths relative to the open folder descriptor folder.
void finish_and_clean_at(int folder, std::span<const std::string> paths,
                         const std::function<bool(std::string_view)>& also_clean = {});
// finish_and_clean for one file.
void remove_stale_temporaries(const std::string& path);

}  // namespace korv
