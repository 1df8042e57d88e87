// String and number helpers that every layer uses: length-keeping string writes, the
// blank skip of names and paths, the three-character decimal table and the whole-number
// reader of the name checks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korv {

// Writes the characters of source over target from position (1-based); target keeps its
// length.
void write_over(const std::string& source, std::string& target, int position);  // SETSTR
// 1-based position of the first character of text that is neither a blank nor a TAB.
int first_non_blank(const std::string& text);  // SKPSPC

// Entry n is n in decimal, right-aligned in 3 characters.
extern const char DECIMALTBL[256 * 3 + 1];
// Copies the 3 characters of DECIMALTBL[n mod 256] to out (no length byte written).
void three_digit_decimal(int n, char* out);  // CONVDECIMALSTR

// Reads text as a whole number the way the name checks do: after leading blanks an
// optional sign, then decimal digits or "$" and hexadecimal digits, and nothing else;
// the value at most 2,147,483,647 (2,147,483,648 with a minus sign). Empty otherwise.
std::optional<int64_t> read_whole_number(const std::string& text);

// A to Z as a to z, every other byte as it is.
char ascii_lower(char c);
// True when a and b differ at most in the case of the letters A to Z (file names found on
// old disks are often upper case).
bool same_ignoring_case(std::string_view a, std::string_view b);

// path/name, or name alone when path is "" or ".".
std::string join_path(const std::string& path, const std::string& name);
// path as a word for a shell: unchanged when it holds only safe characters, otherwise in
// single quotes.
std::string shell_word(const std::string& path);

}  // namespace korv
