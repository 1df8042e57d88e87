// String and number helpers that every layer uses: length-keeping string writes, the
// blank skip of names and paths, the three-character decimal table and the whole-number
// reader of the name checks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korv {

// Writes the characters of SRC over DST from position N (1-based); DST keeps its length.
void SETSTR(const std::string& SRC, std::string& DST, int N);
// 1-based position of the first character that is neither a blank nor a TAB.
int SKPSPC(const std::string& S);

// Entry n is n in decimal, right-aligned in 3 characters.
extern const char DECIMALTBL[256 * 3 + 1];
// Copies the 3 characters of DECIMALTBL[N mod 256] to STR (no length byte written).
void CONVDECIMALSTR(int N, char* STR);

// Reads T as a whole number the way the name checks do: after leading blanks an
// optional sign, then decimal digits or "$" and hexadecimal digits, and nothing else;
// the value at most 2,147,483,647 (2,147,483,648 with a minus sign). Empty otherwise.
std::optional<int64_t> read_whole_number(const std::string& T);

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
