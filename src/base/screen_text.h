// Text from outside (folder names, messages) in the characters the 640 x 400 font can
// show: one character code per character, and a visible stand-in for a character the
// font has no picture of, so that a name never shows as blanks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korv {

// What stands for a character the font cannot show.
constexpr char kStandIn = '?';

// The UTF-8 text as character codes: the printable ASCII characters as they are, the yen
// sign at 5Ch, the half-width katakana at A1h-DFh; any other character, a broken UTF-8
// sequence or a control character becomes kStandIn. With glyphs (the font's 256 glyphs of
// 16 bytes) a code whose glyph is empty, other than the blank, becomes kStandIn as well.
std::string screen_text(std::string_view utf8, const uint8_t* glyphs = nullptr);

// Decodes one UTF-8 sequence at s (n bytes left, n >= 1); returns its length (at least 1)
// and the code point, 0xFFFD for a broken sequence.
int decode_utf8(const unsigned char* s, std::size_t n, uint32_t* cp);

}  // namespace korv
