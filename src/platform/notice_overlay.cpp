/*
 * Draws a short message as a framed box of text near the bottom of an ARGB picture of the screen.
 * draw_notice has notice_lines convert and wrap the text, notice_box size a centred box for those
 * lines, and then paints frame, background and glyphs straight into the pixels. The box's
 * coordinates are inclusive.
 */
#include "platform/notice_overlay.h"

#include <algorithm>

#include "base/screen_text.h"
#include "platform/frame_convert.h"

namespace korv {

namespace {

constexpr uint32_t kNoticeBack = 0xFF000000u;
constexpr uint32_t kNoticeInk = 0xFFFFFF55u;
constexpr int kCell = 8;
constexpr int kRow = 16;
constexpr int kMargin = 8;       // between the edge and the text
constexpr int kFromBottom = 24;  // the box's bottom edge above the picture's

}  // namespace

std::vector<std::string> notice_lines(const std::string& utf8, const uint8_t* glyphs) {
    const std::string text = screen_text(utf8, glyphs);
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size() && static_cast<int>(lines.size()) < kNoticeLines) {
        while (at < text.size() && text[at] == ' ') ++at;
        if (at >= text.size()) break;
        std::size_t end = std::min(text.size(), at + kNoticeChars);
        // The search includes position end itself, so a word that exactly fills the line stays
        // whole. With a limit of 11, "hello brave world" gives "hello brave", then "world".
        if (end < text.size()) {
            // Cut at the last blank of the line, or in a word longer than a line.
            const std::size_t blank = text.rfind(' ', end);
            // A blank before at belongs to an earlier line; taking it would put end before at, so
            // the long word is cut at the limit instead.
            if (blank != std::string::npos && blank > at) end = blank;
        }
        lines.push_back(text.substr(at, end - at));
        at = end;
    }
    while (at < text.size() && text[at] == ' ') ++at;
    // Text is left over once the lines have run out; the last one gives up characters so that the
    // dots still fit within kNoticeChars.
    if (at < text.size() && !lines.empty()) {
        std::string& last = lines.back();
        if (last.size() > kNoticeChars - 3) last.resize(kNoticeChars - 3);
        last += "...";
    }
    return lines;
}

NoticeBox notice_box(const std::vector<std::string>& lines) {
    std::size_t widest = 0;
    for (const std::string& l : lines) widest = std::max(widest, l.size());
    const int w = static_cast<int>(widest) * kCell + 2 * kMargin;
    // One kMargin is shared between top and bottom. Two lines with the widest at 20 characters
    // give 176 x 40 pixels: columns 232 to 407, rows 336 to 375.
    const int h = static_cast<int>(lines.size()) * kRow + kMargin;
    NoticeBox b;
    b.left = (kScreenWidth - w) / 2;
    b.right = b.left + w - 1;
    b.bottom = kScreenHeight - 1 - kFromBottom;
    b.top = b.bottom - h + 1;
    return b;
}

void draw_notice(uint32_t* pixels, std::size_t pitch, const uint8_t* glyphs,
                 const std::string& utf8) {
    if (pixels == nullptr || glyphs == nullptr) return;
    const std::vector<std::string> lines = notice_lines(utf8, glyphs);
    if (lines.empty()) return;
    const NoticeBox b = notice_box(lines);
    for (int y = b.top; y <= b.bottom; ++y) {
        uint32_t* row = pixels + static_cast<std::size_t>(y) * pitch;
        for (int x = b.left; x <= b.right; ++x) {
            const bool edge = y == b.top || y == b.bottom || x == b.left || x == b.right;
            row[x] = edge ? kNoticeInk : kNoticeBack;
        }
    }
    // The font's glyphs leave their first three rows blank: the text starts above the
    // margin by that much, so it sits in the middle of the box.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int top = b.top + kMargin / 2 - 2 + static_cast<int>(i) * kRow;
        for (std::size_t c = 0; c < lines[i].size(); ++c) {
            // Codes above 127 would be negative where char is signed, and would index before the
            // font.
            const uint8_t code = static_cast<uint8_t>(lines[i][c]);
            const int left = b.left + kMargin + static_cast<int>(c) * kCell;
            for (int r = 0; r < kRow; ++r) {
                const int y = top + r;
                // Glyph rows never paint over the frame's top and bottom edges.
                if (y <= b.top || y >= b.bottom) continue;
                // A glyph is 16 bytes, one per row, with bit 7 leftmost.
                const uint8_t bits = glyphs[code * kRow + r];
                uint32_t* row = pixels + static_cast<std::size_t>(y) * pitch;
                for (int k = 0; k < kCell; ++k)
                    if (bits & (0x80 >> k)) row[left + k] = kNoticeInk;
            }
        }
    }
}

}  // namespace korv
