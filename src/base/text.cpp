/*
 * Small, independent helpers on strings and numbers that share no state apart from one constant
 * table of decimals. Positions taken and returned here count from 1, while the loops inside count
 * from 0. Letter case is handled by ASCII range alone in the comparison helpers, so the locale has
 * no influence on them.
 */
#include "base/text.h"

#include <cctype>
#include <cstring>

namespace korv {

// Writing "ab" at position 3 of "12345" gives "12ab5"; at position 5 only the "a" fits. A position
// below 1 changes nothing.
void write_over(const std::string& source, std::string& target, int position) {
    if (position < 1) return;
    for (std::size_t i = 0; i < source.size(); ++i) {
        std::size_t pos = static_cast<std::size_t>(position - 1) + i;
        if (pos >= target.size()) break;  // the target keeps its length
        target[pos] = source[i];
    }
}

// A text that is empty or all blanks gives its length plus 1, so the result less 1 is still a
// valid start for substr.
int first_non_blank(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != ' ' && text[i] != '\t') return static_cast<int>(i) + 1;
    }
    return static_cast<int>(text.size()) + 1;
}

// The one extra element holds the literal's terminating zero. The extern declaration in the header
// gives this const array external linkage.
const char DECIMALTBL[256 * 3 + 1] =
    "  0  1  2  3  4  5  6  7  8  9 10 11 12 13 14 15 16 17 18 19"
    " 20 21 22 23 24 25 26 27 28 29 30 31 32 33 34 35 36 37 38 39"
    " 40 41 42 43 44 45 46 47 48 49 50 51 52 53 54 55 56 57 58 59"
    " 60 61 62 63 64 65 66 67 68 69 70 71 72 73 74 75 76 77 78 79"
    " 80 81 82 83 84 85 86 87 88 89 90 91 92 93 94 95 96 97 98 99"
    "100101102103104105106107108109110111112113114115116117118119"
    "120121122123124125126127128129130131132133134135136137138139"
    "140141142143144145146147148149150151152153154155156157158159"
    "160161162163164165166167168169170171172173174175176177178179"
    "180181182183184185186187188189190191192193194195196197198199"
    "200201202203204205206207208209210211212213214215216217218219"
    "220221222223224225226227228229230231232233234235236237238239"
    "240241242243244245246247248249250251252253254255";

void three_digit_decimal(int n, char* out) {
    // The mask keeps the index within the table for any n: 300 becomes entry 44, and -1 becomes
    // entry 255.
    const int entry = n & 0xFF;
    for (int i = 0; i < 3; ++i) out[i] = DECIMALTBL[entry * 3 + i];
}

std::optional<int64_t> read_whole_number(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    bool hex = false;
    if (i < text.size() && text[i] == '$') {
        hex = true;
        ++i;
    }
    // The negative range reaches one further, so "-$80000000" is accepted and "$80000000" is not.
    const int64_t limit = negative ? 2147483648LL : 2147483647LL;
    int64_t value = 0;
    std::size_t digits = 0;
    for (; i < text.size(); ++i, ++digits) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        int d = -1;
        if (std::isdigit(c)) {
            d = c - '0';
        } else if (hex && std::isxdigit(c)) {
            d = std::toupper(c) - 'A' + 10;
        }
        if (d < 0) return std::nullopt;  // anything else after the number: not a number
        value = value * (hex ? 16 : 10) + d;
        // Testing after each digit keeps value small enough that the next multiplication by 16
        // cannot overflow 64 bits, however long the text is.
        if (value > limit) return std::nullopt;  // too large to be a number
    }
    // Refuses texts such as "", "-" and "$", which have no digit after their prefix.
    if (digits == 0) return std::nullopt;
    return negative ? -value : value;
}

char ascii_lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool same_ignoring_case(std::string_view a, std::string_view b) {
    // Equal lengths are what keep b[i] in range in the loop below.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    }
    return true;
}

std::string join_path(const std::string& path, const std::string& name) {
    if (path.empty() || path == ".") return name;
    return path.back() == '/' ? path + name : path + "/" + name;
}

std::string shell_word(const std::string& path) {
    // An empty path must be quoted too, as '' or the shell would see no word at all.
    bool safe = !path.empty();
    for (char c : path) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || std::strchr("/._-+,:=@%", c) != nullptr;
        if (!ok) safe = false;
    }
    if (safe) return path;
    std::string out = "'";
    for (char c : path) {
        if (c == '\'') {
            // A single quote cannot stand inside single quotes, so the quoting is closed, an
            // escaped quote added and the quoting reopened: it's becomes 'it'\''s'.
            out += "'\\''";
        } else {
            out += c;
        }
    }
    return out + "'";
}

}  // namespace korv
