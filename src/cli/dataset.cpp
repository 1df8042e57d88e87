#include "cli/dataset.h"

#include "base/quote.h"

namespace korv {

std::string load_failure_text(const std::string& command, const LoadFailure& failure,
                              const std::string& folder) {
    const std::string lead = "korvlib " + command + ": ";
    if (!failure.problem.missing) return lead + failure.described(folder) + "\n";
    return lead + failure.console_text() + "\n" + load_advice(failure, folder) + "\n";
}

std::unique_ptr<DataSet> load_data_in(const char* command, const std::string& dir,
                                      FolderVisit& visit, std::ostream& err, DataLayout* layout) {
    std::string error;
    if (!visit.enter(dir, error)) {
        err << "korvlib " << command << ": cannot enter the folder " << quoted_for_terminal(dir)
            << ": " << error << "\n";
        return nullptr;
    }
    auto data = std::make_unique<DataSet>();
    if (const std::optional<LoadFailure> failed = data->load({}, layout)) {
        err << load_failure_text(command, *failed, absolute_path("."));
        return nullptr;
    }
    return data;
}

}  // namespace korv
