// The data set: the four files of the current folder that the editor loads at start-up and
// that the command line reads. Their names, the order in which start-up loads them, the
// console texts of start-up for each, the loaded stores, the load itself (whose result
// names the file that failed and why), and the lists of files that a save and a recovery
// write are all here, once.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "store/library.h"
#include "store/load_problem.h"
#include "store/system_file.h"
#include "store/unit_store.h"

namespace korv {

// Base name of the unit file: load_unit_file and save_unit_file append ".unt" (tezo.unt).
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

// The names of the data files as found in the current folder, and where the records of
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

// The stores of one data set.
struct DataSet {
    SystemFile system;
    Library library;
    UnitStore units;

    // Loads the data set of the current folder as start-up does: a save that an ended
    // process left half committed there is finished and its leftovers removed
    // (finish_and_clean), then the unit-name table
    // emptied first, then the system file, the library, the unit file and the unit-name
    // table, each file read once. before_each, when given, is called before each file is
    // loaded (start-up writes its loading line there); layout, when given, gets the names
    // found and where the records of each loaded file lie. The first file that fails, or
    // nothing when all four are loaded.
    std::optional<LoadFailure> load(const std::function<void(DataFile)>& before_each = {},
                                    DataLayout* layout = nullptr);

    // The files a save writes, under the names they are used under in the current folder:
    // tezo.lib for the library, tezo.nam and tezo.unt (one save) for the units; each
    // preceded by folder and "/" when a folder is given. The recovery files of a session
    // are these names in the folder they go to, followed by one suffix.
    static std::vector<std::string> saved_files(bool library, bool units,
                                                const std::string& folder = std::string());
};

// The line of advice after a failed load, naming the file by its full path (folder is the
// current folder as the advice names it) and what to do: for a missing file, whether the
// folder holds a data set at all and how to make one; for a file that is there but does
// not load, its problem.
std::string load_advice(const LoadFailure& failure, const std::string& folder);

}  // namespace korv
