// The folder a data set lies in. It is held open from the moment it is named, so that the
// files of one data set are found, read and replaced in that one folder whatever happens to
// its path meanwhile, and the process never needs to change its current directory. Messages
// name it by the path as the operator gave it, or by its absolute form.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/careful_read.h"
#include "base/file_writer.h"

namespace korv {

class DataFolder {
  public:
    // The current directory, as it is whenever a file is used (the default when no folder
    // is named).
    DataFolder() = default;
    // Opens the folder path ("" stands for "."), as the operator gave it; nothing, with the
    // system's reason in error, when it is no folder that can be opened.
    static std::optional<DataFolder> open(const std::string& path, std::string& error);

    // The path as given ("." for the current directory), and its absolute form as it was when
    // the folder was opened (for the current directory: as it is now).
    const std::string& path() const { return m_path; }
    std::string absolute() const;
    // The open folder descriptor the files are taken relative to (AT_FDCWD for the current
    // directory).
    int descriptor() const;
    // name as a path for the operator: the absolute folder, "/", name (name itself when it is
    // absolute).
    std::string full_path(const std::string& name) const;

    // The name under which a data file is used in the folder: the exact name when that file
    // exists, otherwise a name there that differs only in case (the first in byte order),
    // otherwise the exact name.
    std::string find(const std::string& name) const;
    // True when something (a link included) is there under name.
    bool has(const std::string& name) const;
    // True when the user may create and remove files in the folder.
    bool writable() const;
    // The names of the folder's entries, "." and ".." left out; empty when it cannot be read.
    std::vector<std::string> entries() const;

    // The careful read (read_regular_file) of the file name of the folder.
    bool read(const std::string& name, std::size_t max_bytes, std::string& bytes,
              FileRefusal* refusal = nullptr) const;
    // replace_files for files whose paths are names of the folder.
    bool replace(std::span<const FileImage> files, SaveReport* report = nullptr,
                 WriteMode mode = WriteMode::careful,
                 const std::function<bool(std::string_view)>& also_clean = {}) const;
    // finish_and_clean for names of the folder.
    void finish_and_clean(std::span<const std::string> names,
                          const std::function<bool(std::string_view)>& also_clean = {}) const;

  private:
    std::string m_path = ".";
    std::string m_absolute;
    std::shared_ptr<const int> m_descriptor;  // closed with the last copy; none: AT_FDCWD
};

}  // namespace korv
