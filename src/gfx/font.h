// Text into the planes with the 8 x 16 font, and the 0-255 number to text table.
#pragma once

#include <cstdint>
#include <string>

#include "base/text.h"

namespace korv {

class Planes;

extern const uint8_t F0816[4096];  // generated from src/data/font8x16.txt

// FONTLIB, CRTLIB: text into the planes.
class Font {
  public:
    explicit Font(Planes& planes) : m_planes(planes) {}

    // Each byte of TEXT is one glyph; cells are 8 pixels apart, opaque.
    void text(const std::string& text, int x, int y, int text_colour, int back_colour);  // FONTXY
    // Draws one character.
    void glyph(int x, int y, int code, int text_colour, int back_colour);  // PUTFONT

    // Start values; nothing changes them, so all text has the same look.
    uint16_t font_mode = 0x2CAC;  // FONTMODE: GSET
    int font_size = 1;            // FONTSIZE: FONT_0816
    int font_step = 1;            // FONTSTEP

  private:
    void paint_cell(int b, int s, int code, uint8_t invert, int colour);
    void opaque_cell(int b, int s, int code, int text_colour, int back_colour);

    Planes& m_planes;
};

}  // namespace korv
