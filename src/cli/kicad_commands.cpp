#include "cli/kicad_commands.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "cli/check.h"
#include "cli/dataset.h"
#include "cli/kicad_import.h"
#include "cli/paths.h"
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

bool is_value_option(const std::string& name) {
    return name == "-o" || name == "--output" || name == "--pitch" || name == "--drill" ||
           name == "--pad" || name == "--library" || name == "--format";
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

struct Option {
    std::string name;
    std::string value;
    bool has_value = false;
};

// The words and options of a command line, as the other subcommands read them: "--"
// ends the options, --name=value and -oVALUE carry their value, other value options take
// the next argument.
bool split_arguments(const std::vector<std::string>& args, std::vector<std::string>& words,
                     std::vector<Option>& options, std::string& error) {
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
        Option o;
        o.name = a;
        if (a.compare(0, 2, "--") == 0) {
            const std::size_t eq = a.find('=');
            if (eq != std::string::npos) {
                o.name = a.substr(0, eq);
                o.value = a.substr(eq + 1);
                o.has_value = true;
            }
        } else if (a.size() > 2) {
            o.name = a.substr(0, 2);
            o.value = a.substr(2);
            o.has_value = true;
        }
        if (is_value_option(o.name) && !o.has_value) {
            if (i + 1 >= args.size()) {
                error = "option " + o.name + " needs an argument";
                return false;
            }
            o.value = args[++i];
            o.has_value = true;
        }
        options.push_back(o);
    }
    return true;
}

bool wants_help(const std::vector<Option>& options) {
    for (const Option& o : options) {
        if (o.name == "-h" || o.name == "--help") return true;
    }
    return false;
}

std::string plural(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The data set of dir, loaded as the editor loads it; nullptr after saying why.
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

int run_export_kicad(const Command& cmd, std::ostream& out, std::ostream& err) {
    const std::string folder = absolute_path(cmd.output);
    FolderVisit visit;
    const std::unique_ptr<DataSet> data = load_in("export kicad", cmd.dir, visit, err);
    if (!data) return 1;
    if (folder.size() < 7 || folder.compare(folder.size() - 7, 7, ".pretty") != 0) {
        err << "korvlib export kicad: note: KiCad takes a folder as a footprint library only "
               "when its name ends in .pretty\n";
    }
    const std::map<int, std::string> names = footprint_names(*data);
    for (int s = 0; s < UINXMAX; ++s) {
        const NAMEREC& e = data->units.UNITNAME[static_cast<std::size_t>(s)];
        if (e.TYP != -1 && names.count(s) == 0) {
            err << "korvlib export kicad: unit " << s << " " << quoted_name(e.SYM)
                << " has no pins; no footprint for it\n";
        }
    }
    std::vector<ExportFile> files;
    files.reserve(names.size());
    for (const auto& [slot, name] : names) {
        const std::string overlap = overlapping_pads(*data, slot, cmd.sizes);
        if (!overlap.empty()) err << "korvlib export kicad: " << name << ": " << overlap << "\n";
        files.push_back({name + ".kicad_mod", kicad_footprint(*data, slot, name, cmd.sizes)});
    }
    ExportOutcome outcome;
    if (cmd.dry_run && !path_exists(folder)) {
        for (const ExportFile& f : files) outcome.added.push_back(f.name);
    } else {
        std::string error;
        if (!cmd.dry_run && !make_folders(folder, error)) {
            err << "korvlib export kicad: cannot make the folder " << error << "\n";
            return 1;
        }
        if (!write_export_files(folder, files, cmd.dry_run, outcome)) {
            err << "korvlib export kicad: " << outcome.failed << "\n"
                << "korvlib export kicad: the footprints were not written\n";
            return 1;
        }
    }
    if (cmd.dry_run) {
        for (const std::string& n : outcome.replaced) {
            out << "korvlib export kicad: would replace " << join_path(folder, n) << "\n";
        }
        for (const std::string& n : outcome.added) {
            out << "korvlib export kicad: would add " << join_path(folder, n) << "\n";
        }
    }
    out << "korvlib export kicad: " << plural(names.size(), "footprint", "footprints")
        << (cmd.dry_run ? " would be written" : "") << " in " << folder << ": "
        << outcome.replaced.size() << " replaced, " << outcome.added.size() << " added";
    if (outcome.others > 0) {
        out << ", " << plural(outcome.others, "other footprint", "other footprints")
            << " left as they are";
    }
    out << (cmd.dry_run ? "; nothing was written (--dry-run)" : "") << "\n";
    return 0;
}

int run_export_equ(const Command& cmd, std::ostream& out, std::ostream& err) {
    const bool to_stdout = cmd.output == "-";
    const std::string output = to_stdout ? std::string() : absolute_path(cmd.output);
    FolderVisit visit;
    const std::unique_ptr<DataSet> data = load_in("export equ", cmd.dir, visit, err);
    if (!data) return 1;
    const EquText equ = equ_text(*data, cmd.library);
    for (const std::string& name : equ.refused) {
        err << "korvlib export equ: the part name " << quoted_name(name)
            << " cannot be written in the file (a ' or a character outside printable ASCII); "
               "left out\n";
    }
    if (equ.without_unit > 0) {
        err << "korvlib export equ: " << plural(equ.without_unit, "entry", "entries")
            << " without a unit (or bound to a unit without pins) left out\n";
    }
    if (to_stdout) {
        out << equ.text;
        out.flush();
        if (!out) {
            err << "korvlib export equ: standard output could not be written\n";
            return 1;
        }
        return 0;
    }
    if (names_a_data_file(output, absolute_path("."))) {
        err << "korvlib export equ: " << output
            << " is a data file of the data set; it is never written\n";
        return 1;
    }
    errno = 0;
    if (!replace_file(output, equ.text)) {
        err << "korvlib export equ: " << output << " could not be written"
            << (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string()) << "\n";
        return 1;
    }
    out << "korvlib export equ: " << plural(equ.lines, "association", "associations") << " in "
        << output << "\n";
    return 0;
}

}  // namespace

std::string export_help_text() {
    return "usage: korvlib export kicad [DIR] -o OUT.pretty [--pitch MM] [--pad MM] [--drill MM]\n"
           "                            [--dry-run]\n"
           "       korvlib export equ [DIR] -o FILE.equ --library NAME\n"
           "       korvlib export csv [DIR] -o FILE.csv\n"
           "\n"
           "kicad  one KiCad footprint (NAME.kicad_mod) for each unit with pins, into the\n"
           "       folder OUT.pretty; says how many it replaced and added, and leaves every\n"
           "       other file there alone.\n"
           "equ    KiCad's footprint associations: a line 'PART' 'NAME:FOOTPRINT' for each\n"
           "       library entry bound to a unit, footprints named as export kicad names them.\n"
           "csv    the library as a table.\n"
           "\n"
           "  -o, --output PATH  where to write (equ: - for standard output)\n"
           "  --pitch MM         one grid step (default 1.27 mm, 0.05 inch: the units draw\n"
           "                     pins of 0.1 inch spacing two grid points apart)\n"
           "  --pad MM           pad size; default 1.6 mm, less where pins are closer\n"
           "                     (at most their distance less 0.25 mm)\n"
           "  --drill MM         drill; default 0.8 mm, at most the pad less 0.35 mm\n"
           "  --library NAME     the library nickname the footprints have in KiCad\n"
           "  --dry-run          only list the files that would be written\n"
           "\n"
           "Exit status: 0 written, 1 the data set could not be loaded or a file not\n"
           "written, 2 a usage error.\n";
}

std::string import_help_text() {
    return "usage: korvlib import kicad FOOTPRINT.kicad_mod|LIB.pretty [DIR] [--pitch MM]\n"
           "                            [--dry-run]\n"
           "\n"
           "Adds each KiCad footprint as a unit of the data set in DIR, in the lowest free\n"
           "slot, named as the footprint (letters upper-cased; at most 12 letters and\n"
           "digits), pin k at pad k. A footprint is refused, one line on standard error,\n"
           "when a pad is a surface pad or off the grid (0.01 mm), its pads are not\n"
           "numbered 1 to n, the pattern is larger than the pin editor shows (35 x 39 grid\n"
           "points), the name is taken or not a unit name, or the unit store is full. The\n"
           "unit files are saved as the editor saves them.\n"
           "\n"
           "  --pitch MM   one grid step (default 1.27 mm, as export kicad)\n"
           "  --dry-run    only say what would be added\n"
           "\n"
           "Exit status: 0 every footprint added, 1 some refused, 2 nothing added (none\n"
           "could be, or the data set could not be loaded or saved).\n";
}

std::optional<Command> parse_kicad_command(const std::vector<std::string>& args) {
    std::vector<std::string> words;
    std::vector<Option> options;
    std::string error;
    const bool split = split_arguments(args, words, options, error);
    if (words.empty()) return std::nullopt;
    const bool import = words[0] == "import";
    if (!import && words[0] != "export") return std::nullopt;
    const std::string what = words.size() > 1 ? words[1] : "";
    if (!import && what != "kicad" && what != "equ") {
        if (what.empty() && split && wants_help(options)) {
            Command c;
            c.action = Action::subcommand_help;
            c.help = export_help_text();
            return c;
        }
        return std::nullopt;  // export csv and the usage errors of export
    }
    if (!split) return usage_error(error);
    if (wants_help(options)) {
        Command c;
        c.action = Action::subcommand_help;
        c.help = import ? import_help_text() : export_help_text();
        return c;
    }
    if (import && what != "kicad") {
        return usage_error(what.empty() ? "import needs a format: kicad"
                                        : "import takes kicad, not '" + what + "'");
    }
    Command c;
    c.action = import            ? Action::import_kicad
               : what == "kicad" ? Action::export_kicad
                                 : Action::export_equ;
    const char* name = import ? "import kicad" : what == "kicad" ? "export kicad" : "export equ";
    std::size_t next = 2;
    if (import) {
        if (words.size() < 3) return usage_error("import kicad needs a footprint file or folder");
        c.source = words[2];
        next = 3;
    }
    if (words.size() > next + 1)
        return usage_error("unexpected argument '" + words[next + 1] + "'");
    if (words.size() == next + 1) c.dir = words[next];
    if (c.dir.empty()) return usage_error("the data folder is an empty name");

    for (const Option& o : options) {
        const bool sizes = o.name == "--pitch" || o.name == "--pad" || o.name == "--drill";
        const bool takes =
            o.name == "--pitch" || o.name == "--dry-run" ? c.action != Action::export_equ
            : sizes                                      ? c.action == Action::export_kicad
            : o.name == "-o" || o.name == "--output"     ? c.action != Action::import_kicad
            : o.name == "--library"                      ? c.action == Action::export_equ
                                                         : false;
        if (!takes) {
            const bool known = is_value_option(o.name) || o.name == "--dry-run";
            if (!known) return usage_error("unknown option '" + o.name + "'");
            return usage_error(std::string(name) + " takes no option " + o.name);
        }
        if (o.name == "--dry-run") {
            if (o.has_value) return usage_error("--dry-run takes no value");
            c.dry_run = true;
        } else if (o.name == "-o" || o.name == "--output") {
            if (o.value.empty()) return usage_error("option " + o.name + " needs a file name");
            c.output = o.value;
        } else if (o.name == "--library") {
            const std::string problem = library_name_problem(o.value);
            if (!problem.empty()) return usage_error(problem);
            c.library = o.value;
        } else {
            double& mm = o.name == "--pitch"   ? c.sizes.pitch_mm
                         : o.name == "--drill" ? c.sizes.drill_mm
                                               : c.sizes.pad_mm;
            if (!read_length(o.value, mm)) {
                return usage_error(o.name + " takes a length in millimetres above 0, not '" +
                                   o.value + "'");
            }
            if (o.name == "--pad") c.sizes.pad_given = true;
            if (o.name == "--drill") c.sizes.drill_given = true;
        }
    }
    if (c.action == Action::export_kicad && c.output.empty()) {
        return usage_error("export kicad needs -o OUT.pretty");
    }
    if (c.action == Action::export_kicad && c.output == "-") {
        return usage_error("export kicad writes a folder of files, not standard output");
    }
    if (c.action == Action::export_equ && c.output.empty()) {
        return usage_error("export equ needs -o FILE.equ (- for standard output)");
    }
    if (c.action == Action::export_equ && c.library.empty()) {
        return usage_error("export equ needs --library NAME, the library's nickname in KiCad");
    }
    if (c.sizes.drill_mm >= c.sizes.pad_mm) {
        return usage_error("the drill (" + mm_text(c.sizes.drill_mm) +
                           " mm) must be smaller than the pad (" + mm_text(c.sizes.pad_mm) +
                           " mm)");
    }
    return c;
}

int run_kicad_command(const Command& cmd, std::ostream& out, std::ostream& err) {
    switch (cmd.action) {
        case Action::export_kicad:
            return run_export_kicad(cmd, out, err);
        case Action::export_equ:
            return run_export_equ(cmd, out, err);
        case Action::import_kicad:
            return run_import_kicad(cmd.source, cmd.dir, cmd.sizes.pitch_mm, cmd.dry_run, out, err);
        default:
            return 2;
    }
}

}  // namespace korv
