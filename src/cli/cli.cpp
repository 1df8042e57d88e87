#include "cli/cli.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <memory>

#include "cli/check.h"
#include "cli/dataset.h"
#include "cli/diff.h"
#include "cli/init.h"
#include "cli/kicad_commands.h"
#include "cli/output.h"
#include "cli/paths.h"
#include "cli/show.h"
#include "listtext/listtext.h"
#include "store/safesave.h"

namespace korv {

namespace {

using Action = Command::Action;

Command usage_error(std::string what) {
    Command c;
    c.action = Action::usage_error;
    c.error = std::move(what);
    return c;
}

// The subcommands this program runs, by the names of their descriptions.
struct Dispatch {
    const char* name;
    Action action;
};
constexpr Dispatch kDispatch[] = {
    {"init", Action::init},
    {"check", Action::check},
    {"list library", Action::list_library},
    {"list units", Action::list_units},
    {"export kicad", Action::export_kicad},
    {"export csv", Action::export_csv},
    {"export equ", Action::export_equ},
    {"import kicad", Action::import_kicad},
    {"diff", Action::diff},
    {"show", Action::show},
};

const char* action_words(Action a) {
    for (const Dispatch& d : kDispatch) {
        if (d.action == a) return d.name;
    }
    return a == Action::editor ? "the editor" : "korvlib";
}

// The first word of a subcommand named by two ("list" of "list units").
std::string group_of(const char* name) {
    const std::string_view n(name);
    const std::size_t blank = n.find(' ');
    return blank == std::string_view::npos ? std::string() : std::string(n.substr(0, blank));
}

// "library or units", "kicad, csv or equ": the second words of a group's subcommands.
std::string choices_of(const std::string& group) {
    std::vector<std::string> words;
    for (const SubcommandDoc& d : subcommand_docs()) {
        if (group_of(d.name) == group) words.emplace_back(d.name + group.size() + 1);
    }
    std::string out;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) out += i + 1 == words.size() ? " or " : ", ";
        out += words[i];
    }
    return out;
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

// The last element of check's JSON array: the counts, what they made of the exit status,
// and the program that made them.
struct Summary {
    int errors = 0;
    int warnings = 0;
    bool strict = false;
    int status = 0;
};

void print_findings(const std::vector<Reported>& found, bool json, std::ostream& out,
                    const Summary* summary = nullptr) {
    if (json) {
        out << "[\n";
        for (std::size_t i = 0; i < found.size(); ++i) {
            const Reported& f = found[i];
            out << "  {\"file\": " << json_string(f.file)
                << ", \"line\": " << (f.line > 0 ? std::to_string(f.line) : "null")
                << ", \"severity\": \"" << severity_word(f.severity)
                << "\", \"check\": " << json_string(f.check)
                << ", \"message\": " << json_string(f.message) << "}"
                << (i + 1 < found.size() || summary != nullptr ? ",\n" : "\n");
        }
        if (summary != nullptr) {
            out << "  {\"summary\": {\"errors\": " << summary->errors
                << ", \"warnings\": " << summary->warnings
                << ", \"strict\": " << (summary->strict ? "true" : "false")
                << ", \"status\": " << summary->status << ", \"version\": \"" << KORV_VERSION
                << "\"}}\n";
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

int run_list(const Command& cmd, std::ostream& out, std::ostream& err) {
    const char* command = action_words(cmd.action);
    const bool to_stdout = is_standard_output(cmd.output);
    const std::string output = to_stdout ? "" : absolute_path(cmd.output);
    FolderVisit visit;
    const std::unique_ptr<DataSet> data = load_data_in(command, cmd.dir, visit, err);
    if (!data) return kCannotRead;
    std::string bytes;
    if (cmd.action == Action::list_library) {
        if (data->library.SYMCTRM <= SYSTEMSYM) {
            err << "korvlib list library: the library has no part names (the editor's menu "
                   "prints nothing for it)\n";
        }
        bytes = symlist_text(data->library, data->units);
    } else {
        if (data->units.units_in_use() == 0) {
            err << "korvlib list units: no unit is in use (the editor's menu prints nothing "
                   "for it)\n";
        }
        bytes = unitlist_text(data->units);
    }
    if (to_stdout) return write_standard_output(command, bytes, out, err) ? 0 : 1;
    return write_output_file(command, output, absolute_path("."), bytes, err) ? 0 : 1;
}

int run_export_csv(const Command& cmd, std::ostream& out, std::ostream& err) {
    const bool to_stdout = is_standard_output(cmd.output);
    const std::string output = to_stdout ? "" : absolute_path(cmd.output);
    FolderVisit visit;
    const std::unique_ptr<DataSet> data = load_data_in("export csv", cmd.dir, visit, err);
    if (!data) return kCannotRead;
    const std::string csv = library_csv(*data);
    if (to_stdout) return write_standard_output("export csv", csv, out, err) ? 0 : 1;
    if (!write_output_file("export csv", output, absolute_path("."), csv, err)) return 1;
    const int entries = std::max(0, data->library.SYMCTRM - SYSTEMSYM);
    out << "korvlib export csv: " << plural(entries, "entry", "entries") << " in " << output
        << "\n";
    return finish_standard_output("export csv", out, err) ? 0 : 1;
}

// The words before the options' end that name a subcommand, as a help request gives them.
const SubcommandDoc* named_subcommand(const std::vector<std::string>& words) {
    if (words.empty()) return nullptr;
    if (words.size() >= 2) {
        if (const SubcommandDoc* d = find_subcommand_doc(words[0] + " " + words[1])) return d;
    }
    return find_subcommand_doc(words[0]);
}

bool is_group_word(const std::string& word) {
    if (word.empty()) return false;
    for (const SubcommandDoc& d : subcommand_docs()) {
        if (group_of(d.name) == word) return true;
    }
    return false;
}

}  // namespace

Command parse_command_line(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parse_command_line(args);
}

Command parse_command_line(const std::vector<std::string>& args) {
    std::vector<std::string> words;
    std::vector<std::pair<std::string, std::string>> options;
    bool options_end = false;
    bool help = false;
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
        if (help) continue;  // only the words matter now: which subcommand's help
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
        } else if (a.size() > 2 && option_takes_value(a.substr(0, 2))) {
            name = a.substr(0, 2);  // -oFILE
            value = a.substr(2);
            has_value = true;
        }
        if (name == "-h" || name == "--help") {
            help = true;
            continue;
        }
        if (name == "-V" || name == "--version") {
            Command c;
            c.action = Action::version;
            return c;
        }
        const bool known = std::any_of(
            subcommand_docs().begin(), subcommand_docs().end(),
            [&](const SubcommandDoc& d) { return find_option_doc(d, name) != nullptr; });
        if (!known) return usage_error("unknown option '" + a + "'");
        if (option_takes_value(name) && !has_value) {
            if (i + 1 >= args.size()) return usage_error("option " + name + " needs an argument");
            value = args[++i];
        } else if (!option_takes_value(name) && has_value) {
            return usage_error("option " + name + " takes no value");
        }
        options.emplace_back(name, value);
    }

    const SubcommandDoc* doc = named_subcommand(words);
    if (help) {
        Command c;
        c.action = doc != nullptr ? Action::subcommand_help : Action::help;
        if (doc != nullptr) c.subcommand = doc->name;
        return c;
    }

    Command c;
    std::size_t next = 0;
    if (doc != nullptr) {
        next = std::string_view(doc->name).find(' ') == std::string_view::npos ? 1 : 2;
        const auto it =
            std::find_if(std::begin(kDispatch), std::end(kDispatch),
                         [&](const Dispatch& d) { return doc->name == std::string(d.name); });
        if (it == std::end(kDispatch)) {
            return usage_error(std::string(doc->name) + " is not part of this build of korvlib");
        }
        c.action = it->action;
    } else if (!words.empty() && is_group_word(words[0])) {
        const std::string& group = words[0];
        if (words.size() < 2) {
            return usage_error(group + " needs what to " + group + ": " + choices_of(group));
        }
        return usage_error(group + " takes " + choices_of(group) + ", not '" + words[1] + "'");
    }

    const std::size_t max_operands =
        doc != nullptr ? static_cast<std::size_t>(doc->max_operands) : 1;
    const std::size_t min_operands =
        doc != nullptr ? static_cast<std::size_t>(doc->min_operands) : 0;
    if (words.size() > next + max_operands)
        return usage_error("unexpected argument '" + words[next + max_operands] + "'");
    c.operands.assign(words.begin() + static_cast<std::ptrdiff_t>(next), words.end());
    if (c.operands.size() < min_operands) {
        return usage_error(std::string(doc->name) + " needs " + doc->operands);
    }
    for (const std::string& w : c.operands) {
        if (w.empty()) {
            return usage_error(c.action == Action::diff || c.action == Action::show
                                   ? "an empty name is no file or folder"
                                   : "the data folder is an empty name");
        }
    }
    // What import kicad takes: its first operand.
    if (c.action == Action::import_kicad) c.source = c.operands.front();
    // The data folder: the last operand of a subcommand that works on one.
    if (c.action != Action::diff && c.action != Action::show && !c.operands.empty() &&
        c.operands.size() > min_operands) {
        c.dir = c.operands.back();
    }

    for (const auto& [name, value] : options) {
        const OptionDoc* option = doc != nullptr ? find_option_doc(*doc, name) : nullptr;
        if (option == nullptr) {
            return usage_error(std::string(action_words(c.action)) + " takes no option " + name);
        }
        const std::string long_name = option->long_name;
        if (long_name == "output") {
            if (value.empty()) return usage_error("option " + name + " needs a file name");
            c.output = value;
        } else if (long_name == "format") {
            if (value != "text" && value != "json") {
                return usage_error("--format takes text or json, not '" + value + "'");
            }
            c.json = value == "json";
        } else if (long_name == "strict") {
            c.strict = true;
        } else if (long_name == "quiet") {
            c.quiet = true;
        } else if (long_name == "no-names") {
            c.unit_names = false;
        } else if (long_name == "dry-run") {
            c.dry_run = true;
        } else if (long_name == "name") {
            c.unit_name = value;
        } else if (long_name == "replace") {
            c.replace = true;
        } else if (long_name == "library") {
            const std::string problem = library_name_problem(value);
            if (!problem.empty()) return usage_error(problem);
            c.library = value;
        } else {
            double& mm = long_name == "pitch"   ? c.sizes.pitch_mm
                         : long_name == "drill" ? c.sizes.drill_mm
                                                : c.sizes.pad_mm;
            if (!read_length(value, mm)) {
                return usage_error(name + " takes a length in millimetres above 0, not '" + value +
                                   "'");
            }
            if (long_name == "pitch") c.sizes.pitch_given = true;
            if (long_name == "pad") c.sizes.pad_given = true;
            if (long_name == "drill") c.sizes.drill_given = true;
        }
    }
    if (doc != nullptr) {
        for (const OptionDoc& o : doc->options) {
            const bool given = std::any_of(options.begin(), options.end(), [&](const auto& p) {
                return find_option_doc(*doc, p.first) == &o;
            });
            if (o.required && !given) {
                const std::string written = o.short_name != 0 ? std::string("-") + o.short_name
                                                              : std::string("--") + o.long_name;
                return usage_error(std::string(doc->name) + " needs " + written + " " + o.value);
            }
        }
    }
    if (c.action == Action::export_kicad && c.output == "-") {
        return usage_error("export kicad writes a folder of files, never standard output");
    }
    if (c.sizes.drill_mm >= c.sizes.pad_mm) {
        return usage_error("the drill (" + mm_text(c.sizes.drill_mm) +
                           " mm) must be smaller than the pad (" + mm_text(c.sizes.pad_mm) +
                           " mm)");
    }
    return c;
}

int run_check(const Command& cmd, std::ostream& out, std::ostream& err) {
    const std::string& dir = cmd.dir;
    const bool json = cmd.json;
    // Whether a finding fails the check, and whether it is printed.
    auto fails = [&](Finding::Severity s) { return s == Finding::Severity::error || cmd.strict; };
    auto shown = [&](const Reported& f) { return !cmd.quiet || fails(f.severity); };
    auto printed = [&](std::vector<Reported> found) {
        found.erase(std::remove_if(found.begin(), found.end(),
                                   [&](const Reported& f) { return !shown(f); }),
                    found.end());
        return found;
    };
    FolderVisit visit;
    std::string error;
    if (!visit.enter(dir, error)) {
        err << "korvlib check: cannot enter the folder " << dir << ": " << error << "\n";
        if (json) {
            const Summary summary{1, 0, cmd.strict, kCannotRead};
            print_findings({{dir, 0, Finding::Severity::error, "not-loaded",
                             "cannot enter the folder: " + error}},
                           true, out, &summary);
        }
        finish_standard_output("check", out, err);
        return kCannotRead;
    }
    const std::string where = absolute_path(".");
    auto data = std::make_unique<DataSet>();
    DataLayout layout;
    const std::optional<LoadFailure> failed = data->load({}, &layout);
    auto file_of = [&](DataFile f) {
        return join_path(dir, layout.file_name[static_cast<int>(f)]);
    };
    std::vector<Reported> found;
    if (failed) {
        found.push_back({join_path(dir, failed->name), failed->problem.line,
                         Finding::Severity::error, "not-loaded",
                         "not loaded: " + failed->problem.reason});
        const Summary summary{1, 0, cmd.strict, kCannotRead};
        print_findings(found, json, out, &summary);
        if (!json && !cmd.quiet) out << "checked " << where << ": the data set cannot be loaded\n";
        err << load_failure_text("check", *failed, where);
        finish_standard_output("check", out, err);
        return kCannotRead;
    }
    int errors = 0;
    int warnings = 0;
    for (const Finding& f : check_data_set(*data, layout)) {
        found.push_back({file_of(f.file), f.line, f.severity, f.check, f.message});
        (f.severity == Finding::Severity::error ? errors : warnings)++;
    }
    const bool failing = errors > 0 || (cmd.strict && warnings > 0);
    const Summary summary{errors, warnings, cmd.strict, failing ? 1 : 0};
    print_findings(printed(found), json, out, &summary);
    if (!json && !cmd.quiet) {
        out << "checked " << where << ": ";
        if (found.empty()) {
            out << "no findings\n";
        } else {
            out << plural(errors, "error", "errors") << ", "
                << plural(warnings, "warning", "warnings") << "\n";
        }
    }
    if (!finish_standard_output("check", out, err)) return 1;
    return failing ? 1 : 0;
}

int run_command(const Command& cmd, std::ostream& out, std::ostream& err) {
    switch (cmd.action) {
        case Action::usage_error:
            err << "korvlib: " << cmd.error << "\n" << usage_text();
            return 2;
        case Action::help:
            return write_standard_output("--help", program_help_text(), out, err) ? 0 : 1;
        case Action::subcommand_help: {
            const SubcommandDoc* doc = find_subcommand_doc(cmd.subcommand);
            if (doc == nullptr) break;
            const std::string command = cmd.subcommand + " --help";
            return write_standard_output(command.c_str(), subcommand_help_text(*doc), out, err) ? 0
                                                                                                : 1;
        }
        case Action::init: {
            const std::vector<std::string> candidates = template_candidates(own_program_path());
            const std::string found = find_template(candidates);
            if (found.empty()) {
                err << "korvlib init: no template found; looked in:\n";
                for (const std::string& c : candidates) err << "  " << c << "\n";
                return kCannotRead;
            }
            const int status = init_data_set(cmd.dir, found, out, err);
            return finish_standard_output("init", out, err) ? status : 1;
        }
        case Action::check:
            return run_check(cmd, out, err);
        case Action::list_library:
        case Action::list_units:
            return run_list(cmd, out, err);
        case Action::export_kicad:
        case Action::export_equ:
        case Action::import_kicad:
            return run_kicad_command(cmd, out, err);
        case Action::export_csv:
            return run_export_csv(cmd, out, err);
        case Action::diff:
            return run_diff(cmd.operands[0], cmd.operands[1], cmd.json, out, err);
        case Action::show:
            return run_show(cmd.operands[0], cmd.unit_names, out, err);
        case Action::editor:
        case Action::version:
            break;
    }
    err << "korvlib: " << action_words(cmd.action) << " is not a subcommand\n";
    return 2;
}

}  // namespace korv
