// Text for JSON output: the reports of the checker and the differ, and the command line's.
#pragma once

#include <string>
#include <string_view>

namespace korv {

// A text as a JSON string, control bytes as \u00NN.
std::string json_string(std::string_view s);

}  // namespace korv
