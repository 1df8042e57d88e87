#include "cli/dataset.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "base/display_advice.h"
#include "cli/paths.h"
#include "store/filelib.h"

namespace korv {

namespace {

// The console texts of start-up, as it writes them.
constexpr const char* kErrGraph = "Error GraphMode MisMatch...";
constexpr const char* kErrMouse = "[ ERROR ]  MouseMode MisMatch...";

struct FileInfo {
    const char* name;
    const char* error_text;
};
constexpr FileInfo kFiles[] = {
    {"tezo.sys", "[ ERROR ]  System File Not Found .. "},
    {"tezo.lib", "[ ERROR ]  Library File Not Found .. "},
    {"tezo.unt", "[ ERROR ]  PartsUnit File Not Found .. "},
    {"tezo.nam", "[ ERROR ]  PartsName File Not Found .. "},
};
constexpr const char* kUnitBaseName = "tezo";  // the unit file is this name + ".unt"

constexpr char kEndOfFile = 26;

std::string shown_text(std::string_view run) {
    // At most 20 characters; bytes that are not printable shown as \xNN.
    std::string out;
    for (std::size_t i = 0; i < run.size() && i < 20; ++i) {
        const auto c = static_cast<unsigned char>(run[i]);
        if (c >= 32 && c < 127) {
            out += static_cast<char>(c);
        } else {
            static const char hex[] = "0123456789ABCDEF";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    if (run.size() > 20) out += "...";
    return out;
}

// One file read by the loaders' rules, with the line of every read.
class Scan {
  public:
    explicit Scan(std::string_view bytes)
        : m_bytes(bytes.substr(0, bytes.find(kEndOfFile))), m_lines(m_bytes) {
        m_in.open_bytes(bytes);
    }

    struct Number {
        ReadResult result = ReadResult::end;
        int32_t value = 0;
        int line = 0;
        std::string text;  // the run read, as shown in a reason
    };

    Number number() {
        Number n;
        const std::size_t before = m_in.position();
        n.result = m_in.read_number(n.value);
        const std::size_t end = m_in.position();
        std::size_t start = before;
        while (start < end && static_cast<unsigned char>(m_bytes[start]) <= 32) ++start;
        n.line = n.result == ReadResult::end ? m_lines.last_line() : m_lines.line_of(start);
        n.text = shown_text(m_bytes.substr(start, end - start));
        return n;
    }

    void skip_line() { m_in.skip_line(); }
    std::string read_line(std::size_t max_chars = std::string::npos) {
        return m_in.read_line(max_chars);
    }
    bool at_end() const { return m_in.at_end(); }
    int line_here() const { return m_lines.line_of(m_in.position()); }
    int last_line() const { return m_lines.last_line(); }

    // The lines from here on that hold more than blanks and control codes.
    LinesLeftOver left_over() const {
        LinesLeftOver rest;
        std::size_t i = m_in.position();
        int counted_line = 0;
        for (; i < m_bytes.size(); ++i) {
            if (static_cast<unsigned char>(m_bytes[i]) <= 32) continue;
            const int line = m_lines.line_of(i);
            if (line == counted_line) continue;
            counted_line = line;
            if (rest.count++ == 0) rest.first_line = line;
        }
        return rest;
    }

  private:
    std::string_view m_bytes;
    LineIndex m_lines;
    TextReader m_in;
};

// n and the word for what is counted, one or many.
std::string counted(long n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

LoadProblem not_a_number(const Scan::Number& n, const char* what) {
    return {n.line, "'" + n.text + "' is not a number (" + what + ")"};
}

std::optional<LoadProblem> count_problem(const Scan::Number& n) {
    if (n.result == ReadResult::end)
        return LoadProblem{1, "the file is empty; its first line is the count"};
    if (n.result == ReadResult::not_number) return not_a_number(n, "the count");
    return std::nullopt;
}

bool any_data_file_here() {
    for (const FileInfo& f : kFiles) {
        if (path_exists(find_data_file(f.name))) return true;
    }
    return false;
}

}  // namespace

const char* data_file_name(DataFile f) {
    return kFiles[static_cast<int>(f)].name;
}

const char* data_file_error_text(DataFile f) {
    return kFiles[static_cast<int>(f)].error_text;
}

std::optional<DataFile> load_data_set(DataSet& data) {
    data.units.UNAMEINIT();
    if (!data.system.SYSLOAD()) return DataFile::system;
    if (!data.library.LIBLOADM()) return DataFile::library;
    if (!data.units.UNITLOAD(kUnitBaseName)) return DataFile::units;
    if (!data.units.UNAMELOAD()) return DataFile::names;
    return std::nullopt;
}

// --- LineIndex ------------------------------------------------------------------------------

LineIndex::LineIndex(std::string_view bytes) : m_size(bytes.size()) {
    m_starts.push_back(0);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            m_starts.push_back(i + 1);
        } else if (bytes[i] == '\n') {
            m_starts.push_back(i + 1);
        }
    }
}

int LineIndex::line_of(std::size_t offset) const {
    if (offset >= m_size) return last_line();
    const auto it = std::upper_bound(m_starts.begin(), m_starts.end(), offset);
    return static_cast<int>(it - m_starts.begin());
}

int LineIndex::last_line() const {
    if (m_size == 0) return 1;
    const auto it = std::upper_bound(m_starts.begin(), m_starts.end(), m_size - 1);
    return static_cast<int>(it - m_starts.begin());
}

// --- the files, read as their loaders read them ---------------------------------------------

std::optional<LoadProblem> scan_library(std::string_view bytes, LibraryLayout& out) {
    out = LibraryLayout{};
    Scan in(bytes);
    const Scan::Number count = in.number();
    if (auto p = count_problem(count)) return p;
    in.skip_line();
    out.count_line = count.line;
    out.count = count.value;
    if (count.value < 0 || count.value >= SYMMAX) {
        return LoadProblem{count.line, "the count " + std::to_string(count.value) +
                                           " is not within 0 to " + std::to_string(SYMMAX - 1)};
    }
    const int32_t entries = std::max<int32_t>(count.value - 1, 0);
    out.entry_line.assign(static_cast<std::size_t>(entries) + 1, 0);
    for (int32_t k = 1; k <= entries; ++k) {
        for (const char* what : {"the kind of an entry", "the unit number of an entry"}) {
            const Scan::Number n = in.number();
            if (n.result == ReadResult::end) {
                return LoadProblem{n.line,
                                   "the file ends after " + counted(k - 1, "entry", "entries") +
                                       ", but its count line (" + std::to_string(count.value) +
                                       ") announces " + std::to_string(entries)};
            }
            if (n.result == ReadResult::not_number) return not_a_number(n, what);
            if (out.entry_line[static_cast<std::size_t>(k)] == 0) {
                out.entry_line[static_cast<std::size_t>(k)] = n.line;
            }
        }
        in.read_line();
    }
    out.left_over = in.left_over();
    return std::nullopt;
}

std::optional<LoadProblem> scan_unit_file(std::string_view bytes, UnitFileLayout& out) {
    out = UnitFileLayout{};
    Scan in(bytes);
    const Scan::Number count = in.number();
    if (auto p = count_problem(count)) return p;
    out.count_line = count.line;
    out.count = count.value;
    if (count.value > INT16_MAX) {
        return LoadProblem{count.line, "the count " + std::to_string(count.value) +
                                           " is more than " + std::to_string(INT16_MAX)};
    }
    in.skip_line();
    if (count.value < 0) {
        return LoadProblem{count.line, "the count " + std::to_string(count.value) + " is negative"};
    }
    uint32_t total = 0;
    for (int32_t u = 0; u < count.value; ++u) {
        const Scan::Number num = in.number();
        if (num.result == ReadResult::end) {
            return LoadProblem{num.line, "the file ends after " + counted(u, "unit", "units") +
                                             ", but its count line announces " +
                                             std::to_string(count.value)};
        }
        if (num.result == ReadResult::not_number)
            return not_a_number(num, "the pin count of a unit");
        UnitPlace place;
        place.line = num.line;
        const auto pins = static_cast<uint8_t>(num.value);
        const std::size_t len = unit_record_size(pins);
        total += static_cast<uint32_t>(len);
        if (total >= static_cast<uint32_t>(UNITMAX)) {
            return LoadProblem{num.line, "the units up to this one need " + std::to_string(total) +
                                             " bytes of the unit store, which holds fewer than " +
                                             std::to_string(UNITMAX) +
                                             " (8 bytes a unit and 2 a pin)"};
        }
        for (std::size_t k = 1; k < len; ++k) {
            const Scan::Number n = in.number();
            if (n.result == ReadResult::end) {
                return LoadProblem{n.line, "the file ends inside the unit that starts on line " +
                                               std::to_string(place.line)};
            }
            if (n.result == ReadResult::not_number) {
                return not_a_number(n, k < 8 ? "the head of a unit" : "a pin position");
            }
            if (k == 2) {
                if (n.value < 0 || n.value >= UINXMAX) {
                    return LoadProblem{n.line, "slot " + std::to_string(n.value) +
                                                   " is not within 0 to " +
                                                   std::to_string(UINXMAX - 1)};
                }
                place.slot = n.value;
            }
            if (k >= 8 && (k - 8) % 2 == 0) place.pin_line.push_back(n.line);
        }
        in.skip_line();
        out.units.push_back(std::move(place));
    }
    out.left_over = in.left_over();
    return std::nullopt;
}

std::optional<LoadProblem> scan_name_file(std::string_view bytes, NameFileLayout& out) {
    out = NameFileLayout{};
    Scan in(bytes);
    const Scan::Number count = in.number();
    if (auto p = count_problem(count)) return p;
    in.skip_line();
    out.count_line = count.line;
    out.count = count.value;
    if (count.value != 0 && (count.value < 0 || count.value > UNAME_COUNT_MAX)) {
        return LoadProblem{count.line, "the count " + std::to_string(count.value) +
                                           " is not within 0 to " +
                                           std::to_string(UNAME_COUNT_MAX)};
    }
    for (int32_t k = 0; k < count.value; ++k) {
        const Scan::Number s = in.number();
        if (s.result == ReadResult::end) {
            return LoadProblem{s.line, "the file ends after " + counted(k, "name", "names") +
                                           ", but its count line announces " +
                                           std::to_string(count.value)};
        }
        if (s.result == ReadResult::not_number) return not_a_number(s, "a slot number");
        if (s.value < 0 || s.value >= UINXMAX) {
            return LoadProblem{s.line, "slot " + std::to_string(s.value) + " is not within 0 to " +
                                           std::to_string(UINXMAX - 1)};
        }
        in.skip_line();
        if (in.at_end()) {
            return LoadProblem{s.line,
                               "the file ends before the name of slot " + std::to_string(s.value)};
        }
        NamePlace place{s.value, s.line, in.line_here()};
        in.read_line(SYMNAME_MAX);
        out.entries.push_back(place);
    }
    out.left_over = in.left_over();
    return std::nullopt;
}

DataLayout scan_data_set() {
    DataLayout layout;
    for (DataFile f : kDataFileOrder) {
        const std::string name = find_data_file(data_file_name(f));
        layout.file_name[static_cast<int>(f)] = name;
        std::string bytes;
        if (!read_whole_file(name, bytes)) continue;
        switch (f) {
            case DataFile::system:
                break;
            case DataFile::library:
                (void)scan_library(bytes, layout.library);
                break;
            case DataFile::units:
                (void)scan_unit_file(bytes, layout.units);
                break;
            case DataFile::names:
                (void)scan_name_file(bytes, layout.names);
                break;
        }
    }
    return layout;
}

std::optional<LoadProblem> diagnose_data_file(DataFile f) {
    const std::string name = find_data_file(data_file_name(f));
    if (!path_exists(name)) return LoadProblem{0, "not found"};
    std::string bytes;
    if (!read_whole_file(name, bytes)) {
        const int err = errno;
        return LoadProblem{0, is_folder(name)
                                  ? std::string("is a folder, not a file")
                                  : "cannot be read (" + std::string(std::strerror(err)) + ")"};
    }
    switch (f) {
        case DataFile::system:
            return std::nullopt;
        case DataFile::library: {
            LibraryLayout l;
            return scan_library(bytes, l);
        }
        case DataFile::units: {
            UnitFileLayout l;
            return scan_unit_file(bytes, l);
        }
        case DataFile::names: {
            NameFileLayout l;
            return scan_name_file(bytes, l);
        }
    }
    return std::nullopt;
}

std::string startup_hint(const std::string& failure_text, const std::string& folder) {
    const std::string dir = shell_word(folder);
    if (failure_text == kErrGraph) {
        return no_display_advice(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"),
                                 std::getenv("SDL_VIDEODRIVER"));
    }
    if (failure_text == kErrMouse) {
        return "korvlib: no pointer could be set up for the window";
    }
    for (DataFile f : kDataFileOrder) {
        if (failure_text != data_file_error_text(f)) continue;
        const std::string path = join_path(folder, find_data_file(data_file_name(f)));
        const std::optional<LoadProblem> problem = diagnose_data_file(f);
        if (!problem) return "korvlib: " + path + " could not be loaded";
        if (problem->line == 0 && problem->reason == "not found") {
            if (!any_data_file_here()) {
                return "korvlib: " + path + " not found, there is no data set in " + dir +
                       "; korvlib init " + dir + " creates a new data set";
            }
            return "korvlib: " + path + " not found; the data set in " + dir +
                   " is incomplete: put the file back, or create a new data set in an empty "
                   "folder with korvlib init DIR";
        }
        if (problem->line == 0) return "korvlib: " + path + " " + problem->reason;
        return "korvlib: " + path + ":" + std::to_string(problem->line) + ": " + problem->reason +
               "; correct the file and start again";
    }
    return std::string();
}

std::string failure_box_text(const std::string& console_text, const std::string& advice) {
    std::string text = console_text.empty() ? "" : console_text + "\n\n";
    for (std::size_t at = 0;;) {
        const std::size_t end = advice.find("; ", at);
        if (end == std::string::npos) return text + advice.substr(at);
        text += advice.substr(at, end - at + 1) + "\n";
        at = end + 2;
    }
}

}  // namespace korv
