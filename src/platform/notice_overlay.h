// A short notice (an undo, a mode switch, a screenshot, a print, a save) drawn over the
// window's picture, in full screen as well, where a title bar cannot be seen. It lies over
// the 640 x 400 picture the way the pointer does: the planes never hold it, so screenshots
// and everything the program reads of its screen stay as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace korv {

// The notice's lines: the text in the font's characters (stand-ins for the others), cut at
// blanks into lines of at most kNoticeChars, at most kNoticeLines of them (the last one
// ending in "..." when the text goes on).
constexpr int kNoticeChars = 74;
constexpr int kNoticeLines = 3;
std::vector<std::string> notice_lines(const std::string& utf8, const uint8_t* glyphs);

// Where the notice's box lies in the picture (inclusive), for lines of text.
struct NoticeBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
NoticeBox notice_box(const std::vector<std::string>& lines);

// Draws the notice into the 640 x 400 ARGB picture (pitch in pixels) with the font's 256
// glyphs of 16 bytes: a black box with a yellow edge near the bottom, the lines in yellow.
// Nothing without glyphs or text.
void draw_notice(uint32_t* pixels, std::size_t pitch, const uint8_t* glyphs,
                 const std::string& utf8);

}  // namespace korv
