/*
 * Turns a loader's failure into a LoadProblem, with the line and a readable reason, and returns
 * false for the loader to pass on. The more specific refusals build their wording and end in
 * refuse, except refuse_file, which alone can mark a file as missing.
 */
#include "store/load_problem.h"

#include "base/quote.h"

namespace korv {

namespace {

// A run of a file as a reason shows it: at most 20 characters, bytes that are not
// printable as \xNN.
std::string shown_text(std::string_view run) {
    // The run is cut before quoting, so the limit counts the file's own bytes and an escape is not
    // split.
    return quoted_for_terminal(run.substr(0, 20)) + (run.size() > 20 ? "..." : "");
}

}  // namespace

bool refuse(LoadProblem* problem, int line, std::string reason) {
    if (problem != nullptr) *problem = {line, std::move(reason), false};
    return false;
}

bool refuse_file(LoadProblem* problem, const FileRefusal& refusal) {
    if (problem != nullptr) {
        *problem = {0, refusal.reason, refusal.kind == FileRefusal::Kind::missing};
    }
    return false;
}

bool refuse_count(LoadProblem* problem, const TextReader& in, ReadResult result) {
    if (result == ReadResult::end) {
        return refuse(problem, 1, "the file is empty; its first line is the count");
    }
    return refuse_not_number(problem, in, "the count");
}

bool refuse_not_number(LoadProblem* problem, const TextReader& in, const char* what) {
    // Without a problem to fill, the quoting is spared.
    if (problem == nullptr) return false;
    return refuse(problem, in.number_line(),
                  "'" + shown_text(in.number_text()) + "' is not a number (" + what + ")");
}

LinesLeftOver lines_left_over(const TextReader& in) {
    LinesLeftOver rest;
    rest.count = in.lines_with_text_ahead(rest.first_line);
    return rest;
}

std::string counted(long n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace korv
