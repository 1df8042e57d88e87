#include "platform/frame_convert.h"

#include <algorithm>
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

// The linear stage along one axis of the enlarged image (enlarged pixels across):
// destination pixel i takes the point (i + 1/2) enlarged / dest - 1/2, clamped to the
// image, and blends pixels p0 and p0 + 1 by its distance from p0 in 256ths (rounded).
struct LinearTap {
    int p0 = 0;
    int p1 = 0;
    int weight = 0;  // of p1, 0 to 255
};

LinearTap linear_tap(int i, int enlarged, int dest) {
    const int64_t num = (2 * int64_t{i} + 1) * enlarged - dest;
    const int64_t den = 2 * int64_t{dest};
    if (num <= 0) return {};
    int64_t p0 = num / den;
    int weight = static_cast<int>(((num % den) * 256 + dest) / den);
    if (weight == 256) {
        ++p0;
        weight = 0;
    }
    if (p0 >= enlarged - 1) return {enlarged - 1, enlarged - 1, 0};
    return {static_cast<int>(p0), static_cast<int>(p0) + 1, weight};
}

// Each channel of a and b blended: (a (256 - w) + b w + 128) / 256, rounded down.
uint32_t blend_channels(uint32_t a, uint32_t b, int w) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t ca = (a >> shift) & 0xFF;
        const uint32_t cb = (b >> shift) & 0xFF;
        out |= ((ca * static_cast<uint32_t>(256 - w) + cb * static_cast<uint32_t>(w) + 128) >> 8)
               << shift;
    }
    return out;
}

// The same, two channels at a time: each lies in 16 bits of its own, where a level times
// 256 plus the rounding never reaches the next channel.
inline uint32_t blend_pair(uint32_t a, uint32_t b, uint32_t w) {
    constexpr uint32_t kLow = 0x00FF00FFu;
    const uint32_t rb = (((a & kLow) * (256 - w) + (b & kLow) * w + 0x00800080u) >> 8) & kLow;
    const uint32_t ag =
        (((a >> 8) & kLow) * (256 - w) + ((b >> 8) & kLow) * w + 0x00800080u) & ~kLow;
    return rb | ag;
}

constexpr int kMaxScaledSide = 16384;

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

std::vector<SharpScaler::Tap> SharpScaler::taps(int source, int factor, int dest) {
    std::vector<Tap> out(static_cast<std::size_t>(std::max(0, dest)));
    for (int i = 0; i < dest; ++i) {
        const LinearTap t = linear_tap(i, source * factor, dest);
        Tap& tap = out[static_cast<std::size_t>(i)];
        tap.a = static_cast<uint16_t>(t.p0 / factor);
        tap.b = static_cast<uint16_t>(t.p1 / factor);
        // Two enlarged pixels of one block are one colour: nothing to blend.
        if (tap.a == tap.b || t.weight == 0) {
            tap.b = tap.a;
        } else {
            tap.weight_b = static_cast<uint16_t>(t.weight);
        }
    }
    return out;
}

bool SharpScaler::set_size(int w, int h, int factor_x, int factor_y) {
    if (w < 1 || h < 1 || w > kMaxScaledSide || h > kMaxScaledSide || factor_x < 1 ||
        factor_y < 1 || factor_x > kMaxScaledSide / kScreenWidth + 1 ||
        factor_y > kMaxScaledSide / kScreenHeight + 1) {
        m_w = m_h = 0;
        return false;
    }
    if (w == m_w && h == m_h && factor_x == m_factor_x && factor_y == m_factor_y) return true;
    m_w = w;
    m_h = h;
    m_factor_x = factor_x;
    m_factor_y = factor_y;
    m_cols = taps(kScreenWidth, factor_x, w);
    m_rows = taps(kScreenHeight, factor_y, h);
    m_across.assign(static_cast<std::size_t>(kScreenHeight) * static_cast<std::size_t>(w), 0);
    return true;
}

void SharpScaler::scale(const uint32_t* src, std::size_t src_pitch, uint32_t* dst,
                        std::size_t dst_pitch) {
    int dest_first = 0;
    int dest_last = 0;
    scale_rows(src, src_pitch, dst, dst_pitch, 0, kScreenHeight - 1, dest_first, dest_last);
}

void SharpScaler::scale_rows(const uint32_t* src, std::size_t src_pitch, uint32_t* dst,
                             std::size_t dst_pitch, int first, int last, int& dest_first,
                             int& dest_last) {
    const Area area = scale_area(src, src_pitch, dst, dst_pitch, first, last, 0, kScreenWidth - 1);
    dest_first = area.empty() ? 0 : area.top;
    dest_last = area.empty() ? -1 : area.bottom;
}

SharpScaler::Area SharpScaler::scale_area(const uint32_t* src, std::size_t src_pitch, uint32_t* dst,
                                          std::size_t dst_pitch, int first, int last, int left,
                                          int right) {
    Area area;
    first = std::max(first, 0);
    last = std::min(last, kScreenHeight - 1);
    if (m_w == 0 || first > last) return area;
    columns_from(left, right, area.left, area.right);
    if (area.right < area.left) return area;
    const std::size_t w = static_cast<std::size_t>(m_w);
    const std::size_t x0 = static_cast<std::size_t>(area.left);
    const std::size_t x1 = static_cast<std::size_t>(area.right) + 1;
    // Across: the source rows at the destination's width. Columns outside x0..x1 take
    // only from source columns that did not change: m_across keeps them.
    for (int r = first; r <= last; ++r) {
        const uint32_t* s = src + static_cast<std::size_t>(r) * src_pitch;
        uint32_t* o = m_across.data() + static_cast<std::size_t>(r) * w;
        for (std::size_t x = x0; x < x1; ++x) {
            const Tap& t = m_cols[x];
            o[x] = t.weight_b == 0 ? s[t.a] : blend_pair(s[t.a], s[t.b], t.weight_b);
        }
    }
    // Down: a row of one source row is copied, a row across an edge blended.
    for (int y = 0; y < m_h; ++y) {
        const Tap& t = m_rows[static_cast<std::size_t>(y)];
        if (t.b < first) continue;
        if (t.a > last) break;  // the taps go down the picture
        if (area.bottom < area.top) area.top = y;
        area.bottom = y;
        uint32_t* o = dst + static_cast<std::size_t>(y) * dst_pitch;
        const uint32_t* a = m_across.data() + static_cast<std::size_t>(t.a) * w;
        if (t.weight_b == 0) {
            std::memcpy(o + x0, a + x0, (x1 - x0) * sizeof(uint32_t));
            continue;
        }
        const uint32_t* b = m_across.data() + static_cast<std::size_t>(t.b) * w;
        const uint32_t wb = t.weight_b;
        for (std::size_t x = x0; x < x1; ++x) o[x] = blend_pair(a[x], b[x], wb);
    }
    return area;
}

void SharpScaler::columns_from(int first, int last, int& dest_first, int& dest_last) const {
    dest_first = 0;
    dest_last = -1;
    for (int x = 0; x < m_w; ++x) {
        const Tap& t = m_cols[static_cast<std::size_t>(x)];
        if (t.b < first) continue;
        if (t.a > last) break;
        if (dest_last < 0) dest_first = x;
        dest_last = x;
    }
}

void scale_sharp_two_stage(const uint32_t* src, std::size_t src_pitch, int w, int h, int factor_x,
                           int factor_y, uint32_t* dst, std::size_t dst_pitch) {
    const int ew = kScreenWidth * factor_x;
    const int eh = kScreenHeight * factor_y;
    const auto at = [](int row, int col, int width) {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(col);
    };
    // The whole multiple: each pixel a block.
    std::vector<uint32_t> enlarged(static_cast<std::size_t>(ew) * static_cast<std::size_t>(eh));
    for (int y = 0; y < eh; ++y)
        for (int x = 0; x < ew; ++x)
            enlarged[at(y, x, ew)] = src[static_cast<std::size_t>(y / factor_y) * src_pitch +
                                         static_cast<std::size_t>(x / factor_x)];
    // The linear stage: across, then down.
    std::vector<uint32_t> across(static_cast<std::size_t>(eh) * static_cast<std::size_t>(w));
    for (int x = 0; x < w; ++x) {
        const LinearTap t = linear_tap(x, ew, w);
        for (int y = 0; y < eh; ++y)
            across[at(y, x, w)] =
                blend_channels(enlarged[at(y, t.p0, ew)], enlarged[at(y, t.p1, ew)], t.weight);
    }
    for (int y = 0; y < h; ++y) {
        const LinearTap t = linear_tap(y, eh, h);
        for (int x = 0; x < w; ++x)
            dst[static_cast<std::size_t>(y) * dst_pitch + static_cast<std::size_t>(x)] =
                blend_channels(across[at(t.p0, x, w)], across[at(t.p1, x, w)], t.weight);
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
