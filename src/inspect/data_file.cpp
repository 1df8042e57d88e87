#include "inspect/data_file.h"

#include <memory>
#include <new>

#include "base/text.h"

namespace korv {

namespace {

bool ends_with(const std::string& s, std::string_view end) {
    return s.size() >= end.size() && std::string_view(s).substr(s.size() - end.size()) == end;
}

// Runs the loader of kind on the opened file.
bool run_loader(TextReader& in, DataFile kind, DataSet& data, LoadProblem* problem) {
    switch (kind) {
        case DataFile::system:
            if (!data.system.sys_load_from(in)) return false;
            data.system.take_paths();
            return true;
        case DataFile::library:
            return data.library.lib_load_from(in, problem);
        case DataFile::units:
            return data.units.unit_load_from(in, problem);
        case DataFile::names:
            return data.units.uname_load_from(in, problem);
    }
    return false;
}

}  // namespace

std::optional<DataFile> data_file_kind_by_name(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    for (char& c : name) c = ascii_lower(c);
    if (ends_with(name, ".sys")) return DataFile::system;
    if (ends_with(name, ".lib")) return DataFile::library;
    if (ends_with(name, ".unt")) return DataFile::units;
    if (ends_with(name, ".nam")) return DataFile::names;
    return std::nullopt;
}

std::optional<DataFile> data_file_kind_by_content(std::string_view bytes) {
    // The loaders are lenient (a library loader takes a unit file whose count line is 1),
    // so the kind is the one whose loader takes the file and leaves nothing of it unread.
    for (DataFile kind : {DataFile::units, DataFile::names, DataFile::library}) {
        try {
            auto data = std::make_unique<DataSet>();
            TextReader in;
            in.open_bytes(bytes);
            if (!run_loader(in, kind, *data, nullptr)) continue;
            bool rest_blank = true;
            for (uint8_t c = in.get_char(); c != 26; c = in.get_char()) {
                if (c > 32) rest_blank = false;
            }
            if (rest_blank) return kind;
        } catch (const std::bad_alloc&) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

int conflict_marker_line(std::string_view bytes) {
    // One pass over the bytes: a line is looked at only when it begins with a marker's
    // character, as every check of a data set reads each file through here.
    const std::size_t size = bytes.size();
    int line = 1;
    for (std::size_t at = 0; at < size;) {
        std::size_t end = at;
        while (end < size && bytes[end] != '\r' && bytes[end] != '\n') ++end;
        const char c = bytes[at];
        if ((c == '<' || c == '|' || c == '=' || c == '>') &&
            conflict_marker_meaning(bytes.substr(at, end - at)) != nullptr) {
            return line;
        }
        if (end + 1 < size && bytes[end] == '\r' && bytes[end + 1] == '\n') ++end;
        at = end + 1;
        ++line;
    }
    return 0;
}

std::string merge_conflict_reason(std::string_view bytes, int& line) {
    line = conflict_marker_line(bytes);
    if (line == 0) return std::string();
    std::string reason = "merge conflict at line " + std::to_string(line);
    // The marker's own line: what follows its seven characters and a blank.
    std::size_t at = 0;
    for (int k = 1; k < line; ++k) {
        at = bytes.find_first_of("\r\n", at);
        at += bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n' ? 2 : 1;
    }
    std::size_t end = bytes.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = bytes.size();
    // The marker's text is the file's: bytes a terminal would act on are shown as \xNN.
    static const char hex[] = "0123456789ABCDEF";
    if (end > at + 8) reason += ": ";
    for (std::size_t k = at + 8; k < end; ++k) {
        const auto u = static_cast<unsigned char>(bytes[k]);
        if (u >= 32 && u < 127) {
            reason += bytes[k];
        } else {
            reason += "\\x";
            reason += hex[u >> 4];
            reason += hex[u & 15];
        }
    }
    return reason;
}

const char* conflict_marker_meaning(std::string_view line) {
    if (line.size() < 7) return nullptr;
    if (line.size() > 7 && line[7] != ' ') return nullptr;
    const char c = line[0];
    if (line.substr(0, 7) != std::string(7, c)) return nullptr;
    switch (c) {
        case '<':
            return "ours begins";
        case '|':
            return "the common version begins";
        case '=':
            return line.size() == 7 ? "theirs begins" : nullptr;
        case '>':
            return "theirs ends";
        default:
            return nullptr;
    }
}

bool load_data_bytes(std::string_view bytes, DataFile kind, DataSet& data, LoadProblem& problem) {
    try {  // a shortage of memory is a failed load
        TextReader in;
        in.open_bytes(bytes);
        if (run_loader(in, kind, data, &problem)) return true;
        int line = 0;
        if (std::string conflict = merge_conflict_reason(bytes, line); !conflict.empty()) {
            problem.line = line;
            problem.reason = std::move(conflict);
        } else if (problem.reason.empty()) {
            problem.reason = std::string("the loader of ") + data_file_name(kind) + " refuses it";
        }
        return false;
    } catch (const std::bad_alloc&) {
        problem.line = 0;
        problem.reason = "not enough memory";
        return false;
    }
}

}  // namespace korv
