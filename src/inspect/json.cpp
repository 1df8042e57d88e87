/*
 * Quotes text for JSON, escaping quotes, backslashes and control bytes; bytes from 127 up pass
 * unchanged.
 */
#include "inspect/json.h"

namespace korv {

std::string json_string(std::string_view s) {
    static const char hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 32) {
            out += "\\u00";
            // High digit first: byte 10 gives 0, then a.
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace korv
