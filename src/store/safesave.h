// Safe saving of the data files: a file is replaced so that a failure at any point leaves
// its old bytes readable (replace_files), old bytes written over in place are first kept in
// the backup folder, temporaries that a killed save left are removed, a store knows whether
// its file changed on disk since it loaded it (DiskCopy), and a session that ended without
// the exit questions keeps its changes in recovery files.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_writer.h"
#include "store/load_problem.h"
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

// Loads the data file name (found in any case, by TextReader::open_data_file) with load,
// the loader's work on the open file; disk, when given, sees the file's bytes. A file that
// cannot be opened, or a shortage of memory, is a failed load with problem saying why.
bool load_data_file(const std::string& name, LoadProblem* problem, DiskCopy* disk,
                    const std::function<bool(TextReader&)>& load);
// replace_file of a store's file: on success disk sees the bytes written.
bool save_data_file(const std::string& path, const std::string& bytes, DiskCopy& disk,
                    SaveReport* report);

// Recovery files: the data of a session that ended without the exit questions, written
// beside its data file under the data file's name and a suffix ".rec", ".rec2", ".rec3" ...
// The suffix for one session: the first for which no file names[i] + suffix exists.
std::string recovery_suffix(const std::vector<std::string>& names);
// The recovery files of the current directory for the data files names (any case): each
// name followed by ".rec" and optional digits, in byte order.
std::vector<std::string> find_recovery_files(const std::vector<std::string>& names);

}  // namespace korv
