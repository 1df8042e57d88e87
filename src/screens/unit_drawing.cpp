/*
 * Turns grid points into port pixels and paints units from them as pin marks and outlines.
 * draw_unit reads the pin pairs of a record, turns each with turn, hands it to pin_mark and then
 * frames the unit with grid_box, using the extent that measure_unit leaves in the extent members.
 * Those members are shared state: drawing a unit replaces the extent measured before. The edit map
 * and the pin labels stand apart from this path and touch neither the planes nor the unit store.
 */
#include "screens/unit_drawing.h"

#include <algorithm>
#include <cstring>

namespace korv {

namespace {

// Linear rule of the grid-to-pixel tables: offset + step * index, per scale.
constexpr int kXOffset[5] = {11, 8, 8, 14, 11};
constexpr int kYOffset[5] = {10, 8, 8, 14, 10};
constexpr int kStep[5] = {5, 9, 13, 24, 48};

using LocTable = std::array<std::array<int16_t, UnitDrawing::kLocCount>, 5>;

// Entry i stands for grid index i - 64, so at scale 1 entry 0 holds 8 + 9 * -64 = -568 and entry
// 64 holds 8. The largest value, 11 + 48 * 191 = 9179, fits int16_t.
LocTable make_loc(const int* offset) {
    LocTable t{};
    for (int s = 0; s < 5; ++s) {
        for (int i = 0; i < UnitDrawing::kLocCount; ++i) {
            const int grid = i + UnitDrawing::kLocFirst;
            t[s][i] = static_cast<int16_t>(offset[s] + kStep[s] * grid);
        }
    }
    return t;
}

std::array<std::array<char, 4>, UnitDrawing::kPinStrCount> make_pinstr() {
    std::array<std::array<char, 4>, UnitDrawing::kPinStrCount> t{};
    for (int n = 0; n < 256; ++n) {
        t[n] = {'P', static_cast<char>('0' + n / 100), static_cast<char>('0' + n / 10 % 10),
                static_cast<char>('0' + n % 10)};
    }
    t[256] = {'*', '*', '*', '*'};
    t[257] = {'G', 'N', 'D', ' '};
    t[258] = {'V', 'C', 'C', ' '};
    t[259] = {'N', 'C', ' ', ' '};
    return t;
}

std::array<int16_t, 240> make_ymapinx() {
    std::array<int16_t, 240> t{};
    for (int y = 0; y < 240; ++y) t[y] = static_cast<int16_t>(UnitDrawing::kMapWidth * y);
    return t;
}

}  // namespace

const LocTable UnitDrawing::XLOC = make_loc(kXOffset);
const LocTable UnitDrawing::YLOC = make_loc(kYOffset);
const std::array<std::array<char, 4>, UnitDrawing::kPinStrCount> UnitDrawing::PINSTR =
    make_pinstr();
const std::array<int16_t, 240> UnitDrawing::YMAPINX = make_ymapinx();

UnitDrawing::UnitDrawing(Planes& planes, const WorkScreen& work, const UnitStore& units)
    : m_planes(planes), m_work(work), m_units(units) {
    // -1 marks a point without a pin; the zeros the array starts with would read as pin index 0.
    clear_map();
}

// S indexes the tables unchecked, so it must be 0 to 4; pin_mark and grid_box pass scale(), which
// clamps it. Index 200 at scale 1 is outside the table and computes 8 + 9 * 200 = 1808.
int UnitDrawing::xloc(int s, int i) {
    if (i >= kLocFirst && i <= kLocLast) return XLOC[s][i - kLocFirst];
    return kXOffset[s] + kStep[s] * i;
}

int UnitDrawing::yloc(int s, int i) {
    if (i >= kLocFirst && i <= kLocLast) return YLOC[s][i - kLocFirst];
    return kYOffset[s] + kStep[s] * i;
}

int UnitDrawing::scale() const {
    return std::clamp(m_work.scale_index, 0, 4);
}

void UnitDrawing::pin_mark(int x, int y, int c) {
    const int s = scale();
    const int px = xloc(s, x - m_work.fix_x - m_work.origin_x);
    const int py = yloc(s, y - m_work.fix_y - m_work.origin_y);
    // Four lines that meet without overlap: each outline pixel once, so GXOR undoes it.
    auto square = [&](int r) {
        // With r = 1 each line is two pixels long, and the four cover the eight pixels round the
        // centre; each line leaves one of its corners to a neighbour.
        m_planes.port_hline(px - r, px + r - 1, py - r, c);
        m_planes.port_hline(px - r + 1, px + r, py + r, c);
        m_planes.port_vline(py - r + 1, py + r, px - r, c);
        m_planes.port_vline(py - r, py + r - 1, px + r, c);
    };
    const int r = BOXW[s];
    switch (s) {
        case 1:
        case 2:
            square(r);
            break;
        case 3:
            // Two squares of half-size 4 and 3 make an outline two pixels thick; they share no
            // pixel, so a second GXOR drawing still removes them.
            square(r);
            square(r - 1);
            break;
        default:  // scales 0 and 4 show no marks
            break;
    }
}

void UnitDrawing::grid_box(int x1, int y1, int x2, int y2, int n, int c) {
    const int s = scale();
    const int px1 = xloc(s, x1 - m_work.fix_x - m_work.origin_x);
    const int py1 = yloc(s, y1 - m_work.fix_y - m_work.origin_y);
    const int px2 = xloc(s, x2 - m_work.fix_x - m_work.origin_x);
    const int py2 = yloc(s, y2 - m_work.fix_y - m_work.origin_y);
    m_planes.begin_lines();
    m_planes.port_vline(py1 - n + 1, py2 + n - 1, px1 - n, c);
    m_planes.port_hline(px1 - n, px2 + n, py1 - n, c);
    m_planes.port_hline(px1 - n, px2 + n, py2 + n, c);
    m_planes.port_vline(py1 - n + 1, py2 + n - 1, px2 + n, c);
    m_planes.end_lines();
}

// Quarter turns about the origin: the pin (3, 1) becomes (1, -3) for R, (-3, -1) for U and (-1, 3)
// for L.
void UnitDrawing::turn(PARTDIR direction, int x, int y, int& ox, int& oy) {
    switch (direction) {
        case PARTDIR::D:
            ox = x;
            oy = y;
            break;
        case PARTDIR::R:
            ox = y;
            oy = -x;
            break;
        case PARTDIR::U:
            ox = -x;
            oy = -y;
            break;
        case PARTDIR::L:
            ox = -y;
            oy = x;
            break;
    }
}

void UnitDrawing::draw_unit(int x, int y, PARTDIR direction, int slot, int colour) {
    if (slot < 0 || slot >= 1000) return;
    const uint8_t* rec = m_units.record_of_slot(slot);
    if (rec == nullptr) return;  // a slot in use whose record is missing shows nothing
    const int n = rec[0];
    if (n == 0) return;  // no pins, so no extent and no outline
    m_planes.begin_lines();
    const uint8_t* pin = rec + 8;  // PA: past the count byte and the seven head bytes
    for (int k = 0; k < n; ++k, pin += 2) {
        int ox = 0, oy = 0;
        turn(direction, pin[0], pin[1], ox, oy);
        pin_mark(x + ox, y + oy, k == 0 ? m_work.first_pin_colour : colour);
    }
    m_planes.end_lines();
    // The result needs no test: the record and its pin count were checked above, so the extent is
    // filled in.
    measure_unit(slot, direction);
    grid_box(x + extent_left, y + extent_top, x + extent_right, y + extent_bottom, 5, GWHITE);
}

bool UnitDrawing::measure_unit(int slot, PARTDIR direction) {
    extent_right = extent_left = extent_bottom = extent_top = 0;
    if (slot < 0 || slot >= 1000) return false;
    const uint8_t* rec = m_units.record_of_slot(slot);
    if (rec == nullptr || rec[0] == 0) return false;
    const int n = rec[0];
    const uint8_t* p = rec + 8;
    int ox = 0, oy = 0;
    turn(direction, p[0], p[1], ox, oy);
    // Starting from the first pin instead of 0 matters once offsets are negative: pins (2, 1) and
    // (4, 3) turned to U give left -4, right -2, top -3, bottom -1.
    int xmin = ox, xmax = ox, ymin = oy, ymax = oy;
    for (int k = 1; k < n; ++k) {
        p += 2;
        turn(direction, p[0], p[1], ox, oy);
        xmin = std::min(xmin, ox);
        xmax = std::max(xmax, ox);
        ymin = std::min(ymin, oy);
        ymax = std::max(ymax, oy);
    }
    extent_right = static_cast<int16_t>(xmax);
    extent_left = static_cast<int16_t>(xmin);
    extent_bottom = static_cast<int16_t>(ymax);
    extent_top = static_cast<int16_t>(ymin);
    return true;
}

void UnitDrawing::clear_map() {
    LANDMAP.fill(-1);
}

int16_t UnitDrawing::map_at(int x, int y) const {
    // The x test is needed as well as the row test: x = 120 on row 0 would read index 120, the
    // first point of row 1.
    if (x < 0 || x >= kMapWidth || y < 0 || y >= kMapHeight) return -1;
    return LANDMAP[YMAPINX[y] + x];
}

void UnitDrawing::put_map(int x, int y, int c) {
    if (x < 0 || x >= kMapWidth || y < 0 || y >= kMapHeight) return;
    LANDMAP[YMAPINX[y] + x] = static_cast<int16_t>(c);
}

void UnitDrawing::pin_label(int n, char* adrs) {
    if (n < 0 || n >= kPinStrCount) n = 256;
    std::memcpy(adrs, PINSTR[n].data(), 4);
}

}  // namespace korv
