/*
 * Moves the pins of one unit about a grid, on a copy held in pin_buffer. run() draws the pins,
 * builds the map of occupied points and enters the poll loop; pointer moves and cursor keys set
 * map_x and map_y, and cursor_step brings the screen and then cursor_x and cursor_y up to them.
 * The left button and Return reach run_menu, which picks a pin up or puts it down. Marks are drawn
 * in XOR mode, so repeating a drawing with the same point and colour erases it. A change to
 * pin_buffer must be followed by build_map.
 */
#include "unitedit/pin_editor.h"

#include <algorithm>
#include <string>

#include "store/unit_geometry.h"
#include "ui/poll.h"

namespace korv {

namespace {
constexpr int kCurrentPinColour = 4;  // the marker around the pin under the cursor
constexpr int kCarryColour = 2;       // the marker at the cursor while a pin is carried
constexpr int kOutlineColour = 15;
// The "PIN No" field of the title line.
constexpr int kPinNoX = 456, kPinNoY = 16;
// The part of the grid the port shows at scale 1; the keys keep the cursor inside it.
constexpr int kKeyMaxX = 34, kKeyMaxY = 38;
}  // namespace

int PinEditor::pin_count() const {
    return std::clamp<int>(pins_set, 0, PINMAX);
}

// Pin 0 has a colour of its own. Erasing a mark takes the colour it was drawn in, so the moves ask
// here for both the old and the new mark.
int PinEditor::pin_colour(int k) const {
    return k == 0 ? m_work.first_pin_colour : m_work.other_pins_colour;
}

void PinEditor::load_pins(int n) {
    // Cleared first, so that the early returns below leave a unit of 0 pins whatever pin_buffer
    // still holds.
    pins_set = 0;
    if (n < 0 || n >= UINXMAX) return;
    BYTETYP rec{};
    // A slot in use without a record opens as a unit of 0 pins.
    if (!m_units.get_unit(static_cast<int16_t>(n), rec)) return;
    const UNITREC u = bytes_to_unitrec(rec);
    pins_set = u.NUM;
    for (int k = 0; k < u.NUM; ++k) pin_buffer[k] = u.LOC[k];
}

void PinEditor::new_pins(int count) {
    const int n = std::clamp(count, 0, static_cast<int>(pin_buffer.size()));
    for (int k = 0; k < n; ++k) {
        // Pin 33 goes to column 1, row 1, and pin 255, the last one possible, to column 7, row 31.
        pin_buffer[k] = {static_cast<uint8_t>(k / 32), static_cast<uint8_t>(k % 32)};
    }
}

BYTETYP PinEditor::unit_record(int n) const {
    UNITREC r{};
    r.NUM = static_cast<uint8_t>(pin_count());
    // pin_count() is at most 255, so the count fits the byte.
    r.DMY[0] = 0;
    r.DMY[1] = static_cast<uint8_t>(n & 0xFF);
    for (int k = 0; k < r.NUM; ++k) r.LOC[k] = pin_buffer[k];
    return unitrec_to_bytes(r);
}

bool PinEditor::store_pins(int n) {
    if (n < 0 || n >= UINXMAX) return false;
    if (!m_units.slot_in_use(n)) return false;
    return m_units.put_unit(static_cast<int16_t>(n), unit_record(n));
}

PinEditor::Extent PinEditor::measure_pins() const {
    const int n = pin_count();
    if (n == 0) return {};
    // Starts from pin 0, not from zeros, which would hold left and top at 0. Pins at (3, 7) and
    // (5, 2) give left 3, top 2, right 5, bottom 7.
    Extent extent{pin_buffer[0].X, pin_buffer[0].Y, pin_buffer[0].X, pin_buffer[0].Y};
    for (int k = 1; k < n; ++k) {
        extent.left = std::min<int16_t>(extent.left, pin_buffer[k].X);
        extent.right = std::max<int16_t>(extent.right, pin_buffer[k].X);
        extent.top = std::min<int16_t>(extent.top, pin_buffer[k].Y);
        extent.bottom = std::max<int16_t>(extent.bottom, pin_buffer[k].Y);
    }
    return extent;
}

void PinEditor::draw_pins() {
    const int n = pin_count();
    if (n <= 0) return;
    ErasedPointer hidden(m_pointer);
    m_planes.begin_lines();
    for (int k = 0; k < n; ++k) {
        m_drawing.pin_mark(pin_buffer[k].X, pin_buffer[k].Y, pin_colour(k));
    }
    const Extent extent = measure_pins();
    m_drawing.grid_box(extent.left, extent.top, extent.right, extent.bottom, 5, kOutlineColour);
    m_planes.end_lines();
}

// Both the pin under the cursor and the test for a free point are read from this map, so it has to
// match pin_buffer before the next cursor step or put-down.
void PinEditor::build_map() {
    m_drawing.clear_map();
    // Pins beyond the map are left out: they cannot be picked up.
    for (int k = 0; k < pin_count(); ++k) m_drawing.put_map(pin_buffer[k].X, pin_buffer[k].Y, k);
}

// Draws a box around a single grid point. It leaves the drawing mode alone: the caller must have
// GXOR set for a second call to erase the first.
void PinEditor::marker(int x, int y, int c) {
    m_drawing.grid_box(x, y, x, y, marker_margin, c);
}

std::string PinEditor::pin_name(int k) {
    char label[4];
    UnitDrawing::pin_label(k + 1, label);
    // The length is given, so the label needs no terminating zero.
    return std::string(label, 4);
}

// Takes the marker and the pin label from one pin to another, with -1 for no pin: (-1, r) only
// draws and (old, -1) only erases. The old marker is located through pin_buffer, so call this
// before that pin's entry changes.
void PinEditor::move_marker(int old_index, int new_index, int c) {
    SavedMode saved_mode(m_planes);
    m_planes.set_mode(GXOR);
    ErasedPointer hidden(m_pointer);
    if (old_index != -1) {
        if (valid_pin(old_index)) marker(pin_buffer[old_index].X, pin_buffer[old_index].Y, c);
        // The label field is painted over, not erased by XOR, so it is blanked even when the old
        // index is no longer valid.
        m_planes.fill_box(kPinNoX, kPinNoY, kPinNoX + 40, kPinNoY + 15, GBLUE);
    }
    if (new_index != -1 && valid_pin(new_index)) {
        marker(pin_buffer[new_index].X, pin_buffer[new_index].Y, c);
        m_font.text(pin_name(new_index), kPinNoX, kPinNoY, GLRED, GBLUE);
    }
}

void PinEditor::cursor_step() {
    m_title.show_x(map_x);
    m_title.show_y(map_y);
    const int16_t r = m_drawing.map_at(map_x, map_y);
    if (carrying) {
        const int c = pin_colour(carried_pin);
        ErasedPointer hidden(m_pointer);
        m_planes.begin_lines();
        // The first mark erases the pin at the old point and the second draws it at the new one.
        // On the first step after a pick-up, the one erased is the pin's original mark.
        // pin_under_cursor stays on the carried pin throughout.
        m_drawing.pin_mark(cursor_x, cursor_y, c);
        m_drawing.pin_mark(map_x, map_y, c);
        m_planes.end_lines();
        marker(cursor_x, cursor_y, kCarryColour);
        marker(map_x, map_y, kCarryColour);
    } else if (r != pin_under_cursor) {
        move_marker(pin_under_cursor, r, kCurrentPinColour);
        pin_under_cursor = r;
    }
    // Updated last, because the erasing above needs the old point.
    cursor_x = map_x;
    cursor_y = map_y;
}

void PinEditor::move_cursor() {
    map_x = std::clamp(map_x, 0, kKeyMaxX);
    map_y = std::clamp(map_y, 0, kKeyMaxY);
    // A key pressed at the edge ends here: left from column 0 gives -1, which is clamped back to
    // 0, the cursor's own column.
    if (map_x == cursor_x && map_y == cursor_y) return;
    cursor_step();
    // This also records the event position, from which the next key press works out its starting
    // point.
    m_placement.pointer_to_grid(map_x, map_y, 0);
}

void PinEditor::update_menu_state() {
    // The editor's own function table follows whether a pin lies under the cursor.
    const uint8_t en = m_drawing.map_at(cursor_x, cursor_y) != -1 ? 1 : 0;
    for (int item = 1; item <= 2; ++item) {
        MENUREC r;
        m_menus.copy_item(item, r);
        r.EN = en;
        m_menus.put_item(item, r);
    }
}

Changed PinEditor::run_menu() {
    update_menu_state();
    // Starting from outcome keeps a yes from an earlier put-down when this call only picks a pin
    // up.
    Changed result = outcome;
    if (carrying) {
        {
            ErasedPointer hidden(m_pointer);
            // The map still shows the carried pin at the point it came from, so that point counts
            // as occupied too. On an occupied point the pin stays in the hand.
            if (m_drawing.map_at(cursor_x, cursor_y) == -1) {
                carrying = false;
                marker(cursor_x, cursor_y, kCarryColour);
                const LOCATION to{static_cast<uint8_t>(cursor_x), static_cast<uint8_t>(cursor_y)};
                // Pushed before the buffer changes, while pin_buffer still holds the point the pin
                // came from.
                pin_steps.push({carried_pin, pin_buffer[carried_pin], to}, sizeof(PinStep));
                pin_buffer[carried_pin] = to;
                build_map();
                marker(cursor_x, cursor_y, kCurrentPinColour);
            }
        }
        result = Changed::yes;
        m_title.draw();
    } else if (pin_under_cursor != -1 && valid_pin(pin_under_cursor)) {
        {
            ErasedPointer hidden(m_pointer);
            // Swaps the marker's colour: this call erases the current-pin marker and the later one
            // draws the carry marker in its place.
            marker(cursor_x, cursor_y, kCurrentPinColour);
            carrying = true;
            carried_pin = pin_under_cursor;
            marker(cursor_x, cursor_y, kCarryColour);
        }
        m_title.draw();
    }
    return result;
}

void PinEditor::put_back() {
    // The buffer is not touched during a carry, so it still holds the pick-up point.
    const LOCATION home = pin_buffer[carried_pin];
    {
        SavedMode saved_mode(m_planes);
        m_planes.set_mode(GXOR);
        ErasedPointer hidden(m_pointer);
        const int c = pin_colour(carried_pin);
        m_planes.begin_lines();
        // Erases the mark at the cursor and draws it at home. If the pin was never moved, the two
        // points are the same and the pair cancels out, leaving the mark in place.
        m_drawing.pin_mark(cursor_x, cursor_y, c);
        m_drawing.pin_mark(home.X, home.Y, c);
        m_planes.end_lines();
        marker(cursor_x, cursor_y, kCarryColour);
        // As before the pick-up: the current-pin marker around the pin, its label shown.
        marker(home.X, home.Y, kCurrentPinColour);
    }
    carrying = false;
    const int16_t r = m_drawing.map_at(cursor_x, cursor_y);
    // The cursor does not go home with the pin. If it stands elsewhere, the marker just drawn at
    // home is erased again and goes to the pin under the cursor, if there is one.
    if (r != pin_under_cursor) {
        move_marker(pin_under_cursor, r, kCurrentPinColour);
        pin_under_cursor = r;
    }
}

void PinEditor::move_pin(int k, LOCATION to) {
    // The marker goes first, while pin_buffer still gives the place where it was drawn.
    if (pin_under_cursor != -1) {
        move_marker(pin_under_cursor, -1, kCurrentPinColour);
        pin_under_cursor = -1;
    }
    {
        SavedMode saved_mode(m_planes);
        m_planes.set_mode(GXOR);
        ErasedPointer hidden(m_pointer);
        const int c = pin_colour(k);
        m_planes.begin_lines();
        m_drawing.pin_mark(pin_buffer[k].X, pin_buffer[k].Y, c);
        m_drawing.pin_mark(to.X, to.Y, c);
        m_planes.end_lines();
    }
    pin_buffer[k] = to;
    build_map();
    const int16_t r = m_drawing.map_at(cursor_x, cursor_y);
    if (r != -1) {
        move_marker(-1, r, kCurrentPinColour);
        pin_under_cursor = r;
    }
}

void PinEditor::history_key(bool redo) {
    if (carrying) {
        put_back();
        // For undo, giving up the carry is the whole step and pin_steps stays as it was; redo goes
        // on to the list.
        if (!redo) {
            m_keys.notify("undone: PICK UP " + pin_name(carried_pin));
            return;
        }
    }
    if (redo ? !pin_steps.can_redo() : !pin_steps.can_undo()) {
        m_keys.notify(redo ? "nothing to redo" : "nothing to undo");
        return;
    }
    // The steps after this one are undone, so its pin's other point is free again.
    const PinStep step = redo ? pin_steps.to_redo() : pin_steps.to_undo();
    // A redo sends the pin to the point where it was put down, an undo to the point it came from.
    // The list's position moves only after the pin has.
    move_pin(step.pin, redo ? step.to : step.from);
    if (redo) {
        pin_steps.redone();
    } else {
        pin_steps.undone();
    }
    m_history_moved = true;
    m_keys.notify((redo ? "redone: MOVE " : "undone: MOVE ") + pin_name(step.pin));
}

Changed PinEditor::run() {
    Pointer& mouse = m_pointer;
    PointerPlacement& scr = m_placement;
    MenuTables& menus = m_menus;
    SavedPointer saved_pointer(mouse);
    SavedMenu saved_menu(menus);
    menus.make_current(menus.EDITMENU);
    scr.limit_pointer(319, 50, 639, 399);
    mouse.clear_event();
    // Set before draw_pins, so that the first marks can later be erased by drawing them again.
    m_planes.set_mode(GXOR);
    draw_pins();
    build_map();
    outcome = Changed::no;
    pin_under_cursor = -1;
    marker_margin =
        static_cast<int16_t>(UnitDrawing::BOXW[std::clamp(m_work.scale_index, 0, 4)] + 2);
    map_x = map_y = cursor_x = cursor_y = 0;
    start_x = 0;
    start_y = 0;
    scr.grid_to_pixel(start_x, start_y);
    // Also records the event position, so a cursor key pressed before any pointer move starts from
    // grid point (0, 0).
    scr.pointer_to(start_x, start_y, 0);
    m_title.show_x(0);
    m_title.show_y(0);
    const int16_t r = m_drawing.map_at(0, 0);
    if (r != pin_under_cursor) {
        move_marker(pin_under_cursor, r, kCurrentPinColour);
        pin_under_cursor = r;
    }
    mouse.show();
    carrying = false;
    leaving = false;
    // Steps hold pin indices and points of the pins edited in that run, so they must not carry
    // over to another.
    pin_steps.clear();
    m_history_moved = false;

    poll_until(
        m_pointer, m_keys, [&] { return leaving; },
        [&](const PollEvent& ev) {
            if (ev.bits & MOUSESIGMOVE) {
                map_x = mouse.event_x;
                map_y = mouse.event_y;
                // The shifted form switches columns between grid points, not on them, so the
                // cursor goes to a point slightly before the pointer reaches it.
                scr.pixel_to_grid(map_x, map_y);
                // The pointer's limits give the reachable area; held to it all the same.
                map_x = std::clamp(map_x, 0, unit_reach().last_column);
                map_y = std::clamp(map_y, 0, unit_reach().last_row);
                if (map_x != cursor_x || map_y != cursor_y) cursor_step();
            }
            // Handled after the move, so that a click arriving with a move acts on the point just
            // reached.
            if (ev.bits & MOUSESIGLBUTTONPUSH) outcome = run_menu();
            // Leaving during a carry keeps the pin where it was picked up, since only a put-down
            // writes to pin_buffer.
            if (ev.bits & MOUSESIGRBUTTONPUSH) leaving = true;
        },
        [&](uint16_t code) {
            key = code;
            map_x = mouse.event_x;
            map_y = mouse.event_y;
            // The exact form fits the pixel that pointer_to_grid recorded: at scale 1 with origin
            // 0, column 1 is pixel 336, and (336 - 327) / 9 = 1.
            scr.pixel_to_grid_exact(map_x, map_y);
            switch (key) {
                case KEY_RETURN:
                    outcome = run_menu();
                    break;
                case KEY_ESC:
                    leaving = true;
                    break;
                case KEY_UP:
                    map_y -= 1;
                    move_cursor();
                    break;
                case KEY_LEFT:
                    map_x -= 1;
                    move_cursor();
                    break;
                case KEY_RIGHT:
                    map_x += 1;
                    move_cursor();
                    break;
                case KEY_DOWN:
                    map_y += 1;
                    move_cursor();
                    break;
                case KEY_UNDO:
                case KEY_REDO:
                    history_key(key == KEY_REDO);
                    break;
                default:
                    break;
            }
        });
    return outcome;
}

}  // namespace korv
