// show on any bytes, as each kind and as a textconv: a file that loads is shown a record a
// line and compares equal to itself; one that does not is shown as its lines after one
// line saying why, whatever the bytes.
#include <memory>

#include "cli/show.h"
#include "fuzz_common.h"
#include "inspect/data_file.h"
#include "inspect/diff.h"

using namespace korv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = fuzz::as_bytes(data, size);
    const std::optional<DataFile> found = data_file_kind_by_content(bytes);
    for (DataFile kind : kDataFileOrder) {
        auto set = std::make_unique<DataSet>();
        LoadProblem problem;
        if (!load_data_bytes(bytes, kind, *set, problem)) {
            fuzz::check(!problem.reason.empty(), "a refusal says why");
            fuzz::check(found != kind || kind == DataFile::system,
                        "the kind found from the contents loads");
            const std::string shown = shown_refused_file("f", bytes, problem);
            fuzz::check(shown.rfind("korvlib show: f", 0) == 0, "the first line names the file");
            fuzz::check(!shown.empty() && shown.back() == '\n', "every line ends");
            continue;
        }
        for (bool names : {false, true}) {
            for (bool numbers : {false, true}) {
                const std::string shown = shown_file(*set, kind, names, numbers);
                fuzz::check(shown.empty() || shown.back() == '\n', "every line ends");
                fuzz::check(shown.find('\r') == std::string::npos, "no carriage return");
            }
        }
        fuzz::check(data_changes(*set, *set, {kind}).empty(), "a file equals itself");
    }
    return 0;
}
