/*
 * Opens a data folder and loads its files for a subcommand, turning a failure of either step into
 * a message on the error stream. load_data_in goes through open_data_folder first, so a null
 * result has already been explained and its caller only has to stop.
 */
#include "cli/dataset.h"

#include "base/quote.h"

namespace korv {

std::string load_failure_text(const std::string& command, const LoadFailure& failure,
                              const DataFolder& folder) {
    const std::string lead = "korvlib " + command + ": ";
    if (!failure.problem.missing) return lead + failure.described(folder.absolute()) + "\n";
    return lead + failure.console_text() + "\n" + load_advice(failure, folder.absolute()) + "\n";
}

std::optional<DataFolder> open_data_folder(const char* command, const std::string& dir,
                                           std::ostream& err) {
    std::string error;
    std::optional<DataFolder> folder = DataFolder::open(dir, error);
    if (!folder) {
        err << "korvlib " << command << ": cannot enter the folder " << quoted_for_terminal(dir)
            << ": " << error << "\n";
    }
    return folder;
}

std::unique_ptr<DataSet> load_data_in(const char* command, const std::string& dir,
                                      std::ostream& err, DataLayout* layout) {
    std::optional<DataFolder> folder = open_data_folder(command, dir, err);
    if (!folder) return nullptr;
    auto data = std::make_unique<DataSet>();
    // The folder moves in before load() runs, and the failure text below takes its path from
    // data->folder, since the local one has been moved from.
    data->folder = std::move(*folder);
    if (const std::optional<LoadFailure> failed = data->load({}, layout)) {
        err << load_failure_text(command, *failed, data->folder);
        return nullptr;
    }
    return data;
}

}  // namespace korv
