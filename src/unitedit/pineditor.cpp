/*
 * Moves the pins of one unit about a grid with the mouse or the arrow keys. The work is done on
 * pin_buffer: load_pins or new_pins fills it, run edits it, and store_pins or unit_record turns it
 * back into a record. A map from grid cell to pin index, rebuilt after each drop, tells which pin
 * lies under the cursor. Marks are exclusive-or figures, so each is erased by drawing it again at
 * the same place in the same colour; the old cursor cell MTX, MTY must stay unchanged until that
 * is done.
 */
#include "unitedit/pineditor.h"

#include <algorithm>
#include <string>

#include "ui/poll.h"

namespace korv {

namespace {
constexpr int kCurrentPinColour = 4;  // the marker around the pin under the cursor
constexpr int kCarryColour = 2;       // the marker at the cursor while a pin is carried
// The box that draw_pins puts round the extent of all pins.
constexpr int kOutlineColour = 15;
// The "PIN No" field of the title line.
constexpr int kPinNoX = 456, kPinNoY = 16;
// The part of the grid the port shows at scale 1; the keys keep the cursor inside it.
constexpr int kKeyMaxX = 34, kKeyMaxY = 38;
}  // namespace

// Callers also assign pins_set directly, so loops over pin_buffer take their bound from this
// clamped count.
int PinEditor::pin_count() const {
    return std::clamp<int>(pins_set, 0, PINMAX);
}

// Pin index 0 has a colour of its own, which sets it apart from the rest.
int PinEditor::pin_colour(int k) const {
    return k == 0 ? m_work.TOPCOLOR : m_work.LDCOLOR;
}

void PinEditor::load_pins(int N) {
    // Cleared first, so a bad slot number or a missing record leaves no pins of an earlier unit.
    pins_set = 0;
    if (N < 0 || N >= UINXMAX) return;
    BYTETYP rec{};
    // A slot in use without a record opens as a unit of 0 pins.
    if (!m_units.GETUNIT(static_cast<int16_t>(N), rec)) return;
    const UNITREC u = bytes_to_unitrec(rec);
    pins_set = u.NUM;
    for (int k = 0; k < u.NUM; ++k) pin_buffer[k] = u.LOC[k];
}

// Fills positions only; the caller sets pins_set before run. Pins go down columns of 32: index 31
// lands on X 0, Y 31 and index 33 on X 1, Y 1.
void PinEditor::new_pins(int N) {
    const int n = std::clamp(N, 0, static_cast<int>(pin_buffer.size()));
    for (int k = 0; k < n; ++k) {
        pin_buffer[k] = {static_cast<uint8_t>(k / 32), static_cast<uint8_t>(k % 32)};
    }
}

BYTETYP PinEditor::unit_record(int N) const {
    UNITREC r{};
    r.NUM = static_cast<uint8_t>(pin_count());
    r.DMY[0] = 0;
    // Only the low byte of the slot number fits: slot 300 is stored as 44.
    r.DMY[1] = static_cast<uint8_t>(N & 0xFF);
    for (int k = 0; k < r.NUM; ++k) r.LOC[k] = pin_buffer[k];
    return unitrec_to_bytes(r);
}

bool PinEditor::store_pins(int N) {
    if (N < 0 || N >= UINXMAX) return false;
    // An empty slot is refused here; a new unit is made by passing unit_record to the unit store's
    // create_unit.
    if (m_units.UNITNAME[N].TYP == -1) return false;
    return m_units.PUTUNIT(static_cast<int16_t>(N), unit_record(N));
}

void PinEditor::measure_pins() {
    UnitDrawing& d = m_drawing;
    const int n = pin_count();
    // Without pins, pin_buffer[0] holds no valid start value for the search below.
    if (n == 0) {
        d.PXMAX = d.PXMIN = d.PYMAX = d.PYMIN = 0;
        return;
    }
    int xmin = pin_buffer[0].X, xmax = pin_buffer[0].X, ymin = pin_buffer[0].Y,
        ymax = pin_buffer[0].Y;
    for (int k = 1; k < n; ++k) {
        xmin = std::min<int>(xmin, pin_buffer[k].X);
        xmax = std::max<int>(xmax, pin_buffer[k].X);
        ymin = std::min<int>(ymin, pin_buffer[k].Y);
        ymax = std::max<int>(ymax, pin_buffer[k].Y);
    }
    d.PXMAX = static_cast<int16_t>(xmax);
    d.PXMIN = static_cast<int16_t>(xmin);
    d.PYMAX = static_cast<int16_t>(ymax);
    d.PYMIN = static_cast<int16_t>(ymin);
}

// Expects GXOR to be set already. The extent is measured here because the outline needs it: pins
// at (2,5) and (4,1) give a box from (2,1) to (4,5).
void PinEditor::draw_pins() {
    const int n = pin_count();
    if (n <= 0) return;
    UnitDrawing& d = m_drawing;
    ErasedPointer hidden(m_pointer);
    m_planes.begin_lines();
    for (int k = 0; k < n; ++k) d.pin_mark(pin_buffer[k].X, pin_buffer[k].Y, pin_colour(k));
    measure_pins();
    d.grid_box(d.PXMIN, d.PYMIN, d.PXMAX, d.PYMAX, 5, kOutlineColour);
    m_planes.end_lines();
}

void PinEditor::build_map() {
    UnitDrawing& d = m_drawing;
    d.clear_map();
    // Pins beyond the map are left out: they cannot be picked up.
    for (int k = 0; k < pin_count(); ++k) d.put_map(pin_buffer[k].X, pin_buffer[k].Y, k);
}

// Both corners are the same cell, so the box surrounds one pin at distance W, which run must have
// set first.
void PinEditor::marker(int X, int Y, int C) {
    m_drawing.grid_box(X, Y, X, Y, W, C);
}

// OLD and NEW are pin indexes, -1 for no pin. C must be the colour OLD was marked with, or its
// marker would not vanish.
void PinEditor::move_marker(int OLD, int NEW, int C) {
    Planes& g = m_planes;
    SavedMode saved_mode(g);
    g.set_mode(GXOR);
    ErasedPointer hidden(m_pointer);
    if (OLD != -1) {
        if (valid_pin(OLD)) marker(pin_buffer[OLD].X, pin_buffer[OLD].Y, C);
        g.fill_box(kPinNoX, kPinNoY, kPinNoX + 40, kPinNoY + 15, GBLUE);
    }
    if (NEW != -1 && valid_pin(NEW)) {
        marker(pin_buffer[NEW].X, pin_buffer[NEW].Y, C);
        char label[4];
        // The operator sees pins counted from 1, so index 0 is shown as pin 1.
        UnitDrawing::pin_label(NEW + 1, label);
        m_font.text(std::string(label, 4), kPinNoX, kPinNoY, GLRED, GBLUE);
    }
}

void PinEditor::cursor_step() {
    m_title.show_x(MX);
    m_title.show_y(MY);
    const int16_t R = m_drawing.map_at(MX, MY);
    // While a pin is carried, its mark and the carry marker are drawn at the old cell to erase
    // them and at the new cell to show them. PINNO is left alone.
    if (SELECT) {
        UnitDrawing& d = m_drawing;
        const int c = pin_colour(PN);
        ErasedPointer hidden(m_pointer);
        m_planes.begin_lines();
        d.pin_mark(MTX, MTY, c);
        d.pin_mark(MX, MY, c);
        m_planes.end_lines();
        marker(MTX, MTY, kCarryColour);
        marker(MX, MY, kCarryColour);
    } else if (R != PINNO) {
        move_marker(PINNO, R, kCurrentPinColour);
        PINNO = R;
    }
    MTX = MX;
    MTY = MY;
}

void PinEditor::move_cursor() {
    MX = std::clamp(MX, 0, kKeyMaxX);
    MY = std::clamp(MY, 0, kKeyMaxY);
    // A key pressed at the edge is clamped back to the old cell and must not redraw: old and new
    // marks would cancel out.
    if (MX == MTX && MY == MTY) return;
    cursor_step();
    m_placement.pointer_to_grid(MX, MY, 0);
}

void PinEditor::update_menu_state() {
    // The editor's own function table follows whether a pin lies under the cursor.
    MenuTables& m = m_menus;
    const uint8_t en = m_drawing.map_at(MTX, MTY) != -1 ? 1 : 0;
    for (int item = 1; item <= 2; ++item) {
        MENUREC r;
        m.copy_item(item, r);
        r.EN = en;
        m.put_item(item, r);
    }
}

// The first press picks up the pin under the cursor, the next puts it down on a free cell. Each
// change swaps the marker colour by erasing one and drawing the other. A pick-up returns EXT
// unchanged, so it does not by itself count as an edit.
int16_t PinEditor::run_menu() {
    update_menu_state();
    int16_t result = EXT;
    if (SELECT) {
        {
            ErasedPointer hidden(m_pointer);
            // The map is not rebuilt at pick-up, so the pin's old cell still counts as taken. A
            // press on a taken cell leaves the pin carried.
            if (m_drawing.map_at(MTX, MTY) == -1) {
                SELECT = false;
                marker(MTX, MTY, kCarryColour);
                // The buffer must change before build_map reads it. PINNO still names this pin, so
                // the next cursor_step erases its marker at the new cell.
                pin_buffer[PN] = {static_cast<uint8_t>(MTX), static_cast<uint8_t>(MTY)};
                build_map();
                marker(MTX, MTY, kCurrentPinColour);
            }
        }
        result = 1;
        m_title.draw();
    } else if (PINNO != -1 && valid_pin(PINNO)) {
        {
            ErasedPointer hidden(m_pointer);
            marker(MTX, MTY, kCurrentPinColour);
            SELECT = true;
            PN = PINNO;
            marker(MTX, MTY, kCarryColour);
        }
        m_title.draw();
    }
    return result;
}

int16_t PinEditor::run() {
    Pointer& mouse = m_pointer;
    PointerPlacement& scr = m_placement;
    MenuTables& menus = m_menus;
    SavedPointer saved_pointer(mouse);
    SavedMenu saved_menu(menus);
    menus.make_current(menus.EDITMENU);
    scr.limit_pointer(319, 50, 639, 399);
    mouse.clear_event();
    // Must come before draw_pins, and holds for the markers drawn during the run.
    m_planes.set_mode(GXOR);
    draw_pins();
    build_map();
    EXT = -1;
    PINNO = -1;
    // Needed before the first marker below; the clamp keeps the index within entries 0 to 4.
    W = static_cast<int16_t>(UnitDrawing::BOXW[std::clamp(m_work.SCALE, 0, 4)] + 2);
    MX = MY = MTX = MTY = 0;
    MSX = 0;
    MSY = 0;
    scr.grid_to_pixel(MSX, MSY);
    scr.pointer_to(MSX, MSY, 0);
    m_title.show_x(0);
    m_title.show_y(0);
    const int16_t R = m_drawing.map_at(0, 0);
    if (R != PINNO) {
        move_marker(PINNO, R, kCurrentPinColour);
        PINNO = R;
    }
    mouse.show();
    // Leaving in mid-carry moves nothing, since pin_buffer is written only at the drop; the next
    // run starts with no pin carried.
    SELECT = false;
    ESCAPE = false;

    poll_until(
        m_pointer, m_keys, [&] { return ESCAPE; },
        [&](const PollEvent& ev) {
            // Movement is handled before the buttons, so a press in the same event acts on the
            // cell just reached.
            if (ev.bits & MOUSESIGMOVE) {
                MX = mouse.event_x;
                MY = mouse.event_y;
                scr.pixel_to_grid(MX, MY);
                if (MX != MTX || MY != MTY) cursor_step();
            }
            if (ev.bits & MOUSESIGLBUTTONPUSH) EXT = run_menu();
            if (ev.bits & MOUSESIGRBUTTONPUSH) ESCAPE = true;
        },
        [&](uint16_t code) {
            CH = code;
            // Arrow keys step from the pointer's cell, not from the last MX, MY, which is why
            // move_cursor also moves the pointer.
            MX = mouse.event_x;
            MY = mouse.event_y;
            scr.pixel_to_grid_exact(MX, MY);
            switch (CH) {
                case KEY_RETURN:
                    EXT = run_menu();
                    break;
                case KEY_ESC:
                    ESCAPE = true;
                    break;
                case KEY_UP:
                    MY -= 1;
                    move_cursor();
                    break;
                case KEY_LEFT:
                    MX -= 1;
                    move_cursor();
                    break;
                case KEY_RIGHT:
                    MX += 1;
                    move_cursor();
                    break;
                case KEY_DOWN:
                    MY += 1;
                    move_cursor();
                    break;
                default:
                    break;
            }
        });
    return EXT;
}

}  // namespace korv
