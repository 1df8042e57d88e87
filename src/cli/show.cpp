#include "cli/show.h"

#include <cerrno>
#include <cstdio>

#include "cli/output.h"
#include "cli/paths.h"
#include "inspect/check.h"
#include "store/safesave.h"
#include "store/textfile.h"

namespace korv {

namespace {

const char* const kKindNames[] = {
    "PLUS",     "MINUS",    "STAR",       "SLASH",     "ANPASUND", "PARSENT",
    "QUESTION", "PERIOD",   "COMMA",      "SEMICOLON", "COLON",    "ARROW",
    "DPERIOD",  "EQUAL",    "LPAREN",     "RPAREN",    "LLPAREN",  "RLPAREN",
    "LBRACKET", "RBRACKET", "COMMENTSYM", "STRINGSYM", "EOFSYM",   "IDSYM",
    "LABELSYM", "CHARSYM",  "NUMERICSYM", "CAMCOM",    "CAMPAT",   "UNKNOWN",
};

std::string lower(std::string s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

bool ends_with(const std::string& s, const char* end) {
    const std::string e(end);
    return s.size() >= e.size() && s.compare(s.size() - e.size(), e.size(), e) == 0;
}

std::string base_name(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Runs the loader of kind on the opened file.
bool run_loader(TextReader& in, DataFile kind, DataSet& data) {
    switch (kind) {
        case DataFile::system:
            if (!data.system.sys_load_from(in)) return false;
            data.system.take_paths();
            return true;
        case DataFile::library:
            return data.library.lib_load_from(in);
        case DataFile::units:
            return data.units.unit_load_from(in);
        case DataFile::names:
            return data.units.uname_load_from(in);
    }
    return false;
}

std::string padded(std::string s, std::size_t width) {
    if (s.size() < width) s += std::string(width - s.size(), ' ');
    return s;
}

std::string right(long n, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%*ld", width, n);
    return buf;
}

bool in_use(const DataSet& data, int slot) {
    return slot >= 0 && slot < UINXMAX &&
           data.units.UNITNAME[static_cast<std::size_t>(slot)].TYP != -1;
}

}  // namespace

std::string shown_name(const std::string& name) {
    bool plain = !name.empty() && name.front() != ' ' && name.back() != ' ';
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 32 || u >= 127 || c == '"') plain = false;
    }
    return plain ? name : quoted_name(name);
}

std::optional<DataFile> data_file_kind(const std::string& path) {
    const std::string name = lower(base_name(path));
    if (ends_with(name, ".sys")) return DataFile::system;
    if (ends_with(name, ".lib")) return DataFile::library;
    if (ends_with(name, ".unt")) return DataFile::units;
    if (ends_with(name, ".nam")) return DataFile::names;
    // The loaders are lenient (a library loader takes a unit file whose count line is 1),
    // so the kind is the one whose loader takes the file and leaves nothing of it unread.
    for (DataFile kind : {DataFile::units, DataFile::names, DataFile::library}) {
        try {
            auto data = std::make_unique<DataSet>();
            TextReader in;
            if (!in.open(path) || !run_loader(in, kind, *data)) continue;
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

bool load_data_file(const std::string& path, DataFile kind, DataSet& data, std::string& why) {
    try {  // a shortage of memory is a failed load
        TextReader in;
        errno = 0;
        if (!in.open(path)) {
            why = is_folder(path) ? "it is a folder"
                                  : failure_reason(errno, "not a regular file of a sane size");
            return false;
        }
        if (!run_loader(in, kind, data)) {
            why = std::string("the loader of ") + data_file_name(kind) + " refuses it";
            return false;
        }
        return true;
    } catch (const std::bad_alloc&) {
        why = "not enough memory";
        return false;
    }
}

std::string shown_file(const DataSet& data, DataFile kind, bool names_known) {
    std::string out;
    switch (kind) {
        case DataFile::system:
            for (std::size_t k = 0; k < data.system.PARADATA.size(); ++k) {
                out += "line " + right(static_cast<long>(k + 1), 2) + ": " +
                       shown_name(data.system.PARADATA[k]) + "\n";
            }
            break;
        case DataFile::library:
            for (int n = 1; n < data.library.SYMCTRM; ++n) {
                SYMREC r;
                r.PAT = -1;
                data.library.get_entry(static_cast<int16_t>(n), r);
                const std::string kind_name =
                    r.TYP < std::size(kKindNames) ? kKindNames[r.TYP] : std::to_string(r.TYP);
                const bool word = n < SYSTEMSYM;
                out += std::string(word ? "word  " : "entry ") +
                       right(word ? n : n - (SYSTEMSYM - 1), 4) + " " +
                       padded(shown_name(r.WOD), 16) + " " + padded(kind_name, 10) + " ";
                if (word) {
                    out += std::to_string(r.PAT);
                } else if (r.PAT == -1) {
                    out += "no unit";
                } else {
                    out += "unit " + std::to_string(r.PAT);
                    if (names_known && in_use(data, r.PAT)) {
                        out += " " +
                               shown_name(data.units.UNITNAME[static_cast<std::size_t>(r.PAT)].SYM);
                    }
                }
                out += "\n";
            }
            break;
        case DataFile::units:
            for (int s = 0; s < UINXMAX; ++s) {
                const uint8_t* rec = data.units.record_of_slot(static_cast<int16_t>(s));
                if (rec == nullptr) continue;
                out += "unit " + right(s, 3);
                if (names_known && in_use(data, s)) {
                    out += " " +
                           padded(shown_name(data.units.UNITNAME[static_cast<std::size_t>(s)].SYM),
                                  12);
                }
                out += " " + right(rec[0], 3) + (rec[0] == 1 ? " pin: " : " pins:");
                for (int k = 0; k < rec[0]; ++k) {
                    out +=
                        " " + std::to_string(rec[8 + 2 * k]) + "," + std::to_string(rec[9 + 2 * k]);
                }
                out += "\n";
            }
            break;
        case DataFile::names:
            for (int s = 0; s < UINXMAX; ++s) {
                if (!in_use(data, s)) continue;
                out += "unit " + right(s, 3) + " " +
                       shown_name(data.units.UNITNAME[static_cast<std::size_t>(s)].SYM) + "\n";
            }
            break;
    }
    return out;
}

int run_show(const std::string& file, bool unit_names, std::ostream& out, std::ostream& err) {
    const std::string path = absolute_path(file);
    const std::optional<DataFile> kind = data_file_kind(path);
    if (!kind) {
        std::string why = "it is no data file of a known kind";
        if (!path_exists(path)) why = "No such file or directory";
        if (is_folder(path)) why = "it is a folder; show takes one data file";
        err << "korvlib show: " << file << ": " << why << "\n";
        return 2;
    }
    auto data = std::make_unique<DataSet>();
    std::string why;
    if (!load_data_file(path, *kind, *data, why)) {
        err << "korvlib show: " << file << ": " << why << "\n";
        return 2;
    }
    bool names_known = *kind == DataFile::names;
    if (unit_names && (*kind == DataFile::library || *kind == DataFile::units)) {
        // The names of the folder's tezo.nam, looked up as the editor finds it.
        FolderVisit visit;
        std::string error;
        if (visit.enter(folder_of(path), error)) names_known = data->units.load_name_file();
        if (!names_known) data->units.clear_names();
    }
    return write_standard_output("show", shown_file(*data, *kind, names_known), out, err) ? 0 : 1;
}

}  // namespace korv
