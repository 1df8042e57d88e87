#include "gfx/planes.h"

#include <algorithm>
#include <cstring>

#include "base/check.h"

namespace korv {

namespace {

constexpr int kVisibleBytes = (GYMAX + 1) * LINEBYTE;  // 32,000
constexpr uint16_t kGvramSegment = 0xA800;

// What a line does to one plane inside its mask.
enum class PlaneOp : uint8_t { Keep, Set, Clear, Invert };

// The low byte of a write-mode word is a raster operation over the written data S
// (F0h), the destination D (CCh) and the pattern P (AAh). Lines write their mask as the
// data with the pattern all ones in the planes of the colour, so inside the mask S = 1
// and P = 1; the result for D = 0 and D = 1 tells what happens to the plane.
PlaneOp op_for_mode(uint16_t mode) {
    const uint8_t rop = static_cast<uint8_t>(mode & 0xFF);
    const bool when0 = (rop >> 5) & 1;  // S=1, D=0, P=1
    const bool when1 = (rop >> 7) & 1;  // S=1, D=1, P=1
    if (when0 && when1) return PlaneOp::Set;
    if (!when0 && !when1) return PlaneOp::Clear;
    if (when0 && !when1) return PlaneOp::Invert;
    return PlaneOp::Keep;
}

struct LineOps {
    std::array<PlaneOp, 4> op{};
    bool any = false;
};

// GSET first clears the masked bits in all planes, then sets them in the planes of the
// colour; every other mode touches only the planes of the colour.
LineOps line_ops(uint16_t mode, int color) {
    LineOps l;
    for (int k = 0; k < 4; ++k) {
        const bool bit = (color >> k) & 1;
        if (mode == GSET) {
            l.op[k] = bit ? PlaneOp::Set : PlaneOp::Clear;
        } else {
            l.op[k] = bit ? op_for_mode(mode) : PlaneOp::Keep;
        }
        if (l.op[k] != PlaneOp::Keep) l.any = true;
    }
    return l;
}

inline void apply_byte(uint8_t& b, uint8_t m, PlaneOp op) {
    switch (op) {
        case PlaneOp::Keep:
            break;
        case PlaneOp::Set:
            b |= m;
            break;
        case PlaneOp::Clear:
            b &= static_cast<uint8_t>(~m);
            break;
        case PlaneOp::Invert:
            b ^= m;
            break;
    }
}

// Pixel x at word column x div 16, bit 15 - x mod 16 (first byte high).
inline uint16_t left_mask(int xl) {
    return static_cast<uint16_t>(0xFFFFu >> (xl % 16));
}
inline uint16_t right_mask(int xr) {
    return static_cast<uint16_t>(0xFFFFu << (15 - xr % 16));
}

// A rectangle with its corners ordered and cut to the screen; empty when none of it is on
// the screen.
struct ScreenRect {
    int xl, yt, xr, yb;
    bool empty() const { return xl > xr || yt > yb; }
};
ScreenRect screen_rect(int x1, int y1, int x2, int y2) {
    return {std::max(std::min(x1, x2), 0), std::max(std::min(y1, y2), 0),
            std::min(std::max(x1, x2), GXMAX), std::min(std::max(y1, y2), GYMAX)};
}

}  // namespace

void Planes::init() {
    // The display hardware is the platform's; what remains is the write mode.
    write_mode = GSET;
}

void Planes::clear(int colour) {
    for (int k = 0; k < 4; ++k) {
        std::memset(plane[k].data(), ((colour >> k) & 1) ? 0xFF : 0x00, PLANESIZE);
    }
    ++version;
}

void Planes::push_mode() {
    if (modes_pushed >= static_cast<int>(mode_stack.size())) {
        programming_error("Planes::push_mode past the eight saved write modes");
        return;  // full: ignored
    }
    mode_stack[modes_pushed++] = write_mode;
}

void Planes::pop_mode() {
    if (modes_pushed <= 0) return;  // empty: ignored
    write_mode = mode_stack[--modes_pushed];
}

// One masked 16-pixel word at byte offset off (even) of every plane.
void Planes::write_word(int off, uint16_t mask, const std::array<uint8_t, 4>& ops) {
    const uint8_t hi = static_cast<uint8_t>(mask >> 8);
    const uint8_t lo = static_cast<uint8_t>(mask & 0xFF);
    for (int k = 0; k < 4; ++k) {
        const auto op = static_cast<PlaneOp>(ops[k]);
        apply_byte(plane[k][off], hi, op);
        apply_byte(plane[k][off + 1], lo, op);
    }
}

// A run of pixels xl..xr (0 <= xl <= xr <= 639) on row y (0..399), as a masked first
// word, full words between and a masked last word.
void Planes::span(int xl, int xr, int y, const std::array<uint8_t, 4>& ops) {
    const int row = y * LINEBYTE;
    const int wl = xl / 16;
    const int wr = xr / 16;
    if (wl == wr) {
        write_word(row + 2 * wl, left_mask(xl) & right_mask(xr), ops);
        return;
    }
    write_word(row + 2 * wl, left_mask(xl), ops);
    const int full = wr - wl - 1;
    if (full > 0) {
        const int off = row + 2 * (wl + 1);
        const int len = 2 * full;
        for (int k = 0; k < 4; ++k) {
            uint8_t* p = plane[k].data() + off;
            switch (static_cast<PlaneOp>(ops[k])) {
                case PlaneOp::Keep:
                    break;
                case PlaneOp::Set:
                    std::memset(p, 0xFF, len);
                    break;
                case PlaneOp::Clear:
                    std::memset(p, 0x00, len);
                    break;
                case PlaneOp::Invert:
                    for (int i = 0; i < len; ++i) p[i] = static_cast<uint8_t>(~p[i]);
                    break;
            }
        }
    }
    write_word(row + 2 * wr, right_mask(xr), ops);
}

// A column of pixels x on rows yt..yb (all on the screen).
void Planes::column(int yt, int yb, int x, const std::array<uint8_t, 4>& ops) {
    const uint16_t mask = static_cast<uint16_t>(0x8000u >> (x % 16));
    const int word = 2 * (x / 16);
    for (int y = yt; y <= yb; ++y) write_word(y * LINEBYTE + word, mask, ops);
}

namespace {
std::array<uint8_t, 4> pack(const LineOps& l) {
    std::array<uint8_t, 4> r{};
    for (int k = 0; k < 4; ++k) r[k] = static_cast<uint8_t>(l.op[k]);
    return r;
}
}  // namespace

void Planes::clipped_hline(int x1, int x2, int y, int xmin, int xmax, int ymin, int ymax,
                           int colour) {
    int xl = std::min(x1, x2);
    int xr = std::max(x1, x2);
    if (y < ymin || y > ymax || xl > xmax || xr < xmin) return;
    xl = std::max(xl, xmin);
    xr = std::min(xr, xmax);
    if (xl > xr) return;  // a port with reversed corners holds no pixel
    const LineOps l = line_ops(write_mode, colour);
    if (!l.any) return;
    span(xl, xr, y, pack(l));
    ++version;
}

void Planes::clipped_vline(int y1, int y2, int x, int xmin, int xmax, int ymin, int ymax,
                           int colour) {
    int yt = std::min(y1, y2);
    int yb = std::max(y1, y2);
    if (x < xmin || x > xmax || yt > ymax || yb < ymin) return;
    yt = std::max(yt, ymin);
    yb = std::min(yb, ymax);
    const LineOps l = line_ops(write_mode, colour);
    if (!l.any) return;
    column(yt, yb, x, pack(l));
    ++version;
}

// Unclipped in the original; here cut to the screen so that nothing lands outside the
// planes.
void Planes::hline(int x1, int x2, int y, int colour) {
    clipped_hline(x1, x2, y, 0, GXMAX, 0, GYMAX, colour);
}

void Planes::vline(int y1, int y2, int x, int colour) {
    clipped_vline(y1, y2, x, 0, GXMAX, 0, GYMAX, colour);
}

void Planes::set_port(int x1, int y1, int x2, int y2) {
    port_left = x1;
    port_top = y1;
    port_right = x2;
    port_bottom = y2;
}

// The port is intersected with the screen as well: a port set beyond the screen still
// never writes outside the planes.
void Planes::port_hline(int x1, int x2, int y, int colour) {
    clipped_hline(x1 + port_left, x2 + port_left, y + port_top, std::max(port_left, 0),
                  std::min(port_right, GXMAX), std::max(port_top, 0), std::min(port_bottom, GYMAX),
                  colour);
}

void Planes::port_vline(int y1, int y2, int x, int colour) {
    clipped_vline(y1 + port_top, y2 + port_top, x + port_left, std::max(port_left, 0),
                  std::min(port_right, GXMAX), std::max(port_top, 0), std::min(port_bottom, GYMAX),
                  colour);
}

void Planes::box(int x1, int y1, int x2, int y2, int colour) {
    begin_lines();
    last_colour = static_cast<uint16_t>(colour);
    const int xl = std::min(x1, x2), xr = std::max(x1, x2);
    const int yt = std::min(y1, y2), yb = std::max(y1, y2);
    if (xl == xr) {
        vline(yt, yb, xl, colour);
    } else if (yt == yb) {
        hline(xl, xr, yt, colour);
    } else {
        hline(xl, xr, yt, colour);
        hline(xl, xr, yb, colour);
        if (yb - yt >= 2) {
            vline(yt + 1, yb - 1, xl, colour);
            vline(yt + 1, yb - 1, xr, colour);
        }
    }
    end_lines();
}

void Planes::fill_box(int x1, int y1, int x2, int y2, int colour) {
    const ScreenRect rect = screen_rect(x1, y1, x2, y2);
    if (rect.empty()) return;
    const auto [xl, yt, xr, yb] = rect;
    // The run of each row in bytes: a masked first byte, whole bytes, a masked last byte
    // (the same pixels as the masked first word, full words and masked last word).
    const int bl = xl / 8, br = xr / 8;
    uint8_t ml = static_cast<uint8_t>(0xFF >> (xl % 8));
    const uint8_t mr = static_cast<uint8_t>(0xFF << (7 - xr % 8));
    if (bl == br) ml &= mr;
    const int whole_from = (ml == 0xFF) ? bl : bl + 1;
    const int whole_to = (bl != br && mr != 0xFF) ? br - 1 : br;  // inclusive
    const bool last_masked = bl != br && mr != 0xFF;
    const bool first_masked = ml != 0xFF;
    const int whole = whole_to - whole_from + 1;
    for (int k = 0; k < 4; ++k) {
        const uint8_t v = ((colour >> k) & 1) ? 0xFF : 0x00;
        uint8_t* row = plane[k].data() + yt * LINEBYTE;
        if (whole == LINEBYTE) {
            // Whole rows: one block.
            std::memset(row, v, static_cast<size_t>(yb - yt + 1) * LINEBYTE);
            continue;
        }
        for (int y = yt; y <= yb; ++y, row += LINEBYTE) {
            if (first_masked) row[bl] = static_cast<uint8_t>((row[bl] & ~ml) | (v & ml));
            if (whole > 0) std::memset(row + whole_from, v, whole);
            if (last_masked) row[br] = static_cast<uint8_t>((row[br] & ~mr) | (v & mr));
        }
    }
    ++version;
}

void Planes::save_rect(int x1, int y1, int x2, int y2) {
    if (saves_pushed >= GRECORDMAX) {
        programming_error("Planes::save_rect past the eight saved rectangles");
        // No record left: refused, and the matching restore_rect will restore nothing.
        ++m_overflow_pushes;
        ++saves_open;
        return;
    }
    SaveRecord rec;
    rec.GPUSHSEG = kGvramSegment;
    rec.GPUSHADRS = static_cast<uint16_t>(save_area_used);
    const ScreenRect rect = screen_rect(x1, y1, x2, y2);
    if (!rect.empty()) {
        const auto [xl, yt, xr, yb] = rect;
        const int lenx = ((xr / 8 - xl / 8) / 2) + 2;
        const int leny = yb - yt + 1;
        const int ofs = yt * LINEBYTE + 2 * (xl / 16);
        const int row_bytes = 2 * lenx;
        const int bytes = 4 * row_bytes * leny;
        rec.GPUSHOFS = static_cast<uint16_t>(ofs);
        rec.GPUSHSFT = static_cast<uint16_t>(xl);
        rec.GPUSHLENX = static_cast<uint16_t>(lenx);
        rec.GPUSHLENY = static_cast<uint16_t>(leny);
        // The last row's words may run past the right edge into the next row or the
        // hidden tail; on the screen they never pass the end of the plane.
        const int end = ofs + LINEBYTE * (leny - 1) + row_bytes;
        if (save_area_used + bytes <= GRAPHWORKSIZE && end <= PLANESIZE) {
            uint8_t* dst = save_area.data() + save_area_used;
            for (int k = 0; k < 4; ++k) {
                for (int r = 0; r < leny; ++r) {
                    std::memcpy(dst, plane[k].data() + ofs + LINEBYTE * r, row_bytes);
                    dst += row_bytes;
                }
            }
            save_area_used += bytes;
            rec.saved = true;
        }
    } else {
        // Nothing of the rectangle is on the screen: an empty save.
        rec.saved = true;
    }
    save_stack[saves_pushed++] = rec;
    ++saves_open;
}

void Planes::restore_rect() {
    --saves_open;
    if (m_overflow_pushes > 0) {
        // Pairs with a push refused for want of a record.
        --m_overflow_pushes;
        return;
    }
    if (saves_pushed == 0) return;  // unmatched: nothing outstanding, nothing restored
    const SaveRecord rec = save_stack[--saves_pushed];
    save_area_used = rec.GPUSHADRS;
    if (!rec.saved || rec.GPUSHLENY == 0) return;
    const int row_bytes = 2 * rec.GPUSHLENX;
    const uint8_t* src = save_area.data() + rec.GPUSHADRS;
    for (int k = 0; k < 4; ++k) {
        for (int r = 0; r < rec.GPUSHLENY; ++r) {
            std::memcpy(plane[k].data() + rec.GPUSHOFS + LINEBYTE * r, src, row_bytes);
            src += row_bytes;
        }
    }
    ++version;
}

void Planes::tile_fill_bytes(int offset, int count, int colour) {
    const int begin = std::clamp(offset, 0, PLANESIZE);
    const int end = std::clamp(offset + std::max(count, 0), begin, PLANESIZE);
    if (begin == end) return;
    for (int k = 0; k < 4; ++k) {
        std::memset(plane[k].data() + begin, ((colour >> k) & 1) ? 0xFF : 0x00, end - begin);
    }
    ++version;
}

void Planes::pattern_row(int y, const uint8_t* pattern80, int colour) {
    if (y < 0 || (y + 1) * LINEBYTE > PLANESIZE || (colour & 0x0F) == 0) return;
    for (int k = 0; k < 4; ++k) {
        if ((colour >> k) & 1) std::memcpy(plane[k].data() + y * LINEBYTE, pattern80, LINEBYTE);
    }
    ++version;
}

int Planes::pixel(int x, int y) const {
    if (x < 0 || x > GXMAX || y < 0 || y > GYMAX) return 0;
    const int off = y * LINEBYTE + x / 8;
    const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
    int c = 0;
    for (int k = 0; k < 4; ++k) {
        if (plane[k][off] & bit) c |= 1 << k;
    }
    return c;
}

static_assert(kVisibleBytes + 768 == PLANESIZE);

void Palette::init() {
    analog_switch = analog_mode;
    if (analog_switch == ANALOGMODE) {
        analog_words = ANALOGINIT;
    } else {
        digital_words = DIGITALINIT;
    }
    // The window takes the palette with the next frame it presents.
    ++m_planes.version;
}

}  // namespace korv
