/*
 * Paints the title texts when repaint_all is set and rewrites the three counters at each draw. The
 * cursor read-out has its own writes into the gap after CURSOR[, so a full repaint leaves it blank
 * until show_x and show_y run again.
 */
#include "screens/title_band.h"

#include <cstdio>

#include "base/text.h"

namespace korv {

namespace {
// The width is a minimum: 42 in 5 becomes three blanks and 42, so a shorter number blanks out a
// longer one.
std::string right_aligned(long value, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%*ld", width, value);
    return buf;
}
}  // namespace

void TitleBand::draw() {
    ErasedPointer hidden(m_pointer);
    if (repaint_all) {
        m_planes.fill_box(0, 0, 639, 31, 1);
        m_font.text(TITLE, 0, 0, 13, 1);
        m_font.text(TITLE0, 0, 16, 13, 1);
        m_font.text(TITLE1, 200, 0, 15, 1);
        m_font.text(TITLE2, 200, 16, 15, 1);
        repaint_all = false;
    }
    m_font.text(right_aligned(static_cast<int16_t>(m_library.next_entry() - 50), 5), 288, 0, 15, 1);
    m_font.text(right_aligned(m_units.unit_count(), 5), 288, 16, 15, 1);
    m_font.text(right_aligned(m_units.bytes_used(), 5), 456, 0, 15, 1);
}

void TitleBand::show_x(int x) {
    readout.assign(3, ' ');
    three_digit_decimal(x, readout.data());
    m_font.text(readout, 576, 16, GLRED, GBLUE);
}

void TitleBand::show_y(int y) {
    readout.assign(3, ' ');
    three_digit_decimal(y, readout.data());
    m_font.text(readout, 608, 16, GLRED, GBLUE);
}

}  // namespace korv
