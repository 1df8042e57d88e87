// Text from outside the program (bytes of a file, a file name, a name from a footprint)
// as it may be shown on a terminal or written to a log: a byte that is not printable
// ASCII (a control code, an escape sequence's ESC, a line end, DEL and every byte above
// 126) is shown as \xNN, so no such text can move the cursor, set the terminal's title,
// clear the screen or split a message into two lines.
#pragma once

#include <string>
#include <string_view>

namespace korv {

// Every byte of text as it is, except those outside 32 to 126, which become \xNN
// (upper-case hexadecimal).
std::string quoted_for_terminal(std::string_view text);

// text between double quotes, as quoted_for_terminal shows it, with a double quote and
// a backslash of its own preceded by a backslash: "R1", "A\"B", "\x1B[2J".
std::string quoted_in_marks(std::string_view text);

// One byte as \xNN.
std::string hex_escape(unsigned char byte);

}  // namespace korv
