/*
 * Loads two inputs, checks that they hold the same kinds of data, and writes their differences as
 * text or JSON. Each input becomes a data set with a list of kinds, and those lists must be equal
 * before data_changes runs on the pair. The first input is loaded before the second, so when both
 * are unreadable only the first is reported.
 */
#include "cli/diff_command.h"

#include <memory>
#include <optional>

#include "base/quote.h"
#include "cli/dataset.h"
#include "cli/output.h"
#include "cli/paths.h"
#include "cli/show.h"
#include "inspect/diff.h"

namespace korv {

namespace {

// One side of a comparison: a folder's data set or one data file.
struct Side {
    std::unique_ptr<DataSet> data = std::make_unique<DataSet>();
    // What data was loaded from: four kinds for a folder, one for a single file. The order counts
    // too, as run_diff compares the two lists element by element.
    std::vector<DataFile> kinds;
};

std::optional<Side> load_side(const std::string& given, std::ostream& err) {
    Side side;
    const std::string path = absolute_path(given);
    // "-" is ruled out first, so it goes to read_named_input even where a folder of that name
    // exists.
    if (given != "-" && is_folder(path)) {
        std::string error;
        std::optional<DataFolder> folder = DataFolder::open(path, error);
        if (!folder) {
            err << "korvlib diff: cannot enter the folder " << quoted_for_terminal(given) << ": "
                << error << "\n";
            return std::nullopt;
        }
        side.data->folder = std::move(*folder);
        if (const std::optional<LoadFailure> failed = side.data->load()) {
            // A missing file is told by the start-up text, which names no folder: say which
            // side it is; a file that does not load is named by its path already.
            err << load_failure_text(
                failed->problem.missing ? "diff: " + quoted_for_terminal(given) : "diff", *failed,
                side.data->folder);
            return std::nullopt;
        }
        side.kinds = {DataFile::system, DataFile::library, DataFile::units, DataFile::names};
        return side;
    }
    std::string bytes;
    std::string why;
    if (!read_named_input(given, bytes, why)) {
        err << "korvlib diff: " << quoted_for_terminal(given) << ": " << why << "\n";
        return std::nullopt;
    }
    const std::optional<DataFile> kind = named_file_kind(given, bytes);
    if (!kind) {
        err << "korvlib diff: " << quoted_for_terminal(given)
            << ": it is no data file of a known kind\n";
        return std::nullopt;
    }
    LoadProblem problem;
    if (!load_data_bytes(bytes, *kind, *side.data, problem)) {
        err << "korvlib diff: " << quoted_for_terminal(given);
        // A line of 0 or less is left out, giving "NAME: reason" instead of "NAME:0: reason".
        if (problem.line > 0) err << ":" << problem.line;
        err << ": " << problem.reason << "\n";
        return std::nullopt;
    }
    side.kinds = {*kind};
    return side;
}

// A list of any length but one is worded as a folder, so kinds[0] is read only when it exists.
std::string kind_words(const std::vector<DataFile>& kinds) {
    return kinds.size() != 1 ? "a data folder"
                             : std::string("a file like ") + data_file_name(kinds[0]);
}

}  // namespace

int run_diff(const std::string& a, const std::string& b, bool json, std::ostream& out,
             std::ostream& err) {
    const std::optional<Side> x = load_side(a, err);
    if (!x) return 2;
    const std::optional<Side> y = load_side(b, err);
    if (!y) return 2;
    if (x->kinds != y->kinds) {
        err << "korvlib diff: " << quoted_for_terminal(a) << " is " << kind_words(x->kinds) << ", "
            << quoted_for_terminal(b) << " is " << kind_words(y->kinds)
            << ": only two of one kind are compared\n";
        return 2;
    }
    const std::vector<Change> changes = data_changes(*x->data, *y->data, x->kinds);
    std::string text;
    if (json) {
        text = "{\"a\": " + json_string(a) + ", \"b\": " + json_string(b) +
               ", \"same\": " + (changes.empty() ? "true" : "false") + ", \"changes\": [";
        for (std::size_t i = 0; i < changes.size(); ++i) {
            // Two changes give "[", a line for each with a comma between, then "]" on its own
            // line; no changes give "[]".
            text += (i == 0 ? "\n  " : ",\n  ") + changes[i].json;
        }
        text += std::string(changes.empty() ? "" : "\n") + "], \"version\": \"" + KORV_VERSION +
                "\"}\n";
    } else if (!changes.empty()) {
        for (const Change& c : changes) text += c.text + "\n";
        text += plural(static_cast<long>(changes.size()), "change", "changes") + " from " +
                quoted_for_terminal(a) + " to " + quoted_for_terminal(b) + "\n";
    }
    // Equal inputs leave the plain text empty, so nothing is written and the status is 0. JSON is
    // written even then, and a failed write returns 1 although the inputs are the same.
    if (!text.empty() && !write_standard_output("diff", text, out, err)) return 1;
    return changes.empty() ? 0 : 1;
}

}  // namespace korv
