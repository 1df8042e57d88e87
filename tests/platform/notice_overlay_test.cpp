// The notice over the window's picture: a box near the bottom holding the text in the
// font's glyphs, long texts cut at blanks into at most three lines; nothing outside the
// box changes.
#include "platform/notice_overlay.h"

#include <gtest/gtest.h>

#include <vector>

#include "gfx/font.h"
#include "platform/frame_convert.h"

namespace korv {
namespace {

constexpr uint32_t kPicture = 0xFF123456u;

std::vector<uint32_t> picture() {
    return std::vector<uint32_t>(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, kPicture);
}

TEST(NoticeOverlay, TheTextIsDrawnInABoxAndNothingElseChanges) {
    std::vector<uint32_t> px = picture();
    const std::string text = "undone: DELETE 74LS00";
    draw_notice(px.data(), kScreenWidth, F0816, text);
    const NoticeBox b = notice_box(notice_lines(text, F0816));
    ASSERT_GE(b.left, 0);
    ASSERT_LE(b.right, kScreenWidth - 1);
    ASSERT_GT(b.top, kScreenHeight / 2);  // near the bottom, off the lists' top rows
    ASSERT_LE(b.bottom, kScreenHeight - 1);
    const uint32_t ink = px[static_cast<std::size_t>(b.top) * kScreenWidth + b.left];
    int outside_changed = 0;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            const bool inside = x >= b.left && x <= b.right && y >= b.top && y <= b.bottom;
            if (!inside && px[static_cast<std::size_t>(y) * kScreenWidth + x] != kPicture)
                ++outside_changed;
        }
    EXPECT_EQ(outside_changed, 0);
    // Each character cell holds its glyph: ink where the glyph has a pixel, the box's
    // background elsewhere. The cells are read back from the picture.
    std::string read;
    const int cells_left = b.left + 8;
    for (std::size_t c = 0; c < text.size(); ++c) {
        int best = -1;
        for (int code = 0x20; code < 0x7F && best < 0; ++code) {
            bool same = true;
            for (int r = 3; r < 14 && same; ++r) {
                const int y = b.top + 2 + r;
                for (int k = 0; k < 8 && same; ++k) {
                    const bool on = (F0816[code * 16 + r] & (0x80 >> k)) != 0;
                    const uint32_t got = px[static_cast<std::size_t>(y) * kScreenWidth +
                                            cells_left + static_cast<int>(c) * 8 + k];
                    same = (got == ink) == on;
                }
            }
            if (same) best = code;
        }
        read += best < 0 ? '#' : static_cast<char>(best);
    }
    EXPECT_EQ(read, text);
}

TEST(NoticeOverlay, LongTextsAreCutAtBlanksIntoThreeLinesAtMost) {
    const std::string hint =
        "LIST LIBRARY not printed: cannot reach the printer queue 'office' (no such queue). "
        "Set KORVANEX_PRINTER=file:PATH to print into a file, or use korvlib list";
    const std::vector<std::string> lines = notice_lines(hint, F0816);
    ASSERT_EQ(lines.size(), 3u);
    std::string joined;
    for (const std::string& l : lines) {
        EXPECT_LE(l.size(), static_cast<std::size_t>(kNoticeChars));
        EXPECT_NE(l.front(), ' ');
        joined += (joined.empty() ? "" : " ") + l;
    }
    EXPECT_EQ(joined, hint);
    // Longer than three lines: the last one ends in "...".
    std::string many;
    for (int i = 0; i < 40; ++i) many += "word" + std::to_string(i) + " ";
    const std::vector<std::string> cut = notice_lines(many, F0816);
    ASSERT_EQ(cut.size(), 3u);
    EXPECT_EQ(cut[2].substr(cut[2].size() - 3), "...");
    // A word longer than a line is cut inside; a folder name keeps its stand-ins.
    EXPECT_EQ(notice_lines(std::string(100, 'x'), F0816).size(), 2u);
    EXPECT_EQ(notice_lines("saved in ~/\xD0\x94", F0816), std::vector<std::string>{"saved in ~/?"});
    // Nothing to say: nothing drawn.
    std::vector<uint32_t> px = picture();
    draw_notice(px.data(), kScreenWidth, F0816, "   ");
    draw_notice(px.data(), kScreenWidth, nullptr, "no font");
    EXPECT_EQ(px, picture());
}

}  // namespace
}  // namespace korv
