/*
 * Turns arbitrary bytes into printable ASCII, working byte by byte, so a character of several
 * bytes becomes several escapes. quoted_in_marks passes each byte through quoted_for_terminal.
 */
#include "base/quote.h"

namespace korv {

namespace {

bool printable(unsigned char c) {
    return c >= 32 && c < 127;
}

}  // namespace

std::string hex_escape(unsigned char byte) {
    static const char hex[] = "0123456789ABCDEF";
    return {'\\', 'x', hex[byte >> 4], hex[byte & 15]};
}

std::string quoted_for_terminal(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (printable(u)) {
            out += c;
        } else {
            out += hex_escape(u);
        }
    }
    return out;
}

std::string quoted_in_marks(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        // The test looks at the raw byte, so the backslash that begins a \xNN escape is not itself
        // doubled.
        if (c == '"' || c == '\\') out += '\\';
        out += quoted_for_terminal(std::string_view(&c, 1));
    }
    return out + "\"";
}

}  // namespace korv
