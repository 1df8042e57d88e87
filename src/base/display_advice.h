// Which display a window is asked of, as the environment names it, and what the operator
// is told when none could be opened. Plain text work on the variables' values: the window
// backend chooses its driver by the same rule, and start-up says what it tried.
#pragma once

#include <string>

namespace korv {

// The window system tried for the given DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER
// (nullptr or "" when unset).
enum class DisplayTried {
    driver_named,  // SDL_VIDEODRIVER names one: only that is tried
    none,          // nothing is named: no window system is tried
    x11,           // only DISPLAY: the X server it names
    wayland,       // only WAYLAND_DISPLAY: the compositor it names
    both,          // both named: the window library's own order
};
DisplayTried display_tried(const char* display, const char* wayland_display,
                           const char* video_driver);

// The line said after "Error GraphMode MisMatch...": the display tried, with the variable
// that named it, and what to do. Parts are separated by "; " (a message box puts each on a
// line of its own).
std::string no_display_advice(const char* display, const char* wayland_display,
                              const char* video_driver);

}  // namespace korv
