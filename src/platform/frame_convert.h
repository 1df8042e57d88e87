// Turns the four planes of the screen into 32-bit ARGB pixels for a window, and draws
// the pointer over such a picture. Portable (no window system), so that a benchmark and
// the tests can use it as the window does.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace korv {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 400;
constexpr int kScreenRowBytes = kScreenWidth / 8;

// ARGB (alpha 255) of a palette word: bits 0-3 blue, 4-7 red, 8-11 green, each gun level
// 0-15 shown as the 8-bit channel level x 17 (0 -> 0, 7 -> 119, 15 -> 255).
uint32_t argb_of_palette_word(uint16_t word);

class FrameConverter {
  public:
    FrameConverter();

    // Takes the 16 palette words; the tables are rebuilt only when they changed.
    void set_palette(const uint16_t* palette16);
    uint32_t colour(int index) const { return m_argb[static_cast<std::size_t>(index & 15)]; }

    // Converts the 400 visible rows of the four planes (80 bytes a row) into ARGB,
    // pitch_pixels apart (at least 640). A missing plane reads as zero bits.
    void convert(const uint8_t* const planes[4], uint32_t* out, std::size_t pitch_pixels) const;

  private:
    void rebuild_pairs();

    std::array<uint16_t, 16> m_palette{};
    std::array<uint32_t, 16> m_argb{};
    // Two neighbouring pixels at once: index (left colour) | (right colour) << 4 gives
    // the two ARGB words in memory order, ready for one 64-bit store.
    std::array<uint64_t, 256> m_pairs{};
};

// Draws the pointer image over an ARGB picture of the screen: the 16 x 16 image (rows in
// the first 32 bytes of image64, two bytes a row, bit 7 of the first byte leftmost) is
// placed with its hot spot at (x, y); its pixels are painted white and every pixel next
// to them (the eight neighbours) that is not part of the image black, so the pointer is
// visible on any colour. Everything outside the 640 x 400 picture is left out.
void draw_pointer(uint32_t* pixels, std::size_t pitch_pixels, int x, int y, int hot_x, int hot_y,
                  const uint8_t* image64);

constexpr uint32_t kPointerInk = 0xFFFFFFFFu;
constexpr uint32_t kPointerOutline = 0xFF000000u;

}  // namespace korv
