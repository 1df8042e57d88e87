// The data set: the four files of a data folder that the editor loads at start-up and
// that the command line reads. Their names, the order in which start-up loads them, the
// console texts of start-up for each, the loaded stores, the load itself (whose result
// names the file that failed and why), and the lists of files that a save and a recovery
// write are all here, once.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "store/data_folder.h"
#include "store/disk_copy.h"
#include "store/library.h"
#include "store/load_problem.h"
#include "store/system_file.h"
#include "store/unit_store.h"

namespace korv {

// Base name of the unit file, to which ".unt" is appended (tezo.unt).
constexpr const char IDSTR[] = "tezo";
// korvlib's own file beside the four data files (the pitch and the originals of units
// imported from KiCad), which the family's other programs do not read; its format is the
// KiCad layer's, but it is saved and cleaned up with the data files.
inline constexpr const char* kLinkFileName = "korvlib.link";

// The data files, in the order start-up loads them.
enum class DataFile { system, library, units, names };
constexpr DataFile kDataFileOrder[] = {DataFile::system, DataFile::library, DataFile::units,
                                       DataFile::names};

// The file's name (looked for in any case by find_data_file), the console line start-up
// writes before loading it, and the console text it writes when the file is not loaded.
const std::string& data_file_name(DataFile f);
const char* data_file_loading_text(DataFile f);
const char* data_file_error_text(DataFile f);

// The names of the data files as found in the data folder, and where the records of
// the loaded files lie.
struct DataLayout {
    std::string file_name[4];  // by DataFile
    LibraryLayout library;
    UnitFileLayout units;
    NameFileLayout names;
};

// The file at which a load stopped, and why.
struct LoadFailure {
    DataFile file = DataFile::system;
    std::string name;  // the file's name as found in the folder
    LoadProblem problem;

    // The console text of start-up for this failure (the old system's, byte for byte).
    const char* console_text() const { return data_file_error_text(file); }
    // The problem as FOLDER/NAME:LINE: reason, or FOLDER/NAME: reason when it concerns the
    // file as a whole.
    std::string described(const std::string& folder) const;
};

// The stores of one data set and the folder its files lie in: the one way to those files.
// Loading, saving, the check for files changed on disk, recovery files, keeping a discarded
// set, the read-only check and the clean-up after an ended save all go through here, so
// that every file of the set is taken from the one folder.
struct DataSet {
    DataSet() = default;
    // The data set of folder, not yet loaded.
    explicit DataSet(DataFolder in) : folder(std::move(in)) {}

    SystemFile system;
    Library library;
    UnitStore units;
    DataFolder folder;  // the current directory unless a folder was named

    // Loads the data set as start-up does: a save that an ended process left half
    // committed in the folder is finished and its leftovers removed (finish_saves), then the
    // unit-name table emptied first, then the system file, the library, the unit file and
    // the unit-name table, each file read once. before_each, when given, is called before
    // each file is loaded (start-up writes its loading line there); layout, when given, gets
    // the names found and where the records of each loaded file lie. The first file that
    // fails, or nothing when all four are loaded.
    std::optional<LoadFailure> load(const std::function<void(DataFile)>& before_each = {},
                                    DataLayout* layout = nullptr);

    // Each data file alone, as load loads it: false when it cannot be opened or does not
    // hold what it should, with problem, when given, saying where and why. The unit file's
    // load empties the unit store first and the name file's the unit-name table, so that a
    // failed load leaves no old data behind.
    bool load_system(LoadProblem* problem = nullptr);  // SYSLOAD
    bool load_library(LoadProblem* problem = nullptr,
                      LibraryLayout* layout = nullptr);  // LIBLOADM
    bool load_units(LoadProblem* problem = nullptr,
                    UnitFileLayout* layout = nullptr);  // UNITLOAD
    bool load_names(LoadProblem* problem = nullptr,
                    NameFileLayout* layout = nullptr);  // UNAMELOAD

    // Writes tezo.lib; false when it could not be written whole, with report saying how the
    // failure left things.
    bool save_library(SaveReport* report = nullptr);  // LIBSAVEM
    // Writes the unit file, or tezo.nam, alone.
    bool save_unit_file(SaveReport* report = nullptr);  // UNITSAVE
    bool save_name_file(SaveReport* report = nullptr);  // UNAMESAVE
    // Writes tezo.nam and the unit file as one save: both new files are complete on disk
    // before either replaces its old file, so the pair on disk is the old one or the new
    // one, never one of each. Files of the folder that belong with them (the link file of an
    // import) commit in the same group.
    bool save_units(SaveReport* report = nullptr, std::span<const FileImage> with = {});

    // True when tezo.lib, or tezo.nam or the unit file, holds other bytes on disk than those
    // last loaded or saved (another program, or another copy of this one, saved it
    // meanwhile).
    bool library_changed_on_disk() const;
    bool units_changed_on_disk() const;

    // Recovery files: the stores written beside their data files (or in the folder
    // elsewhere, when given) under the data file's name followed by suffix; names gets the
    // paths written, as the operator is told them. Never touches the data files.
    bool save_library_recovery(const std::string& suffix, std::vector<std::string>& names,
                               const std::string& elsewhere = std::string()) const;
    bool save_units_recovery(const std::string& suffix, std::vector<std::string>& names,
                             const std::string& elsewhere = std::string()) const;
    // The suffix for one session's recovery files of the library, the units or both, in the
    // data folder or in elsewhere: the first of ".rec", ".rec2", ... that none of them has.
    std::string recovery_suffix(bool library, bool units,
                                const std::string& elsewhere = std::string()) const;
    // The recovery files found in the data folder (any case), in byte order.
    std::vector<std::string> recovery_files() const;

    // Keeps the set as the session has it (the system file as it lies in the folder, the
    // rest from memory) as a discarded set of the backup folder: the set's folder, or empty
    // with error saying why. A system file that cannot be read is left out of the set, and
    // system_problem says why (empty when it was kept).
    std::string keep_discarded(std::string& error, std::string& system_problem) const;

    // True when a data file that a save writes may not be written (or is missing).
    bool read_only() const;
    // Finishes a save that an ended process left half committed in the folder and removes
    // the temporary files that ended saves left there.
    void finish_saves() const;

    // The name a data file is used under in the folder (found in any case).
    std::string file_name(DataFile f) const;

    // The files a save writes, under the names they are used under in the folder: tezo.lib
    // for the library, tezo.nam and tezo.unt (one save) for the units.
    std::vector<std::string> saved_files(bool library, bool units) const;

  private:
    DiskCopy m_library_disk;  // tezo.lib as last loaded or saved
    DiskCopy m_names_disk;    // tezo.nam as last loaded or saved
    DiskCopy m_units_disk;    // the unit file as last loaded or saved

    // Loads the data file f with load, the loader's work on the open file; disk, when
    // given, sees the file's bytes.
    bool load_file(DataFile f, LoadProblem* problem, DiskCopy* disk,
                   const std::function<bool(TextReader&)>& load);
    bool save_file(DataFile f, const std::string& bytes, DiskCopy& disk, SaveReport* report);
    bool changed(const DiskCopy& disk, DataFile f) const;
    bool save_recovery(const std::vector<FileImage>& files, const std::string& suffix,
                       std::vector<std::string>& names, const std::string& elsewhere) const;
};

// The line of advice after a failed load, naming the file by its full path (folder is the
// data folder as the advice names it) and what to do: for a missing file, whether the
// folder holds a data set at all and how to make one; for a file that is there but does
// not load, its problem.
std::string load_advice(const LoadFailure& failure, const std::string& folder);

}  // namespace korv
