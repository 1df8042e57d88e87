/*
 * Turns one data file into text lines for a person or a line diff. run_show reads the input whole,
 * settles its kind, loads the bytes into a DataSet and has shown_file build the text, which is
 * written in one go. Input that cannot be read, recognised or loaded ends in a message on the
 * error stream, or with textconv in the text of shown_refused_file on the output. Unit names come
 * from a second file in the same folder and are optional, so names_known travels with the data to
 * say whether they may be shown.
 */
#include "cli/show.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>

#include "base/quote.h"
#include "cli/output.h"
#include "cli/paths.h"
#include "inspect/check.h"
#include "store/disk_copy.h"
#include "store/textfile.h"

namespace korv {

namespace {

// Indexed by the TYP of a library entry, so the order is fixed. A TYP past the end of the table is
// shown as its number.
const char* const kKindNames[] = {
    "PLUS",     "MINUS",    "STAR",       "SLASH",     "ANPASUND", "PARSENT",
    "QUESTION", "PERIOD",   "COMMA",      "SEMICOLON", "COLON",    "ARROW",
    "DPERIOD",  "EQUAL",    "LPAREN",     "RPAREN",    "LLPAREN",  "RLPAREN",
    "LBRACKET", "RBRACKET", "COMMENTSYM", "STRINGSYM", "EOFSYM",   "IDSYM",
    "LABELSYM", "CHARSYM",  "NUMERICSYM", "CAMCOM",    "CAMPAT",   "UNKNOWN",
};

// Keeps the root as a folder of its own: "/d/a" gives "/d", "/a" gives "/" rather than an empty
// string, and "a" gives ".".
std::string folder_of(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Width is a minimum: a longer string is returned uncut, so a long name pushes its columns right
// instead of losing characters.
std::string padded(std::string s, std::size_t width) {
    if (s.size() < width) s += std::string(width - s.size(), ' ');
    return s;
}

std::string right(long n, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%*ld", width, n);
    return buf;
}

}  // namespace

// Blanks at the ends force quotes because padded adds blanks after the name, and the two could not
// be told apart. An empty name is quoted too, so that it leaves something to see. The cast to
// unsigned makes bytes from 128 up fail the upper limit even where char is signed.
std::string shown_name(const std::string& name) {
    bool plain = !name.empty() && name.front() != ' ' && name.back() != ' ';
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 32 || u >= 127 || c == '"') plain = false;
    }
    return plain ? name : quoted_name(name);
}

// Regular files go through read_regular_file; the loop below serves standard input, pipes and
// devices, whose size is not known beforehand. On failure bytes is left empty on the paths handled
// here, and why holds the reason.
bool read_named_input(const std::string& given, std::string& bytes, std::string& why) {
    bytes.clear();
    int fd = -1;
    if (given == "-") {
        fd = STDIN_FILENO;
    } else {
        const std::string path = absolute_path(given);
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) {
            why = failure_reason(errno, "cannot be read");
            return false;
        }
        if (S_ISDIR(st.st_mode)) {
            why = "it is a folder; show takes one data file";
            return false;
        }
        if (S_ISREG(st.st_mode)) {
            FileRefusal refusal;
            if (read_regular_file(path, DATA_FILE_MAX, bytes, &refusal)) return true;
            why = refusal.reason;
            return false;
        }
        // A pipe (git show ... |, <(...), /dev/stdin) or a device: read to its end.
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            why = failure_reason(errno, "cannot be opened");
            return false;
        }
    }
    char buf[65536];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        // A signal can interrupt a read before data arrives; that is no failure, so the read is
        // repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = failure_reason(errno, "cannot be read");
            ok = false;
            break;
        }
        if (n == 0) break;
        // Tested before the append, so bytes never grows past DATA_FILE_MAX and an endless device
        // is given up. A file of exactly that size still passes.
        if (bytes.size() + static_cast<std::size_t>(n) > DATA_FILE_MAX) {
            why =
                "too large for a data file (more than " + std::to_string(DATA_FILE_MAX) + " bytes)";
            ok = false;
            break;
        }
        bytes.append(buf, static_cast<std::size_t>(n));
    }
    // Standard input was not opened here and stays open for the rest of the process.
    if (fd != STDIN_FILENO) ::close(fd);
    // What was read before a failure is dropped, so a caller cannot take a part for the whole
    // file.
    if (!ok) bytes.clear();
    return ok;
}

// A recognised name decides without a look at the bytes, so a damaged file with a known name still
// reaches the loader, which can say what is wrong with it. Standard input has no name and goes by
// content alone.
std::optional<DataFile> named_file_kind(const std::string& given, const std::string& bytes) {
    if (given != "-") {
        if (const std::optional<DataFile> kind = data_file_kind_by_name(given)) return kind;
    }
    return data_file_kind_by_content(bytes);
}

std::string shown_refused_file(const std::string& file, std::string_view bytes,
                               const LoadProblem& problem) {
    std::string out = "korvlib show: " + file;
    if (problem.line > 0) out += ":" + std::to_string(problem.line);
    out += ": " + problem.reason + "; its lines as they are:\n";
    // A character 26 ends a data file: what follows is never read, and never shown.
    const std::size_t end = bytes.find('\x1a');
    if (end != std::string_view::npos) bytes = bytes.substr(0, end);
    // CR, LF and the pair CR LF each end one line. With "a\r\nb" the first stop is 1, the pair
    // moves it to 2, and the next line starts at 3. Without that step the LF would count as an
    // extra empty line. A last line without an end gets a newline in the output.
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t stop = bytes.find_first_of("\r\n", at);
        if (stop == std::string_view::npos) stop = bytes.size();
        const std::string_view line = bytes.substr(at, stop - at);
        if (const char* meaning = conflict_marker_meaning(line)) {
            out += "merge conflict: " + std::string(meaning) + ": " + std::string(line) + "\n";
        } else {
            out += std::string(line) + "\n";
        }
        if (stop + 1 < bytes.size() && bytes[stop] == '\r' && bytes[stop + 1] == '\n') ++stop;
        at = stop + 1;
    }
    return out;
}

std::string shown_file(const DataSet& data, DataFile kind, bool names_known, bool numbers) {
    std::string out;
    switch (kind) {
        case DataFile::system:
            for (std::size_t k = 0; k < data.system.PARADATA.size(); ++k) {
                out += "line " + right(static_cast<long>(k + 1), 2) + ": " +
                       shown_name(data.system.PARADATA[k]) + "\n";
            }
            break;
        case DataFile::library:
            // Entries count from 1, and next_entry is the number after the last one.
            for (int n = 1; n < data.library.next_entry(); ++n) {
                SYMREC r;
                r.PAT = -1;
                data.library.get_entry(static_cast<int16_t>(n), r);
                const std::string kind_name =
                    r.TYP < std::size(kKindNames) ? kKindNames[r.TYP] : std::to_string(r.TYP);
                const bool word = n < SYSTEMSYM;
                out += word ? "word  " : "entry ";
                // Entries after the system words are numbered from 1 again: entry SYSTEMSYM is
                // shown as 1.
                if (numbers) out += right(word ? n : n - (SYSTEMSYM - 1), 4) + " ";
                out += padded(shown_name(r.WOD), 16) + " " + padded(kind_name, 10) + " ";
                // For a word PAT is printed as a bare number; for other entries it is a unit slot,
                // with -1 for none.
                if (word) {
                    out += std::to_string(r.PAT);
                } else if (r.PAT == -1) {
                    out += "no unit";
                } else {
                    out += "unit " + std::to_string(r.PAT);
                    if (names_known && data.units.slot_in_use(r.PAT)) {
                        out += " " + shown_name(data.units.slot_name(r.PAT));
                    }
                }
                out += "\n";
            }
            break;
        case DataFile::units:
            for (int s = 0; s < UINXMAX; ++s) {
                const uint8_t* rec = data.units.record_of_slot(static_cast<int16_t>(s));
                // An empty slot gives no line, but the others keep their slot numbers, so filling
                // it adds one line and changes no other.
                if (rec == nullptr) continue;
                out += "unit " + right(s, 3);
                if (names_known && data.units.slot_in_use(s)) {
                    out += " " + padded(shown_name(data.units.slot_name(s)), 12);
                }
                out += " " + right(rec[0], 3) + (rec[0] == 1 ? " pin: " : " pins:");
                // Byte 0 holds the pin count, and the pins follow from byte 8 as pairs of bytes:
                // pin k = 2 is read from bytes 12 and 13.
                for (int k = 0; k < rec[0]; ++k) {
                    out +=
                        " " + std::to_string(rec[8 + 2 * k]) + "," + std::to_string(rec[9 + 2 * k]);
                }
                out += "\n";
            }
            break;
        case DataFile::names:
            for (int s = 0; s < UINXMAX; ++s) {
                if (!data.units.slot_in_use(s)) continue;
                out += "unit " + right(s, 3) + " " + shown_name(data.units.slot_name(s)) + "\n";
            }
            break;
    }
    return out;
}

int run_show(const std::string& file, const ShowOptions& options, std::ostream& out,
             std::ostream& err) {
    // As a textconv the status is 0 whenever the lines were written: git stops a whole
    // log -p at a textconv that fails.
    const int cannot = options.textconv ? 0 : 2;
    // Common end for input that never reached the loader. A failed read passes no bytes, so a
    // textconv then prints the reason line alone.
    auto refused = [&](const std::string& why, std::string_view bytes) {
        if (!options.textconv) {
            err << "korvlib show: " << quoted_for_terminal(file) << ": " << why << "\n";
            return cannot;
        }
        LoadProblem problem;
        problem.reason = why;
        const std::string text = shown_refused_file(file, bytes, problem);
        return write_standard_output("show", text, out, err) ? 0 : 1;
    };
    std::string bytes;
    std::string why;
    if (!read_named_input(file, bytes, why)) return refused(why, {});
    const std::optional<DataFile> kind = named_file_kind(file, bytes);
    if (!kind) {
        int line = 0;
        // Conflict markers can keep a file from being recognised, so they are looked for first and
        // named as the reason when found.
        const std::string conflict = merge_conflict_reason(bytes, line);
        return refused(conflict.empty() ? "it is no data file of a known kind" : conflict, bytes);
    }
    auto data = std::make_unique<DataSet>();
    LoadProblem problem;
    if (!load_data_bytes(bytes, *kind, *data, problem)) {
        if (!options.textconv) {
            err << "korvlib show: " << quoted_for_terminal(file);
            if (problem.line > 0) err << ":" << problem.line;
            err << ": " << problem.reason << "\n";
            return cannot;
        }
        return write_standard_output("show", shown_refused_file(file, bytes, problem), out, err)
                   ? 0
                   : 1;
    }
    // A names file brings its own names; for the library and the units they must be fetched from
    // the folder, which standard input does not have.
    bool names_known = *kind == DataFile::names;
    if (options.unit_names && file != "-" &&
        (*kind == DataFile::library || *kind == DataFile::units)) {
        // The names of the folder's tezo.nam, looked up as the editor finds it.
        std::string error;
        if (std::optional<DataFolder> folder =
                DataFolder::open(folder_of(absolute_path(file)), error)) {
            // The folder is handed to the data set before load_names, which takes no path of its
            // own. If the folder or its names cannot be had, the file is still shown, without
            // names, and the status does not change.
            data->folder = std::move(*folder);
            names_known = data->load_names();
        }
        if (!names_known) data->units.clear_names();
    }
    return write_standard_output("show", shown_file(*data, *kind, names_known, options.numbers),
                                 out, err)
               ? 0
               : 1;
}

}  // namespace korv
