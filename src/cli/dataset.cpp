#include "cli/dataset.h"

namespace korv {

std::string load_failure_text(const std::string& command, const LoadFailure& failure,
                              const std::string& folder) {
    const std::string lead = "korvlib " + command + ": ";
    if (!failure.problem.missing) return lead + failure.described(folder) + "\n";
    return lead + failure.console_text() + "\n" + load_advice(failure, folder) + "\n";
}

}  // namespace korv
