// Emulation of the pointer driver that the program talks to: position, movement
// limits, visibility, cursor image, movement ratio and the installed event handler.
// Backends feed it with relative motion and button changes; it turns them into
// positions and calls the handler with the four values the old driver passed.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

namespace korv {

class MouseDriver {
  public:
    // ax = condition bits, bx = button word (left in bit 0 of the low byte, right in
    // bit 0 of the high byte), cx = x, dx = y.
    using Handler = std::function<void(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx)>;

    // Function 0: reset. Hides the pointer, removes the handler, restores the default
    // limits (the whole screen) and centres the pointer. Returns "installed".
    bool reset();
    bool installed() const { return m_installed; }
    void set_installed(bool v) { m_installed = v; }

    void show();  // function 1
    void hide();  // function 2
    bool visible() const { return m_visible; }

    // Function 3: buttons and position.
    uint16_t left_down() const { return m_left ? 1 : 0; }
    uint16_t right_down() const { return m_right ? 1 : 0; }
    uint16_t x() const { return static_cast<uint16_t>(m_x); }
    uint16_t y() const { return static_cast<uint16_t>(m_y); }

    // Function 4: move the pointer (clamped to the limits). No event is raised.
    void set_pos(int x, int y);
    // Counts the moves of function 4, so that a backend whose pointer follows the desktop's
    // can bring the desktop's to where the program put it.
    uint64_t placements() const { return m_placements; }
    // Function 9: cursor image (16 rows of 16 pixels, AND mask unused: the 64 bytes are
    // 32 bytes of image rows followed by 32 bytes that the driver ignores) and hot spot.
    void set_cursor_type(int hot_x, int hot_y, const uint8_t* image64);
    const std::array<uint8_t, 64>& cursor_image() const { return m_image; }
    int hot_x() const { return m_hot_x; }
    int hot_y() const { return m_hot_y; }
    // Function 12: install the handler for the conditions in mask.
    void set_handler(uint8_t mask, Handler handler);
    bool has_handler() const { return static_cast<bool>(m_handler); }
    // Function 15: mickeys per 8 pixels, horizontal and vertical.
    void set_ratio(int horizontal, int vertical);
    int ratio_x() const { return m_ratio_x; }
    int ratio_y() const { return m_ratio_y; }
    // Functions 16 and 17: limits (inclusive); the pointer is pulled inside.
    void set_limits_x(int min_x, int max_x);
    void set_limits_y(int min_y, int max_y);
    int min_x() const { return m_min_x; }
    int max_x() const { return m_max_x; }
    int min_y() const { return m_min_y; }
    int max_y() const { return m_max_y; }
    // Function 18: cursor display mode (kept, no visible effect here).
    void set_display_mode(int mode) { m_display_mode = mode; }
    int display_mode() const { return m_display_mode; }

    // Backend side. Motion in mickeys; with the ratio set to 8 one mickey is one pixel.
    // Raises a movement event when the position changed.
    void feed_motion(int dx_mickeys, int dy_mickeys);
    // The pointer put at a screen pixel (held to the limits), as the desktop's pointer
    // shows it while the mouse is free. Raises a movement event when the position changed.
    void feed_position(int x, int y);
    // A button change (0 = left, 1 = right). Raises the press or release event.
    void feed_button(int button, bool down);
    // A turn of the wheel by NOTCHES, positive towards the operator (down the screen),
    // negative away. Raises the wheel event: condition WHEEL_CONDITION with the notches,
    // signed and held to -127 .. 127, in the high byte of ax.
    void feed_wheel(int notches);
    static constexpr uint16_t WHEEL_CONDITION = 0x20;

    // Counts every change that alters what is shown (position, visibility, image), so
    // the backend can tell whether the frame has to be presented again.
    uint64_t version() const { return m_version; }

  private:
    void raise(uint16_t condition, uint8_t ax_high = 0);

    bool m_installed = true;
    bool m_visible = false;
    bool m_left = false;
    bool m_right = false;
    int m_x = 320;
    int m_y = 200;
    int m_min_x = 0;
    int m_max_x = 639;
    int m_min_y = 0;
    int m_max_y = 399;
    int m_ratio_x = 8;
    int m_ratio_y = 8;
    int m_rem_x = 0;  // mickeys not yet turned into pixels
    int m_rem_y = 0;
    int m_hot_x = 0;
    int m_hot_y = 0;
    int m_display_mode = 0;
    std::array<uint8_t, 64> m_image{};
    uint8_t m_mask = 0;
    Handler m_handler;
    uint64_t m_version = 0;
    uint64_t m_placements = 0;
};

}  // namespace korv
