// What the subcommands write: to standard output or to a file, each failure said with the
// file and the system's reason; and the small text helpers their reports share.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "inspect/json.h"  // json_string, for the reports

namespace korv {

// True when output names standard output: no -o given, or -o -.
inline bool is_standard_output(const std::string& output) {
    return output.empty() || output == "-";
}

// Writes bytes to out and flushes it; false after saying on err, as "korvlib COMMAND:
// standard output: REASON", why it could not be written.
bool write_standard_output(const char* command, std::string_view bytes, std::ostream& out,
                           std::ostream& err);
// Flushes out; false after saying why it could not be written, as write_standard_output.
bool finish_standard_output(const char* command, std::ostream& out, std::ostream& err);

// Replaces the file path (absolute) with bytes; false after saying on err, as "korvlib
// COMMAND: PATH: REASON", why it could not be written. A data file of the folder data_dir is
// never written.
bool write_output_file(const char* command, const std::string& path, const std::string& data_dir,
                       std::string_view bytes, std::ostream& err);

// The system's reason for the last failure (errno), or what failed when it gave none.
std::string failure_reason(int error_number, const char* otherwise);

// "1 entry", "2 entries".
std::string plural(long n, const char* one, const char* many);

}  // namespace korv
