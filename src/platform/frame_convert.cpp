#include "platform/frame_convert.h"

#include <bit>
#include <cstring>

namespace korv {

namespace {

// A plane byte spread into eight nibbles: nibble j holds, in its bit 0, pixel j of the
// byte (pixel 0 is bit 7, the leftmost). Four such words, each shifted by its plane
// number, OR together into the eight colour numbers of eight pixels.
constexpr std::array<uint32_t, 256> make_spread() {
    std::array<uint32_t, 256> t{};
    for (unsigned b = 0; b < 256; ++b) {
        uint32_t v = 0;
        for (unsigned j = 0; j < 8; ++j) {
            if (b & (0x80u >> j)) v |= 1u << (4 * j);
        }
        t[b] = v;
    }
    return t;
}

constexpr std::array<uint32_t, 256> kSpread = make_spread();

}  // namespace

uint32_t argb_of_palette_word(uint16_t word) {
    uint32_t b = (word & 0x0Fu) * 17u;
    uint32_t r = ((word >> 4) & 0x0Fu) * 17u;
    uint32_t g = ((word >> 8) & 0x0Fu) * 17u;
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

FrameConverter::FrameConverter() {
    for (std::size_t i = 0; i < 16; ++i) m_argb[i] = argb_of_palette_word(0);
    rebuild_pairs();
}

void FrameConverter::set_palette(const uint16_t* palette16) {
    if (palette16 == nullptr) return;
    if (std::memcmp(m_palette.data(), palette16, sizeof(m_palette)) == 0) return;
    std::memcpy(m_palette.data(), palette16, sizeof(m_palette));
    for (std::size_t i = 0; i < 16; ++i) m_argb[i] = argb_of_palette_word(m_palette[i]);
    rebuild_pairs();
}

void FrameConverter::rebuild_pairs() {
    for (std::size_t i = 0; i < 256; ++i) {
        uint64_t left = m_argb[i & 15];
        uint64_t right = m_argb[i >> 4];
        // Stored with memcpy: the left pixel has to come first in memory.
        m_pairs[i] = std::endian::native == std::endian::little ? (left | right << 32)
                                                                : (left << 32 | right);
    }
}

void FrameConverter::convert(const uint8_t* const planes[4], uint32_t* out,
                             std::size_t pitch_pixels) const {
    static const uint8_t kZeroRow[kScreenRowBytes] = {};
    for (int y = 0; y < kScreenHeight; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * kScreenRowBytes;
        const uint8_t* p0 = planes[0] ? planes[0] + row : kZeroRow;
        const uint8_t* p1 = planes[1] ? planes[1] + row : kZeroRow;
        const uint8_t* p2 = planes[2] ? planes[2] + row : kZeroRow;
        const uint8_t* p3 = planes[3] ? planes[3] + row : kZeroRow;
        uint32_t* dst = out + static_cast<std::size_t>(y) * pitch_pixels;
        for (int bx = 0; bx < kScreenRowBytes; ++bx) {
            const uint32_t nib = kSpread[p0[bx]] | kSpread[p1[bx]] << 1 | kSpread[p2[bx]] << 2 |
                                 kSpread[p3[bx]] << 3;
            const uint64_t px[4] = {m_pairs[nib & 0xFF], m_pairs[(nib >> 8) & 0xFF],
                                    m_pairs[(nib >> 16) & 0xFF], m_pairs[nib >> 24]};
            std::memcpy(dst + bx * 8, px, sizeof(px));
        }
    }
}

void draw_pointer(uint32_t* pixels, std::size_t pitch_pixels, int x, int y, int hot_x, int hot_y,
                  const uint8_t* image64) {
    if (pixels == nullptr || image64 == nullptr) return;
    const int ox = x - hot_x;
    const int oy = y - hot_y;
    auto ink = [&](int col, int row) {
        if (col < 0 || col > 15 || row < 0 || row > 15) return false;
        const uint8_t byte = image64[row * 2 + col / 8];
        return (byte & (0x80u >> (col % 8))) != 0;
    };
    // The outline reaches one pixel beyond the 16 x 16 image on every side.
    for (int row = -1; row <= 16; ++row) {
        const int sy = oy + row;
        if (sy < 0 || sy >= kScreenHeight) continue;
        for (int col = -1; col <= 16; ++col) {
            const int sx = ox + col;
            if (sx < 0 || sx >= kScreenWidth) continue;
            uint32_t* dst = pixels + static_cast<std::size_t>(sy) * pitch_pixels + sx;
            if (ink(col, row)) {
                *dst = kPointerInk;
                continue;
            }
            bool edge = false;
            for (int dy = -1; dy <= 1 && !edge; ++dy)
                for (int dx = -1; dx <= 1 && !edge; ++dx) edge = ink(col + dx, row + dy);
            if (edge) *dst = kPointerOutline;
        }
    }
}

}  // namespace korv
