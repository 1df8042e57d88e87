// A data set as the editor loads it at start-up: the four files of the current folder in
// their fixed order. Beside the loaded stores, where each entry, unit and pin lies in its
// file (the lines a finding names), and, for a file the loader refuses, the line and the
// reason.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/comlib.h"
#include "store/symbol.h"
#include "store/unitlib.h"

namespace korv {

// The data files, in the order start-up loads them.
enum class DataFile { system, library, units, names };
constexpr DataFile kDataFileOrder[] = {DataFile::system, DataFile::library, DataFile::units,
                                       DataFile::names};

// The file's name and the console text start-up writes when it is not loaded.
const char* data_file_name(DataFile f);
const char* data_file_error_text(DataFile f);

// The stores of one data set.
struct DataSet {
    SystemFile system;
    Library library;
    UnitStore units;
};

// Loads the data set of the current folder as start-up does (unit-name table emptied
// first, then the system file, the library, the unit file and the unit-name table); the
// first file that fails, or nothing when all four are loaded.
std::optional<DataFile> load_data_set(DataSet& data);

// Where a loader refuses a file: the line (0 for the file as a whole) and why.
struct LoadProblem {
    int line = 0;
    std::string reason;
};

// Line numbers (from 1) of the text of one file, read by the text files' rules: a line
// ends with CR LF, a lone LF or a lone CR; a character 26 ends the file.
class LineIndex {
  public:
    explicit LineIndex(std::string_view bytes);
    // The line of the byte at offset (offsets past the end count as the last line).
    int line_of(std::size_t offset) const;
    // The last line that holds a character.
    int last_line() const;

  private:
    std::vector<std::size_t> m_starts;  // offset of the first byte of every line
    std::size_t m_size = 0;
};

// Lines after those a loader reads: the count line announced fewer entries than follow.
struct LinesLeftOver {
    int count = 0;       // lines after the last one read that hold more than blanks
    int first_line = 0;  // the first of them
};

struct LibraryLayout {
    int count_line = 0;
    int32_t count = 0;
    std::vector<int> entry_line;  // entry_line[n]: the line of entry n (index 0 unused)
    LinesLeftOver left_over;
};

struct UnitPlace {
    int slot = 0;
    int line = 0;               // where the unit's numbers start
    std::vector<int> pin_line;  // pin_line[k]: the line of the X of pin k + 1
};

struct UnitFileLayout {
    int count_line = 0;
    int32_t count = 0;
    std::vector<UnitPlace> units;  // in the order of the file
    LinesLeftOver left_over;
};

struct NamePlace {
    int slot = 0;
    int slot_line = 0;
    int name_line = 0;
};

struct NameFileLayout {
    int count_line = 0;
    int32_t count = 0;
    std::vector<NamePlace> entries;  // in the order of the file
    LinesLeftOver left_over;
};

// Each reads the bytes of one file the way its loader does, step for step, and notes the
// lines; the result is the problem at which the loader fails, if any.
std::optional<LoadProblem> scan_library(std::string_view bytes, LibraryLayout& out);
std::optional<LoadProblem> scan_unit_file(std::string_view bytes, UnitFileLayout& out);
std::optional<LoadProblem> scan_name_file(std::string_view bytes, NameFileLayout& out);

// The layout of the data files of the current folder, and each file's name as found.
struct DataLayout {
    std::string file_name[4];  // by DataFile
    LibraryLayout library;
    UnitFileLayout units;
    NameFileLayout names;
};
DataLayout scan_data_set();

// Why the loader of file f refuses the file of the current folder: not found, not
// readable, or the line and the reason; nothing when the file loads.
std::optional<LoadProblem> diagnose_data_file(DataFile f);

// The line said after a failed start-up, naming the file's full path and what to do.
// failure_text is the console text start-up wrote; the data files are those of the current
// folder, and folder is that folder as it is named in the advice.
std::string startup_hint(const std::string& failure_text, const std::string& folder);

// The text of the message box that says the same when no terminal shows the console: the
// console text, a blank line, then each part of the advice on a line of its own (a box does
// not wrap its text).
std::string failure_box_text(const std::string& console_text, const std::string& advice);

}  // namespace korv
