// diff and merge on any two files of one kind (the first byte picks the kind and where the
// rest is split): a file equals itself, two files differ both ways or neither, every change
// is one line of text and one JSON object, a merge onto an unchanged side is the other
// side, and a conflicted one does not load.
#include <memory>

#include "fuzz_common.h"
#include "fuzz_json.h"
#include "inspect/data_file.h"
#include "inspect/diff.h"
#include "inspect/merge.h"

using namespace korv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const DataFile kind = kDataFileOrder[data[0] % 4];
    const std::string_view rest = fuzz::as_bytes(data + 1, size - 1);
    // The split: the first character 26 (which ends a data file) or the middle.
    std::size_t cut = rest.find('\x1a');
    if (cut == std::string_view::npos) cut = rest.size() / 2;
    const std::string_view a_bytes = rest.substr(0, cut);
    const std::string_view b_bytes = rest.substr(std::min(rest.size(), cut + 1));
    auto a = std::make_unique<DataSet>();
    auto b = std::make_unique<DataSet>();
    LoadProblem problem;
    if (!load_data_bytes(a_bytes, kind, *a, problem) ||
        !load_data_bytes(b_bytes, kind, *b, problem))
        return 0;
    fuzz::check(data_changes(*a, *a, {kind}).empty(), "a file equals itself");
    const std::vector<Change> there = data_changes(*a, *b, {kind});
    const std::vector<Change> back = data_changes(*b, *a, {kind});
    fuzz::check(there.empty() == back.empty(), "different both ways or neither");
    for (const Change& c : there) {
        fuzz::check(!c.text.empty() && c.text.find('\n') == std::string::npos,
                    "a change is one line");
        fuzz::check(fuzz::is_json(c.json) && c.json.front() == '{', "a change is a JSON object");
    }
    // a, a, b and a, b, a: one side unchanged, so the merge is the other side's data.
    for (const auto& [ours, theirs] : {std::pair{a_bytes, b_bytes}, std::pair{b_bytes, a_bytes}}) {
        const MergeResult merged = merge_data_file(kind, a_bytes, ours, theirs);
        if (!merged.conflicts.empty()) {
            auto m = std::make_unique<DataSet>();
            fuzz::check(
                kind == DataFile::system || !load_data_bytes(merged.bytes, kind, *m, problem),
                "a conflicted file does not load");
            continue;
        }
        auto m = std::make_unique<DataSet>();
        fuzz::check(load_data_bytes(merged.bytes, kind, *m, problem), "a clean merge loads");
        fuzz::check(data_changes(*m, *b, {kind}).empty(), "the merge onto an unchanged side");
    }
    return 0;
}
