/*
 * Passes pointer commands to the mouse driver and keeps its own copy of visibility and limits,
 * from which push_setup saves a set-up for pop_setup to restore. cursor_shown lets show and hide
 * skip a driver call that repeats the last one, while the force pair calls the driver regardless.
 * In the other direction, the installed handler unpacks a driver event into the event members,
 * overwriting the one before.
 */
#include "ui/pointer.h"

#include "base/check.h"

namespace korv {

// The bottom node keeps m_stack non-null, so pop_setup can look at its next node directly.
Pointer::Pointer(MouseDriver& driver) : m_driver(driver), m_stack(std::make_unique<MOUSEREC>()) {}

bool Pointer::open() {
    bool installed = m_driver.reset();
    cursor_shown = false;
    return installed;
}

void Pointer::close() {
    if (cursor_shown) {
        m_driver.hide();
        cursor_shown = false;
    }
    m_driver.reset();
}

void Pointer::show() {
    if (!cursor_shown) {
        m_driver.show();
        cursor_shown = true;
    }
}

void Pointer::hide() {
    if (cursor_shown) {
        m_driver.hide();
        cursor_shown = false;
    }
}

void Pointer::force_show() {
    m_driver.show();
    cursor_shown = true;
}

void Pointer::force_hide() {
    m_driver.hide();
    cursor_shown = false;
}

void Pointer::read_state() {
    left_button = static_cast<uint8_t>(m_driver.left_down());
    right_button = static_cast<uint8_t>(m_driver.right_down());
    cursor_x = m_driver.x();
    cursor_y = m_driver.y();
}

void Pointer::move_to(int x, int y) {
    m_driver.set_pos(x, y);
}

void Pointer::set_shape(int x, int y, const uint8_t* cursortype) {
    m_driver.set_cursor_type(x, y, cursortype);
}

void Pointer::set_display_mode(int n) {
    m_driver.set_display_mode(n);
}

void Pointer::limit_y(int miny, int maxy) {
    limit_top = static_cast<uint16_t>(miny);
    limit_bottom = static_cast<uint16_t>(maxy);
    m_driver.set_limits_y(miny, maxy);
}

void Pointer::limit_x(int minx, int maxx) {
    limit_left = static_cast<uint16_t>(minx);
    limit_right = static_cast<uint16_t>(maxx);
    m_driver.set_limits_x(minx, maxx);
}

void Pointer::set_speed(int n) {
    m_driver.set_ratio(n, n);
}

void Pointer::push_hidden() {
    // This single slot is shared with push_shown: a second push before the pop overwrites it, so
    // pairs must not nest.
    shown_before = cursor_shown;
    hide();
}

void Pointer::pop_hidden() {
    if (shown_before) show();
}

void Pointer::push_shown() {
    shown_before = cursor_shown;
    show();
}

void Pointer::pop_shown() {
    if (!shown_before) hide();
}

void Pointer::push_setup() {
    if (m_depth >= kStackCapacity) {
        programming_error("Pointer::push_setup past the pointer save stack");
        // Counted so that pop_setup skips the matching pop: after 65 pushes the first pop restores
        // nothing and the second restores the 64th set-up.
        ++m_refused;
        return;
    }
    read_state();
    auto node = std::make_unique<MOUSEREC>();
    node->shown = cursor_shown;
    node->left = limit_left;
    node->top = limit_top;
    node->right = limit_right;
    node->bottom = limit_bottom;
    node->x = cursor_x;
    node->y = cursor_y;
    node->colour = 0;
    // The old top moves into the node before m_stack is assigned, which would otherwise free the
    // saved nodes.
    node->next = std::move(m_stack);
    m_stack = std::move(node);
    ++m_depth;
}

void Pointer::pop_setup() {
    if (m_refused > 0) {
        --m_refused;
        return;
    }
    if (!m_stack->next) return;  // only the bottom node: nothing to restore
    if (cursor_shown) force_hide();
    cursor_shown = m_stack->shown;
    limit_x(m_stack->left, m_stack->right);
    limit_y(m_stack->top, m_stack->bottom);
    // Follows the limits, so that those of the set-up being left cannot hold the position back.
    move_to(m_stack->x, m_stack->y);
    // cursor_shown already has the saved value, so show() would skip the driver call.
    if (cursor_shown) force_show();
    std::unique_ptr<MOUSEREC> below = std::move(m_stack->next);
    m_stack = std::move(below);
    --m_depth;
}

void Pointer::on_driver_event(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx) {
    event_left_down = (bx & 0x01) != 0;
    event_right_down = (bx & 0x0100) != 0;
    event_bits = static_cast<uint8_t>(ax & 0xFF);
    // The high byte is read as signed: 0xFF becomes -1.
    event_wheel = static_cast<int8_t>(static_cast<uint8_t>(ax >> 8));
    event_x = cx;
    event_y = dx;
}

void Pointer::install_handler() {
    // The five conditions of the driver, and the wheel.
    m_driver.set_handler(0x1F | MOUSESIGWHEEL,
                         [this](uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx) {
                             // The handler holds this object's address, so the object must stay in
                             // place while the handler is installed.
                             on_driver_event(ax, bx, cx, dx);
                         });
}

}  // namespace korv
