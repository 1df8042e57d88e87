#include "gfx/font.h"

#include "gfx/planes.h"

namespace korv {

// One cell at byte offset b of every plane, bit offset s: every 1 bit of the (possibly
// inverted) glyph paints its pixel in COLOR, every 0 bit leaves its pixel alone. Rows
// are 80 bytes apart and the pair of a shifted row runs into the next byte, so a cell
// past the right edge continues one row lower; bytes outside the plane are skipped.
void Font::paint_cell(int b, int s, int code, uint8_t invert, int colour) {
    const uint8_t* glyph = F0816 + 16 * (code & 0xFF);
    for (int r = 0; r < 16; ++r, b += LINEBYTE) {
        const uint8_t bits = static_cast<uint8_t>(glyph[r] ^ invert);
        if (bits == 0) continue;
        const uint8_t first = static_cast<uint8_t>(bits >> s);
        const uint8_t second = static_cast<uint8_t>(s == 0 ? 0 : bits << (8 - s));
        for (int k = 0; k < 4; ++k) {
            const bool on = (colour >> k) & 1;
            auto paint = [&](int off, uint8_t m) {
                if (m == 0 || off < 0 || off >= PLANESIZE) return;
                uint8_t& byte = m_planes.plane[k][off];
                byte = on ? static_cast<uint8_t>(byte | m) : static_cast<uint8_t>(byte & ~m);
            };
            paint(b, first);
            paint(b + 1, second);
        }
    }
}

// One cell repainted whole in a single pass: character pixels in FCOLOR, the others in
// BCOLOR. Equal to the two passes as long as no other cell of the string shares its
// pixels.
void Font::opaque_cell(int b, int s, int code, int text_colour, int back_colour) {
    const uint8_t* glyph = F0816 + 16 * (code & 0xFF);
    const auto inside = [](int off) { return static_cast<unsigned>(off) < PLANESIZE; };
    const uint8_t keep1 = static_cast<uint8_t>(~(0xFF >> s));
    const uint8_t keep2 = static_cast<uint8_t>(s == 0 ? 0xFF : ~(0xFF << (8 - s)));
    for (int k = 0; k < 4; ++k) {
        uint8_t* p = m_planes.plane[k].data();
        const uint8_t fg = ((text_colour >> k) & 1) ? 0xFF : 0x00;
        const uint8_t bg = ((back_colour >> k) & 1) ? 0xFF : 0x00;
        int off = b;
        for (int r = 0; r < 16; ++r, off += LINEBYTE) {
            const uint8_t row = static_cast<uint8_t>((fg & glyph[r]) | (bg & ~glyph[r]));
            if (s == 0) {
                if (inside(off)) p[off] = row;
                continue;
            }
            if (inside(off)) p[off] = static_cast<uint8_t>((p[off] & keep1) | (row >> s));
            if (inside(off + 1)) {
                p[off + 1] = static_cast<uint8_t>((p[off + 1] & keep2) | (row << (8 - s)));
            }
        }
    }
}

void Font::text(const std::string& text, int x, int y, int text_colour, int back_colour) {
    if (text.empty()) return;
    // Floor division so that a negative x still names the byte that holds the pixel.
    const long long xb = x >= 0 ? x / 8 : -((-static_cast<long long>(x) + 7) / 8);
    const int s = static_cast<int>(x - 8 * xb);
    const long long first_byte = static_cast<long long>(y) * LINEBYTE + xb;
    const int n = static_cast<int>(text.size());
    // A string that cannot reach the planes draws nothing (and keeps offsets in range).
    if (first_byte >= PLANESIZE || first_byte + n + 16 * LINEBYTE < 0) return;
    const int b = static_cast<int>(first_byte);
    if (n <= LINEBYTE) {
        // Cells up to a row's width apart never share a pixel.
        for (int i = 0; i < n; ++i) {
            opaque_cell(b + i, s, static_cast<uint8_t>(text[i]), text_colour, back_colour);
        }
        ++m_planes.version;
        return;
    }
    // A longer string wraps onto its own cells: background first for every cell, then
    // the characters, so the later cells' pictures stand over the earlier ones.
    for (int i = 0; i < n; ++i) {
        paint_cell(b + i, s, static_cast<uint8_t>(text[i]), 0xFF, back_colour);
    }
    for (int i = 0; i < n; ++i) {
        paint_cell(b + i, s, static_cast<uint8_t>(text[i]), 0x00, text_colour);
    }
    ++m_planes.version;
}

void Font::glyph(int x, int y, int code, int text_colour, int back_colour) {
    text(std::string(1, static_cast<char>(code & 0xFF)), x, y, text_colour, back_colour);
}

}  // namespace korv
