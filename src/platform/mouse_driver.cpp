/*
 * Holds the state of the emulated pointer and turns what a backend feeds in into positions and
 * handler calls. The feed functions change position or button state first and then call raise,
 * which filters by the installed mask, so the handler sees the new values. Calls from the
 * program's side, such as set_pos or the limit setters, move the pointer silently. Changes to the
 * picture raise m_version.
 */
#include "platform/mouse_driver.h"

#include <algorithm>
#include <cstring>

namespace korv {

// Button states, cursor image, hot spot and display mode survive a reset.
bool MouseDriver::reset() {
    if (m_visible) ++m_version;
    m_visible = false;
    m_handler = nullptr;
    m_mask = 0;
    m_min_x = 0;
    m_max_x = 639;
    m_min_y = 0;
    m_max_y = 399;
    m_rem_x = m_rem_y = 0;
    m_ratio_x = m_ratio_y = 8;
    m_x = 320;
    m_y = 200;
    return m_installed;
}

void MouseDriver::show() {
    if (!m_visible) ++m_version;
    m_visible = true;
}

void MouseDriver::hide() {
    if (m_visible) ++m_version;
    m_visible = false;
}

void MouseDriver::set_pos(int x, int y) {
    // std::clamp needs its lower bound not above its upper one, hence the max.
    int nx = std::clamp(x, m_min_x, std::max(m_min_x, m_max_x));
    int ny = std::clamp(y, m_min_y, std::max(m_min_y, m_max_y));
    if (nx != m_x || ny != m_y) ++m_version;
    m_x = nx;
    m_y = ny;
    m_rem_x = m_rem_y = 0;
    // Counted even when the position stays the same, and also when a limit setter comes through
    // here.
    ++m_placements;
}

void MouseDriver::set_cursor_type(int hot_x, int hot_y, const uint8_t* image64) {
    m_hot_x = hot_x;
    m_hot_y = hot_y;
    if (image64) std::memcpy(m_image.data(), image64, m_image.size());
    ++m_version;
}

void MouseDriver::set_handler(uint8_t mask, Handler handler) {
    m_mask = mask;
    m_handler = std::move(handler);
}

void MouseDriver::set_ratio(int horizontal, int vertical) {
    // A ratio of zero or less becomes 8, so feed_motion never divides by zero.
    m_ratio_x = horizontal > 0 ? horizontal : 8;
    m_ratio_y = vertical > 0 ? vertical : 8;
}

void MouseDriver::set_limits_x(int min_x, int max_x) {
    m_min_x = std::min(min_x, max_x);
    m_max_x = std::max(min_x, max_x);
    set_pos(m_x, m_y);
}

void MouseDriver::set_limits_y(int min_y, int max_y) {
    m_min_y = std::min(min_y, max_y);
    m_max_y = std::max(min_y, max_y);
    set_pos(m_x, m_y);
}

void MouseDriver::feed_motion(int dx_mickeys, int dy_mickeys) {
    // 8 pixels for every ratio mickeys; the remainder is kept for the next motion.
    m_rem_x += dx_mickeys * 8;
    m_rem_y += dy_mickeys * 8;
    // Division truncates towards zero and the remainder keeps its sign. At ratio 16, 3 mickeys
    // give 24 / 16 = 1 pixel and leave 8; one more mickey makes 16, another pixel.
    int dx = m_rem_x / m_ratio_x;
    int dy = m_rem_y / m_ratio_y;
    m_rem_x -= dx * m_ratio_x;
    m_rem_y -= dy * m_ratio_y;
    int nx = std::clamp(m_x + dx, m_min_x, m_max_x);
    int ny = std::clamp(m_y + dy, m_min_y, m_max_y);
    if (nx == m_x && ny == m_y) return;
    m_x = nx;
    m_y = ny;
    ++m_version;
    raise(1);
}

void MouseDriver::feed_position(int x, int y) {
    m_rem_x = m_rem_y = 0;  // a leftover of relative motion means nothing here
    const int nx = std::clamp(x, m_min_x, m_max_x);
    const int ny = std::clamp(y, m_min_y, m_max_y);
    if (nx == m_x && ny == m_y) return;
    m_x = nx;
    m_y = ny;
    ++m_version;
    raise(1);
}

void MouseDriver::feed_button(int button, bool down) {
    bool& state = button == 0 ? m_left : m_right;
    // A repeated state raises nothing, so each event is a real change.
    if (state == down) return;
    state = down;
    uint16_t condition = button == 0 ? (down ? 2 : 4) : (down ? 8 : 16);
    raise(condition);
}

void MouseDriver::feed_wheel(int notches) {
    notches = std::clamp(notches, -127, 127);
    if (notches == 0) return;
    // Through int8_t the sign stays within one byte: -3 becomes 0xFD, and raise builds ax 0xFD20.
    raise(WHEEL_CONDITION, static_cast<uint8_t>(static_cast<int8_t>(notches)));
}

void MouseDriver::raise(uint16_t condition, uint8_t ax_high) {
    if (!m_handler || (m_mask & condition) == 0) return;
    uint16_t ax = static_cast<uint16_t>((condition & m_mask) | (ax_high << 8));
    uint16_t bx = static_cast<uint16_t>((m_left ? 1 : 0) | (m_right ? 0x100 : 0));
    m_handler(ax, bx, static_cast<uint16_t>(m_x), static_cast<uint16_t>(m_y));
}

}  // namespace korv
