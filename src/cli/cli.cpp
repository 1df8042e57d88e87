/*
 * Turns the command line into a Command and runs it. The parser prints nothing: a mistake comes
 * back as a Command whose action is usage_error, and run_command prints it with the matching usage
 * text and returns 2. Both halves read the same table, subcommand_docs(), for names, options,
 * operand limits and the function to run. The list, export csv, init, diff, show and check runners
 * are here too; they write results to out and complaints to err, and their return value is the
 * exit status.
 */
#include "cli/cli.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <memory>

#include "base/quote.h"
#include "cli/dataset.h"
#include "cli/diff_command.h"
#include "cli/init.h"
#include "cli/kicad_commands.h"
#include "cli/output.h"
#include "cli/paths.h"
#include "cli/show.h"
#include "cli/subcommands.h"
#include "inspect/check.h"
#include "inspect/data_file.h"
#include "listtext/listtext.h"
#include "store/disk_copy.h"

namespace korv {

namespace {

using Action = Command::Action;

// A usage error; subcommand names the subcommand (or group) it concerns, "" for none.
Command usage_error(std::string what, std::string subcommand = std::string()) {
    Command c;
    c.action = Action::usage_error;
    c.error = std::move(what);
    c.subcommand = std::move(subcommand);
    return c;
}

// The first word of a subcommand named by two ("list" of "list units").
std::string group_of(const char* name) {
    const std::string_view n(name);
    const std::size_t blank = n.find(' ');
    // A one-word name has no group and gives "". Callers that compare words with this result must
    // rule out an empty word first.
    return blank == std::string_view::npos ? std::string() : std::string(n.substr(0, blank));
}

// "library or units", "kicad, csv or equ": the second words of a group's subcommands.
std::string choices_of(const std::string& group) {
    std::vector<std::string> words;
    for (const SubcommandDoc& d : subcommand_docs()) {
        // The pointer steps over the group and its blank: for "list units" and "list" that is 4 +
        // 1 characters, leaving "units". It holds only because group_of has just matched the name.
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
    // The end must be the text's own end, so "2.54mm" is refused, and so are "nan", "inf" and
    // lengths over 1000. mm is written only on success, which leaves the caller's value alone
    // otherwise.
    if (end == nullptr || *end != '\0' || !std::isfinite(v) || v <= 0 || v > 1000) return false;
    mm = v;
    return true;
}

const char* severity_word(Finding::Severity s) {
    return s == Finding::Severity::error ? "error" : "warning";
}

struct Reported {
    std::string file;  // as the operator named the folder
    // 0 when the finding belongs to no line; JSON then writes null and the text form leaves the
    // number out.
    int line;
    Finding::Severity severity;
    std::string check;
    std::string message;
};

// The last element of check's JSON array: the counts, what they made of the exit status,
// and the program that made them.
struct Summary {
    // Both counts are taken before --quiet hides anything, so they can exceed the findings listed
    // beside them.
    int errors = 0;
    int warnings = 0;
    bool strict = false;
    int status = 0;
};

// Writes the findings as a JSON array or as one line of text each. The summary goes into the JSON
// form only; the text form ignores it, and run_check writes its own closing line.
void print_findings(const std::vector<Reported>& found, bool json, std::ostream& out,
                    const Summary* summary = nullptr) {
    if (json) {
        out << "[\n";
        for (std::size_t i = 0; i < found.size(); ++i) {
            const Reported& f = found[i];
            // JSON allows no comma after the last element, so the last finding gets one only when
            // a summary follows it.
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
        out << quoted_for_terminal(f.file);
        if (f.line > 0) out << ":" << f.line;
        out << ": " << severity_word(f.severity) << ": " << f.message << "\n";
    }
}

// A file left with a version control system's conflict markers is refused by its loader at
// some number; the finding names the conflict and the line of its first marker instead.
void name_merge_conflict(const DataFolder& folder, LoadFailure& failure) {
    // A missing file has no text to search, so its failure stays as the loader gave it. The same
    // goes for a file that cannot be read again below.
    if (failure.problem.missing) return;
    std::string bytes;
    if (!folder.read(failure.name, DATA_FILE_MAX, bytes)) return;
    int line = 0;
    if (std::string conflict = merge_conflict_reason(bytes, line); !conflict.empty()) {
        failure.problem.line = line;
        failure.problem.reason = std::move(conflict);
    }
}

}  // namespace

// Writes the library list or the unit list, to standard output or to a file. An empty list only
// earns a note on err: the text is still written and the status does not change.
int run_list(const Command& cmd, std::ostream& out, std::ostream& err) {
    const char* command = cmd.action == Action::list_library ? "list library" : "list units";
    const bool to_stdout = is_standard_output(cmd.output);
    const std::string output = to_stdout ? "" : absolute_path(cmd.output);
    const std::unique_ptr<DataSet> data = load_data_in(command, cmd.dir, err);
    if (!data) return kCannotRead;
    std::string bytes;
    if (cmd.action == Action::list_library) {
        // Entries up to SYSTEMSYM do not count as part names, so the library is empty until
        // next_entry() has passed that number.
        if (data->library.next_entry() <= SYSTEMSYM) {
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
    return write_output_file(command, output, data->folder.absolute(), bytes, err) ? 0 : 1;
}

// When the CSV goes to standard output nothing else may be written there, so the closing count is
// reported only when it went to a file.
int run_export_csv(const Command& cmd, std::ostream& out, std::ostream& err) {
    const bool to_stdout = is_standard_output(cmd.output);
    const std::string output = to_stdout ? "" : absolute_path(cmd.output);
    const std::unique_ptr<DataSet> data = load_data_in("export csv", cmd.dir, err);
    if (!data) return kCannotRead;
    const std::string csv = library_csv(*data);
    if (to_stdout) return write_standard_output("export csv", csv, out, err) ? 0 : 1;
    if (!write_output_file("export csv", output, data->folder.absolute(), csv, err)) return 1;
    // Counts from SYSTEMSYM: a next_entry() of SYSTEMSYM + 3 gives 3 entries. The lower bound of 0
    // covers a library whose next entry is still below that number.
    const int entries = std::max(0, data->library.next_entry() - SYSTEMSYM);
    out << "korvlib export csv: " << plural(entries, "entry", "entries") << " in "
        << quoted_for_terminal(output) << "\n";
    // The file is already written here; status 1 then means that only the report was lost.
    return finish_standard_output("export csv", out, err) ? 0 : 1;
}

namespace {

// The words before the options' end that name a subcommand, as a help request gives them.
const SubcommandDoc* named_subcommand(const std::vector<std::string>& words) {
    if (words.empty()) return nullptr;
    // The two-word name is tried first. For a one-word subcommand followed by a folder the pair
    // matches nothing, and the first word alone decides.
    if (words.size() >= 2) {
        if (const SubcommandDoc* d = find_subcommand_doc(words[0] + " " + words[1])) return d;
    }
    return find_subcommand_doc(words[0]);
}

bool is_group_word(const std::string& word) {
    // group_of gives "" for each one-word subcommand, so without this test an empty argument would
    // pass for a group.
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

namespace {

// An option as written on the command line, its value split off or taken from the next
// argument when the option takes one.
struct GivenOption {
    std::string written;  // the argument as given ("--format=json", "-oFILE")
    std::string name;     // "--format", "-o"
    std::string value;
    // Tells "--format=" (a value, but an empty one) from "--format" with nothing after it; the two
    // get different errors.
    bool has_value = false;
};

// Reads an option's value by its kind and puts it into c; a usage error's text, or "".
std::string apply_option(const OptionDoc& option, const GivenOption& given, Command& c) {
    // The kind decides the check, and a flag written with "=" is refused here. The option's apply
    // runs only after its value has passed, so a refused value never reaches c.
    const bool wants_value = option.kind != OptionKind::flag;
    if (!wants_value && given.has_value) return "option " + given.name + " takes no value";
    OptionValue value{given.value};
    switch (option.kind) {
        case OptionKind::flag:
            break;
        case OptionKind::file:
            if (given.value.empty()) return "option " + given.name + " needs a file name";
            break;
        case OptionKind::length:
            if (!read_length(given.value, value.mm)) {
                return given.name + " takes a length in millimetres above 0, not '" + given.value +
                       "'";
            }
            break;
        case OptionKind::library_name: {
            std::string problem = library_name_problem(given.value);
            // The problem text is already a whole message, so the option's name is not put before
            // it.
            if (!problem.empty()) return problem;
            break;
        }
        case OptionKind::format:
        case OptionKind::choice: {
            const std::string choices = option.value;
            bool named = false;
            // Compares the value with each whole piece between the bars. For "a|b" and the value
            // "b": the piece from 0 to 1 is "a", start becomes 2, and the piece from 2 to 3
            // matches. After the last piece start is one past the size, which ends the loop before
            // compare could be given a start out of range.
            for (std::size_t start = 0; start <= choices.size() && !named;) {
                std::size_t end = choices.find('|', start);
                if (end == std::string::npos) end = choices.size();
                named = choices.compare(start, end - start, given.value) == 0;
                start = end + 1;
            }
            if (!named) {
                // Makes the choices readable: "a|b|c" first becomes "a|b or c" by its last bar,
                // then "a, b or c". The last bar has to go first, while it can still be told from
                // the others.
                std::string words = choices;
                const std::size_t last = words.rfind('|');
                if (last != std::string::npos) words.replace(last, 1, " or ");
                for (std::size_t bar = words.find('|'); bar != std::string::npos;
                     bar = words.find('|', bar)) {
                    words.replace(bar, 1, ", ");
                }
                return given.name + " takes " + words + ", not '" + given.value + "'";
            }
            break;
        }
    }
    option.apply(c, value);
    return std::string();
}

// korvlib help [SUBCOMMAND]: the words after "help".
Command help_command(const std::vector<std::string>& words) {
    // With no words this asks for the program's help. Words after a recognised name are ignored.
    Command c;
    c.action = Action::help;
    if (words.empty()) return c;
    if (const SubcommandDoc* doc = named_subcommand(words)) {
        c.action = Action::subcommand_help;
        c.subcommand = doc->name;
        return c;
    }
    if (is_group_word(words[0])) {
        c.action = Action::subcommand_help;
        // A group's name has no entry of its own in the table; run_command sees that and prints
        // the group's help instead.
        c.subcommand = words[0];
        return c;
    }
    return usage_error("help takes the name of a subcommand, not '" + words[0] + "'");
}

}  // namespace

// Works in passes: split the arguments into words and options, find the subcommand from the words,
// check and apply the options against it, then check the operands. Options are held back until the
// subcommand is known because they may stand before it. The first mistake found ends the parse.
Command parse_command_line(const std::vector<std::string>& args) {
    std::vector<std::string> words;
    std::vector<GivenOption> options;
    bool options_end = false;
    bool help = false;
    // korvlib help [SUBCOMMAND]; a folder named help is opened as ./help or after --.
    const bool help_word = !args.empty() && args[0] == "help";
    // When the first argument is the word help it is skipped here, so that words holds only what
    // help is asked about.
    for (std::size_t i = help_word ? 1 : 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Only the first "--" is dropped. A second one is a plain word, because options_end is
        // then set.
        if (!options_end && a == "--") {
            options_end = true;
            continue;
        }
        // A lone "-" and an empty argument count as words, not options.
        if (options_end || a.size() < 2 || a[0] != '-') {
            words.push_back(a);
            continue;
        }
        if (help) continue;  // only the words matter now: which subcommand's help
        GivenOption given{a, a, std::string(), false};
        if (a.compare(0, 2, "--") == 0) {
            const std::size_t eq = a.find('=');
            if (eq != std::string::npos) {
                given.name = a.substr(0, eq);
                given.value = a.substr(eq + 1);
                given.has_value = true;
            }
        } else if (a.size() > 2 && option_takes_value(a.substr(0, 2))) {
            given.name = a.substr(0, 2);  // -oFILE
            given.value = a.substr(2);
            given.has_value = true;
        }
        if (given.name == "-h" || given.name == "--help") {
            help = true;
            continue;
        }
        // Ends the parse at once, so later arguments are not looked at and earlier options go
        // unchecked. After -h it is not reached, since the loop then keeps words only.
        if (given.name == "-V" || given.name == "--version") {
            Command c;
            c.action = Action::version;
            return c;
        }
        // The next argument is taken whatever it looks like, which lets "-o -" name standard
        // output. If there is none, has_value stays false and the error waits until the subcommand
        // is known.
        if (option_takes_value(given.name) && !given.has_value) {
            if (i + 1 < args.size()) {
                given.value = args[++i];
                given.has_value = true;
            }
        }
        options.push_back(std::move(given));
    }
    if (help_word) return help_command(words);

    const SubcommandDoc* doc = named_subcommand(words);
    if (help) {
        if (doc == nullptr && !words.empty() && is_group_word(words[0])) {
            return help_command({words[0]});
        }
        // Returns before the options are checked, so a request for help is answered even beside an
        // option that would be refused.
        Command c;
        c.action = doc != nullptr ? Action::subcommand_help : Action::help;
        if (doc != nullptr) c.subcommand = doc->name;
        return c;
    }

    Command c;
    // The number of words the subcommand's name took: 2 for "list units", 1 for "check", 0 when
    // none was named. The operands start there.
    std::size_t next = 0;
    if (doc != nullptr) {
        next = std::string_view(doc->name).find(' ') == std::string_view::npos ? 1 : 2;
        // The entry is in the table but has no function to run, so it is refused before its
        // options are looked at.
        if (doc->run == nullptr) {
            return usage_error(std::string(doc->name) + " is not part of this build of korvlib");
        }
        c.action = doc->action;
        c.subcommand = doc->name;
    } else if (!words.empty() && is_group_word(words[0])) {
        const std::string& group = words[0];
        if (words.size() < 2) {
            return usage_error(group + " needs what to " + group + ": " + choices_of(group), group);
        }
        return usage_error(group + " takes " + choices_of(group) + ", not '" + words[1] + "'",
                           group);
    }
    // Stays empty when no subcommand was named; run_command then prints the program's general
    // usage text.
    const std::string concerns = c.subcommand;

    for (const GivenOption& given : options) {
        const OptionDoc* option = doc != nullptr ? find_option_doc(*doc, given.name) : nullptr;
        if (option == nullptr) {
            // Searches the other subcommands too, only to choose the message: an option nobody has
            // is unknown, while one that belongs elsewhere is named as not taken here.
            const bool known = std::any_of(
                subcommand_docs().begin(), subcommand_docs().end(),
                [&](const SubcommandDoc& d) { return find_option_doc(d, given.name) != nullptr; });
            if (!known) return usage_error("unknown option '" + given.written + "'", concerns);
            return usage_error(
                (doc != nullptr ? std::string(doc->name) : std::string("the editor")) +
                    " takes no option " + given.name,
                concerns);
        }
        if (option->kind != OptionKind::flag && !given.has_value) {
            return usage_error("option " + given.name + " needs an argument", concerns);
        }
        const std::string problem = apply_option(*option, given, c);
        if (!problem.empty()) return usage_error(problem, concerns);
    }

    // Without a subcommand at most one word is allowed, the data folder. For two words the check
    // below then reports words[0 + 1], the first one too many.
    const std::size_t max_operands =
        doc != nullptr ? static_cast<std::size_t>(doc->max_operands) : 1;
    const std::size_t min_operands =
        doc != nullptr ? static_cast<std::size_t>(doc->min_operands) : 0;
    if (words.size() > next + max_operands)
        return usage_error("unexpected argument '" + words[next + max_operands] + "'", concerns);
    c.operands.assign(words.begin() + static_cast<std::ptrdiff_t>(next), words.end());
    // doc is set whenever this test succeeds, because the minimum is 0 without a subcommand.
    if (c.operands.size() < min_operands) {
        return usage_error(std::string(doc->name) + " needs " + doc->operands, concerns);
    }
    // These three work on the files or folders named by their operands, so none of them is taken
    // as the data folder and c.dir keeps its default.
    const bool takes_files =
        c.action == Action::diff || c.action == Action::show || c.action == Action::merge;
    for (const std::string& w : c.operands) {
        if (w.empty()) {
            return usage_error(takes_files ? "an empty name is no file or folder"
                                           : "the data folder is an empty name",
                               concerns);
        }
    }
    // What import kicad takes: its first operand.
    if (c.action == Action::import_kicad) c.source = c.operands.front();
    // The data folder: the last operand of a subcommand that works on one.
    if (!takes_files && !c.operands.empty() && c.operands.size() > min_operands) {
        // Operands up to the minimum are the subcommand's own. With a minimum of 1, a single
        // operand leaves c.dir at its default and a second one becomes the folder.
        c.dir = c.operands.back();
    }
    if (doc != nullptr) {
        for (const OptionDoc& o : doc->options) {
            // Compares table entries, not spellings, so the short and the long form of an option
            // both count as given.
            const bool given = std::any_of(options.begin(), options.end(), [&](const auto& g) {
                return find_option_doc(*doc, g.name) == &o;
            });
            if (o.required && !given) {
                const std::string written = o.short_name != 0 ? std::string("-") + o.short_name
                                                              : std::string("--") + o.long_name;
                return usage_error(std::string(doc->name) + " needs " + written + " " + o.value,
                                   concerns);
            }
        }
    }
    if (c.action == Action::export_kicad && c.output == "-") {
        return usage_error("export kicad writes a folder of files, never standard output",
                           concerns);
    }
    // Checked once all options are applied, since either size may come from an option or from its
    // default. Equal sizes are refused too. The test runs for every subcommand, so the defaults
    // themselves must pass it.
    if (c.sizes.drill_mm >= c.sizes.pad_mm) {
        return usage_error("the drill (" + mm_text(c.sizes.drill_mm) +
                               " mm) must be smaller than the pad (" + mm_text(c.sizes.pad_mm) +
                               " mm)",
                           concerns);
    }
    return c;
}

int run_init(const Command& cmd, std::ostream& out, std::ostream& err) {
    const std::vector<std::string> candidates = template_candidates(own_program_path());
    const std::string found = find_template(candidates);
    if (found.empty()) {
        err << "korvlib init: no template found; looked in:\n";
        for (const std::string& c : candidates) err << "  " << quoted_for_terminal(c) << "\n";
        return kCannotRead;
    }
    const std::string where = absolute_path(cmd.dir);
    const int status = init_data_set(cmd.dir, found, out, err);
    if (finish_standard_output("init", out, err)) return status;
    // The set is there all the same: only the report of it was lost.
    if (status == 0) {
        err << "korvlib init: the data set was made in " << quoted_for_terminal(where)
            << "; only this report could not be written\n";
    }
    // A lost report gives 1 whatever status init_data_set returned.
    return 1;
}

// Needs two operands and does not count them: the parser does, by the minimum in the subcommand's
// table entry.
int run_diff_command(const Command& cmd, std::ostream& out, std::ostream& err) {
    return run_diff(cmd.operands[0], cmd.operands[1], cmd.json, out, err);
}

// Needs one operand, which the parser must have made sure of in the same way.
int run_show_command(const Command& cmd, std::ostream& out, std::ostream& err) {
    return run_show(cmd.operands[0], {cmd.unit_names, cmd.numbers, cmd.textconv}, out, err);
}

// Checks a data set and reports in one of three ways: the folder cannot be entered, the set cannot
// be loaded, or it loaded and its findings are listed. The first two return kCannotRead, the last
// 0 or 1. With --json each of them writes a complete array ending in a summary, so a reader of the
// output can parse it in every case.
int run_check(const Command& cmd, std::ostream& out, std::ostream& err) {
    const std::string& dir = cmd.dir;
    const bool json = cmd.json;
    // Whether a finding fails the check, and whether it is printed.
    auto fails = [&](Finding::Severity s) { return s == Finding::Severity::error || cmd.strict; };
    // --quiet hides what does not fail the check. Together with --strict it hides nothing, because
    // warnings then fail too.
    auto shown = [&](const Reported& f) { return !cmd.quiet || fails(f.severity); };
    // Takes the list by value and thins out the copy, so the caller's list and its counts stay
    // whole.
    auto printed = [&](std::vector<Reported> found) {
        found.erase(std::remove_if(found.begin(), found.end(),
                                   [&](const Reported& f) { return !shown(f); }),
                    found.end());
        return found;
    };
    std::string error;
    std::optional<DataFolder> folder = DataFolder::open(dir, error);
    if (!folder) {
        err << "korvlib check: cannot enter the folder " << quoted_for_terminal(dir) << ": "
            << error << "\n";
        if (json) {
            const Summary summary{1, 0, cmd.strict, kCannotRead};
            print_findings({{dir, 0, Finding::Severity::error, "not-loaded",
                             "cannot enter the folder: " + error}},
                           true, out, &summary);
        }
        // The result is not needed: the status is already a failure.
        finish_standard_output("check", out, err);
        return kCannotRead;
    }
    const std::string where = folder->absolute();
    auto data = std::make_unique<DataSet>();
    // folder is empty of use after this move; the code below goes through data->folder.
    data->folder = std::move(*folder);
    DataLayout layout;
    std::optional<LoadFailure> failed = data->load({}, &layout);
    if (failed) name_merge_conflict(data->folder, *failed);
    auto file_of = [&](DataFile f) {
        return join_path(dir, layout.file_name[static_cast<int>(f)]);
    };
    std::vector<Reported> found;
    if (failed) {
        found.push_back({join_path(dir, failed->name), failed->problem.line,
                         Finding::Severity::error, "not-loaded",
                         "not loaded: " + failed->problem.reason});
        // Loading stops at one failure, so the counts are fixed at one error and no warnings.
        const Summary summary{1, 0, cmd.strict, kCannotRead};
        print_findings(found, json, out, &summary);
        if (!json && !cmd.quiet)
            out << "checked " << quoted_for_terminal(where) << ": the data set cannot be loaded\n";
        err << load_failure_text("check", *failed, data->folder);
        finish_standard_output("check", out, err);
        return kCannotRead;
    }
    int errors = 0;
    int warnings = 0;
    // A file whose loader takes any lines (tezo.sys) may hold conflict markers and load.
    for (DataFile f : kDataFileOrder) {
        std::string bytes;
        int line = 0;
        // A file that cannot be read is passed over; this loop looks for conflict markers only.
        if (!data->folder.read(layout.file_name[static_cast<int>(f)], DATA_FILE_MAX, bytes))
            continue;
        const std::string conflict = merge_conflict_reason(bytes, line);
        if (conflict.empty()) continue;
        found.push_back({file_of(f), line, Finding::Severity::error, "merge-conflict", conflict});
        ++errors;
    }
    for (const Finding& f : check_data_set(*data, layout)) {
        // Added after any merge conflicts, and counted whether or not --quiet will hide it.
        found.push_back({file_of(f.file), f.line, f.severity, f.check, f.message});
        (f.severity == Finding::Severity::error ? errors : warnings)++;
    }
    // Two warnings and no error give status 0, or 1 with --strict.
    const bool failing = errors > 0 || (cmd.strict && warnings > 0);
    const Summary summary{errors, warnings, cmd.strict, failing ? 1 : 0};
    // Only the list is thinned out, not the summary: with --quiet and two warnings the JSON has no
    // finding but still says "warnings": 2.
    print_findings(printed(found), json, out, &summary);
    if (!json && !cmd.quiet) {
        out << "checked " << quoted_for_terminal(where) << ": ";
        if (found.empty()) {
            out << "no findings\n";
        } else {
            out << plural(errors, "error", "errors") << ", "
                << plural(warnings, "warning", "warnings");
            if (cmd.strict && warnings > 0) out << " (with --strict warnings count as errors)";
            out << "\n";
        }
    }
    // A report that could not be written gives 1 even when the check found nothing.
    if (!finish_standard_output("check", out, err)) return 1;
    return failing ? 1 : 0;
}

int run_command(const Command& cmd, std::ostream& out, std::ostream& err) {
    // Null when the subcommand is empty or names only a group. The cases below use that to choose
    // between the texts of a subcommand, a group and the whole program.
    const SubcommandDoc* doc = find_subcommand_doc(cmd.subcommand);
    switch (cmd.action) {
        case Action::usage_error:
            err << "korvlib" << (cmd.subcommand.empty() ? "" : " " + cmd.subcommand) << ": "
                << quoted_for_terminal(cmd.error) << "\n"
                << (doc != nullptr           ? usage_text(*doc)
                    : cmd.subcommand.empty() ? usage_text()
                                             : group_usage_text(cmd.subcommand));
            return 2;
        case Action::help:
            return write_standard_output("--help", program_help_text(), out, err) ? 0 : 1;
        case Action::version:
            return write_standard_output("--version", std::string("korvlib ") + KORV_VERSION + "\n",
                                         out, err)
                       ? 0
                       : 1;
        case Action::subcommand_help: {
            const std::string command = cmd.subcommand + " --help";
            const std::string text =
                doc != nullptr ? subcommand_help_text(*doc) : group_help_text(cmd.subcommand);
            return write_standard_output(command.c_str(), text, out, err) ? 0 : 1;
        }
        // Opening the editor is not done here: this action falls through to the message at the end
        // and status 2.
        case Action::editor:
            break;
        default:
            if (doc != nullptr && doc->action == cmd.action && doc->run != nullptr) {
                return doc->run(cmd, out, err);
            }
            // Reached when the named entry does not fit the action, for instance in a Command
            // filled in without a subcommand name. The first entry with that action and a function
            // runs it.
            for (const SubcommandDoc& d : subcommand_docs()) {
                if (d.action == cmd.action && d.run != nullptr) return d.run(cmd, out, err);
            }
            break;
    }
    err << "korvlib: " << (doc != nullptr ? doc->name : "the editor") << " is not a subcommand\n";
    return 2;
}

}  // namespace korv
