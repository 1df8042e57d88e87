// Turns the four planes of the screen into 32-bit ARGB pixels for a window, and draws
// the pointer over such a picture. Portable (no window system), so that a benchmark and
// the tests can use it as the window does.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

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

// Sharp scaling: the 640 x 400 picture enlarged by whole multiples (factor_x by factor_y,
// each pixel a sharp block), and that image scaled with linear filtering to w x h. The
// linear stage takes, for each destination column (and row), the point of the enlarged
// image at its centre and blends the two nearest pixels by their distance in 256ths:
// across, then down, each rounded to the nearest channel level. SharpScaler does both
// stages in one pass straight from the picture: two neighbouring pixels of the enlarged
// image are one source pixel unless a block's edge lies between them, so a destination
// pixel is copied from its source pixel except where such an edge falls inside it.
class SharpScaler {
  public:
    // Prepares the scaling to w x h (1 to 16384 each) from factor_x by factor_y blocks
    // (at least 1); false, and nothing to scale to, for sizes outside that.
    bool set_size(int w, int h, int factor_x, int factor_y);
    int width() const { return m_w; }
    int height() const { return m_h; }
    // Scales the picture (640 x 400, src_pitch pixels apart) into dst (width() x height(),
    // dst_pitch pixels apart).
    void scale(const uint32_t* src, std::size_t src_pitch, uint32_t* dst, std::size_t dst_pitch);
    // The same for source rows first to last only (0 <= first <= last < 400), after a scale
    // of the whole picture into the same dst: the destination rows that take anything from
    // them are written, and their range is returned (dest_first to dest_last).
    void scale_rows(const uint32_t* src, std::size_t src_pitch, uint32_t* dst,
                    std::size_t dst_pitch, int first, int last, int& dest_first, int& dest_last);
    // Destination pixels, rows top to bottom and columns left to right (empty when
    // bottom < top or right < left).
    struct Area {
        int top = 0;
        int bottom = -1;
        int left = 0;
        int right = -1;
        bool empty() const { return bottom < top || right < left; }
    };
    // The same for the rectangle of source rows first to last and columns left to right,
    // when the rest of the picture is as it was at the last scale into the same dst: the
    // destination pixels that take anything from the rectangle are written, and returned.
    Area scale_area(const uint32_t* src, std::size_t src_pitch, uint32_t* dst,
                    std::size_t dst_pitch, int first, int last, int left, int right);
    // The destination columns that take anything from source columns first to last.
    void columns_from(int first, int last, int& dest_first, int& dest_last) const;

    // Where destination pixel i of a length of dest pixels takes its colour from, along
    // one axis: source pixels a and b (a + 1 or a itself), b weighing weight_b / 256.
    struct Tap {
        uint16_t a = 0;
        uint16_t b = 0;
        uint16_t weight_b = 0;  // 0 to 255; 0 where a and b are one pixel
    };
    // The taps of an axis of source pixels, each factor pixels wide in the enlarged image.
    static std::vector<Tap> taps(int source, int factor, int dest);

  private:
    int m_w = 0;
    int m_h = 0;
    int m_factor_x = 0;
    int m_factor_y = 0;
    std::vector<Tap> m_cols;
    std::vector<Tap> m_rows;
    std::vector<uint32_t> m_across;  // each source row scaled across: 400 rows of m_w
};

// The same picture in the two stages themselves: the enlarged image made first, then
// filtered (the reference that SharpScaler is held against).
void scale_sharp_two_stage(const uint32_t* src, std::size_t src_pitch, int w, int h, int factor_x,
                           int factor_y, uint32_t* dst, std::size_t dst_pitch);

constexpr uint32_t kPointerInk = 0xFFFFFFFFu;
constexpr uint32_t kPointerOutline = 0xFF000000u;

}  // namespace korv
