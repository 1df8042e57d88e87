// korvlib merge BASE OURS THEIRS [PATH]: git's merge driver for one data file (%O %A %B %P).
// The merged file replaces OURS, as git expects of a driver.
#include <memory>

#include "base/quote.h"
#include "cli/output.h"
#include "cli/paths.h"
#include "cli/show.h"
#include "cli/subcommands.h"
#include "inspect/merge.h"
#include "store/disk_copy.h"

namespace korv {

int run_merge(const Command& cmd, std::ostream& out, std::ostream& err) {
    const std::string& base = cmd.operands[0];
    const std::string& ours = cmd.operands[1];
    const std::string& theirs = cmd.operands[2];
    // The path in the work tree names the kind; git's temporary files do not.
    const std::string named = cmd.operands.size() > 3 ? cmd.operands[3] : ours;
    std::string bytes[3];
    const std::string* given[3] = {&base, &ours, &theirs};
    for (int k = 0; k < 3; ++k) {
        std::string why;
        if (*given[k] == "-" || !read_named_input(*given[k], bytes[k], why)) {
            if (*given[k] == "-") why = "the merge needs three files, not standard input";
            err << "korvlib merge: " << quoted_for_terminal(*given[k]) << ": " << why << "\n";
            return kCannotRead;
        }
    }
    std::optional<DataFile> kind = data_file_kind_by_name(named);
    if (!kind) kind = named_file_kind(ours, bytes[1]);
    if (!kind) {
        err << "korvlib merge: " << quoted_for_terminal(named)
            << ": it is no data file of a known kind\n";
        return kCannotRead;
    }
    const MergeResult merged = merge_data_file(*kind, bytes[0], bytes[1], bytes[2]);
    SaveReport report;
    if (!replace_file(absolute_path(ours), merged.bytes, &report)) {
        err << "korvlib merge: " << quoted_for_terminal(ours) << ": " << report.reason << "\n";
        return 1;
    }
    for (const MergeConflict& c : merged.conflicts) {
        err << "korvlib merge: " << quoted_for_terminal(named)
            << ": conflict: " << quoted_for_terminal(c.text) << "\n";
    }
    if (!finish_standard_output("merge", out, err)) return 1;
    return merged.conflicts.empty() ? 0 : 1;
}

}  // namespace korv
