#include "cli/cli.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include "cli/check.h"
#include "cli/dataset.h"
#include "cli/init.h"
#include "cli/kicad_commands.h"
#include "cli/paths.h"
#include "listtext/listtext.h"
#include "store/filelib.h"

namespace korv {

namespace {

using Action = Command::Action;

Command usage_error(std::string what) {
    Command c;
    c.action = Action::usage_error;
    c.error = std::move(what);
    return c;
}

// The options that take a value, and the actions that accept each.
bool takes_option(Action a, const std::string& name) {
    if (name == "-o" || name == "--output") {
        return a == Action::list_library || a == Action::list_units || a == Action::export_kicad ||
               a == Action::export_csv;
    }
    if (name == "--format") return a == Action::check;
    if (name == "--pitch" || name == "--drill" || name == "--pad") return a == Action::export_kicad;
    return false;
}

bool is_value_option(const std::string& name) {
    return name == "-o" || name == "--output" || name == "--format" || name == "--pitch" ||
           name == "--drill" || name == "--pad";
}

const char* action_words(Action a) {
    switch (a) {
        case Action::editor:
            return "the editor";
        case Action::init:
            return "init";
        case Action::check:
            return "check";
        case Action::list_library:
            return "list library";
        case Action::list_units:
            return "list units";
        case Action::export_kicad:
            return "export kicad";
        case Action::export_csv:
            return "export csv";
        default:
            return "korvlib";
    }
}

// A length in millimetres greater than 0; false when the text is not one.
bool read_length(const std::string& text, double& mm) {
    if (text.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end == nullptr || *end != '\0' || !std::isfinite(v) || v <= 0 || v > 1000) return false;
    mm = v;
    return true;
}

std::string plural(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string json_string(const std::string& s) {
    static const char hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 32) {
            out += "\\u00";
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

const char* severity_word(Finding::Severity s) {
    return s == Finding::Severity::error ? "error" : "warning";
}

struct Reported {
    std::string file;  // as the operator named the folder
    int line;
    Finding::Severity severity;
    std::string check;
    std::string message;
};

void print_findings(const std::vector<Reported>& found, bool json, std::ostream& out) {
    if (json) {
        if (found.empty()) {
            out << "[]\n";
            return;
        }
        out << "[\n";
        for (std::size_t i = 0; i < found.size(); ++i) {
            const Reported& f = found[i];
            out << "  {\"file\": " << json_string(f.file)
                << ", \"line\": " << (f.line > 0 ? std::to_string(f.line) : "null")
                << ", \"severity\": \"" << severity_word(f.severity)
                << "\", \"check\": " << json_string(f.check)
                << ", \"message\": " << json_string(f.message) << "}"
                << (i + 1 < found.size() ? ",\n" : "\n");
        }
        out << "]\n";
        return;
    }
    for (const Reported& f : found) {
        out << f.file;
        if (f.line > 0) out << ":" << f.line;
        out << ": " << severity_word(f.severity) << ": " << f.message << "\n";
    }
}

// The data set of dir, loaded as the editor loads it, for a subcommand; nullptr after
// saying why (the start-up text and the line of advice).
std::unique_ptr<DataSet> load_in(const char* command, const std::string& dir, FolderVisit& visit,
                                 std::ostream& err) {
    std::string error;
    if (!visit.enter(dir, error)) {
        err << "korvlib " << command << ": cannot enter the folder " << dir << ": " << error
            << "\n";
        return nullptr;
    }
    auto data = std::make_unique<DataSet>();
    if (const std::optional<DataFile> failed = load_data_set(*data)) {
        const char* text = data_file_error_text(*failed);
        err << "korvlib " << command << ": " << text << "\n"
            << startup_hint(text, absolute_path(".")) << "\n";
        return nullptr;
    }
    return data;
}

// Writes bytes to path (absolute) by replacing it; refuses a data file of the data folder.
bool write_output(const char* command, const std::string& path, const std::string& data_dir,
                  const std::string& bytes, std::ostream& err) {
    if (names_a_data_file(path, data_dir)) {
        err << "korvlib " << command << ": " << path
            << " is a data file of the data set; it is never written\n";
        return false;
    }
    if (!replace_file(path, bytes)) {
        err << "korvlib " << command << ": " << path << " could not be written\n";
        return false;
    }
    return true;
}

int run_list(const Command& cmd, std::ostream& out, std::ostream& err) {
    const char* command = action_words(cmd.action);
    const std::string output = cmd.output.empty() ? "" : absolute_path(cmd.output);
    FolderVisit visit;
    const std::unique_ptr<DataSet> data = load_in(command, cmd.dir, visit, err);
    if (!data) return 1;
    std::string bytes;
    if (cmd.action == Action::list_library) {
        if (data->library.SYMCTRM <= SYSTEMSYM) {
            err << "korvlib list library: the library has no part names (the editor's menu "
                   "prints nothing for it)\n";
        }
        bytes = symlist_text(data->library, data->units);
    } else {
        if (data->units.UNITCOUNT() == 0) {
            err << "korvlib list units: no unit is in use (the editor's menu prints nothing "
                   "for it)\n";
        }
        bytes = unitlist_text(data->units);
    }
    if (output.empty()) {
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        return out ? 0 : 1;
    }
    return write_output(command, output, absolute_path("."), bytes, err) ? 0 : 1;
}

int run_export_csv(const Command& cmd, std::ostream& out, std::ostream& err) {
    const std::string output = absolute_path(cmd.output);
    FolderVisit visit;
    const std::unique_ptr<DataSet> data = load_in("export csv", cmd.dir, visit, err);
    if (!data) return 1;
    if (!write_output("export csv", output, absolute_path("."), library_csv(*data), err)) return 1;
    const int entries = std::max(0, data->library.SYMCTRM - SYSTEMSYM);
    out << "korvlib export csv: " << plural(entries, "entry", "entries") << " in " << output
        << "\n";
    return 0;
}

}  // namespace

Command parse_command_line(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parse_command_line(args);
}

Command parse_command_line(const std::vector<std::string>& args) {
    if (std::optional<Command> kicad = parse_kicad_command(args)) return *kicad;
    std::vector<std::string> words;
    std::vector<std::pair<std::string, std::string>> options;
    bool options_end = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (!options_end && a == "--") {
            options_end = true;
            continue;
        }
        if (options_end || a.size() < 2 || a[0] != '-') {
            words.push_back(a);
            continue;
        }
        std::string name = a;
        std::string value;
        bool has_value = false;
        if (a.compare(0, 2, "--") == 0) {
            const std::size_t eq = a.find('=');
            if (eq != std::string::npos) {
                name = a.substr(0, eq);
                value = a.substr(eq + 1);
                has_value = true;
            }
        } else if (a.size() > 2) {
            name = a.substr(0, 2);  // -oFILE
            value = a.substr(2);
            has_value = true;
        }
        if (name == "-h" || name == "--help") {
            Command c;
            c.action = Action::help;
            return c;
        }
        if (name == "-V" || name == "--version") {
            Command c;
            c.action = Action::version;
            return c;
        }
        if (!is_value_option(name)) return usage_error("unknown option '" + a + "'");
        if (!has_value) {
            if (i + 1 >= args.size()) return usage_error("option " + name + " needs an argument");
            value = args[++i];
        }
        options.emplace_back(name, value);
    }

    Command c;
    std::size_t next = 0;
    if (!words.empty() &&
        (words[0] == "init" || words[0] == "check" || words[0] == "list" || words[0] == "export")) {
        const std::string& sub = words[0];
        next = 1;
        if (sub == "init") {
            c.action = Action::init;
        } else if (sub == "check") {
            c.action = Action::check;
        } else {
            const bool list = sub == "list";
            if (words.size() < 2) {
                return usage_error(list ? "list needs what to list: library or units"
                                        : "export needs a format: kicad, equ or csv");
            }
            const std::string& what = words[1];
            next = 2;
            if (list && what == "library") {
                c.action = Action::list_library;
            } else if (list && what == "units") {
                c.action = Action::list_units;
            } else if (!list && what == "kicad") {
                c.action = Action::export_kicad;
            } else if (!list && what == "csv") {
                c.action = Action::export_csv;
            } else {
                return usage_error(list ? "list takes library or units, not '" + what + "'"
                                        : "export takes kicad, equ or csv, not '" + what + "'");
            }
        }
    }
    if (words.size() > next + 1)
        return usage_error("unexpected argument '" + words[next + 1] + "'");
    if (words.size() == next + 1) c.dir = words[next];
    if (c.dir.empty()) return usage_error("the data folder is an empty name");

    for (const auto& [name, value] : options) {
        if (!takes_option(c.action, name)) {
            return usage_error(std::string(action_words(c.action)) + " takes no option " + name);
        }
        if (name == "-o" || name == "--output") {
            if (value.empty()) return usage_error("option " + name + " needs a file name");
            c.output = value;
        } else if (name == "--format") {
            if (value != "text" && value != "json") {
                return usage_error("--format takes text or json, not '" + value + "'");
            }
            c.json = value == "json";
        } else {
            double& mm = name == "--pitch"   ? c.sizes.pitch_mm
                         : name == "--drill" ? c.sizes.drill_mm
                                             : c.sizes.pad_mm;
            if (!read_length(value, mm)) {
                return usage_error(name + " takes a length in millimetres above 0, not '" + value +
                                   "'");
            }
        }
    }
    if ((c.action == Action::export_kicad || c.action == Action::export_csv) && c.output.empty()) {
        return usage_error(std::string(action_words(c.action)) + " needs -o " +
                           (c.action == Action::export_kicad ? "OUT.pretty" : "FILE.csv"));
    }
    if (c.sizes.drill_mm >= c.sizes.pad_mm) {
        return usage_error("the drill (" + mm_text(c.sizes.drill_mm) +
                           " mm) must be smaller than the pad (" + mm_text(c.sizes.pad_mm) +
                           " mm)");
    }
    return c;
}

std::string usage_text() {
    return "usage: korvlib [DIR]                 edit the data set in DIR (default: here)\n"
           "       korvlib init [DIR]            write a new data set\n"
           "       korvlib check [DIR] [--format json]\n"
           "       korvlib list library|units [DIR] [-o FILE]\n"
           "       korvlib export kicad [DIR] -o OUT.pretty [--pitch|--drill|--pad MM]\n"
           "                            [--dry-run]   (default pitch 1.27 mm)\n"
           "       korvlib export equ [DIR] -o FILE.equ --library NAME\n"
           "       korvlib export csv [DIR] -o FILE.csv\n"
           "       korvlib import kicad FOOTPRINT.kicad_mod|LIB.pretty [DIR] [--pitch MM]\n"
           "                            [--dry-run]\n"
           "       korvlib --help | --version\n";
}

int run_check(const std::string& dir, bool json, std::ostream& out, std::ostream& err) {
    FolderVisit visit;
    std::string error;
    if (!visit.enter(dir, error)) {
        err << "korvlib check: cannot enter the folder " << dir << ": " << error << "\n";
        if (json) {
            print_findings({{dir, 0, Finding::Severity::error, "not-loaded",
                             "cannot enter the folder: " + error}},
                           true, out);
        }
        return 2;
    }
    const std::string where = absolute_path(".");
    auto data = std::make_unique<DataSet>();
    const std::optional<DataFile> failed = load_data_set(*data);
    const DataLayout layout = scan_data_set();
    auto file_of = [&](DataFile f) {
        return join_path(dir, layout.file_name[static_cast<int>(f)]);
    };
    std::vector<Reported> found;
    if (failed) {
        const std::optional<LoadProblem> problem = diagnose_data_file(*failed);
        found.push_back(
            {file_of(*failed), problem ? problem->line : 0, Finding::Severity::error, "not-loaded",
             "not loaded: " + (problem ? problem->reason : std::string("refused by its loader"))});
        print_findings(found, json, out);
        if (!json) out << "checked " << where << ": the data set cannot be loaded\n";
        const char* text = data_file_error_text(*failed);
        err << "korvlib check: " << text << "\n" << startup_hint(text, where) << "\n";
        return 2;
    }
    int errors = 0;
    int warnings = 0;
    for (const Finding& f : check_data_set(*data, layout)) {
        found.push_back({file_of(f.file), f.line, f.severity, f.check, f.message});
        (f.severity == Finding::Severity::error ? errors : warnings)++;
    }
    print_findings(found, json, out);
    if (!json) {
        out << "checked " << where << ": ";
        if (found.empty()) {
            out << "no findings\n";
        } else {
            out << plural(errors, "error", "errors") << ", "
                << plural(warnings, "warning", "warnings") << "\n";
        }
    }
    return found.empty() ? 0 : 1;
}

int run_command(const Command& cmd, std::ostream& out, std::ostream& err) {
    switch (cmd.action) {
        case Action::usage_error:
            err << "korvlib: " << cmd.error << "\n" << usage_text();
            return 2;
        case Action::init: {
            const std::vector<std::string> candidates = template_candidates(own_program_path());
            const std::string found = find_template(candidates);
            if (found.empty()) {
                err << "korvlib init: no template found; looked in:\n";
                for (const std::string& c : candidates) err << "  " << c << "\n";
                return 1;
            }
            return init_data_set(cmd.dir, found, out, err);
        }
        case Action::check:
            return run_check(cmd.dir, cmd.json, out, err);
        case Action::list_library:
        case Action::list_units:
            return run_list(cmd, out, err);
        case Action::export_kicad:
        case Action::export_equ:
        case Action::import_kicad:
            return run_kicad_command(cmd, out, err);
        case Action::subcommand_help:
            out << cmd.help;
            return 0;
        case Action::export_csv:
            return run_export_csv(cmd, out, err);
        case Action::editor:
        case Action::help:
        case Action::version:
            break;
    }
    err << "korvlib: " << action_words(cmd.action) << " is not a subcommand\n";
    return 2;
}

}  // namespace korv
