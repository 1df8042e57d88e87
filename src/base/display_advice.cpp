/*
 * Sorts three environment values into one of five cases and builds a one-line message for that
 * case. The message function calls the classifier itself, so both follow the same precedence.
 * Nothing here reads the environment: the values come in as arguments. Each message ends with the
 * same hint about the commands that need no window.
 */
#include "base/display_advice.h"

namespace korv {

namespace {

bool named(const char* v) {
    return v != nullptr && *v != '\0';
}

constexpr const char* kWithoutWindow =
    "; korvlib check, list and export work without one (korvlib --help)";

}  // namespace

DisplayTried display_tried(const char* display, const char* wayland_display,
                           const char* video_driver) {
    // Tested first because a named driver outranks both displays: with a driver given and
    // WAYLAND_DISPLAY set as well, the result is still driver_named.
    if (named(video_driver)) return DisplayTried::driver_named;
    const bool x11 = named(display);
    const bool wayland = named(wayland_display);
    if (x11 && wayland) return DisplayTried::both;
    if (x11) return DisplayTried::x11;
    if (wayland) return DisplayTried::wayland;
    return DisplayTried::none;
}

std::string no_display_advice(const char* display, const char* wayland_display,
                              const char* video_driver) {
    const std::string head = "korvlib: no window could be opened";
    // Each case joins in only the values that display_tried found to be neither null nor empty;
    // adding a null pointer to a std::string would be undefined behaviour.
    switch (display_tried(display, wayland_display, video_driver)) {
        case DisplayTried::driver_named:
            return head + " with the video driver " + video_driver +
                   " (SDL_VIDEODRIVER); unset SDL_VIDEODRIVER to use the desktop's display" +
                   kWithoutWindow;
        case DisplayTried::none:
            return head +
                   ": no display is named (DISPLAY and WAYLAND_DISPLAY are not set); start "
                   "korvlib from a desktop session, or set DISPLAY to a running X server" +
                   kWithoutWindow;
        case DisplayTried::x11:
            return head + " on the X display " + display +
                   " (DISPLAY); check that its X server runs and lets you in (xdpyinfo "
                   "tells), or set DISPLAY to one that does" +
                   kWithoutWindow;
        case DisplayTried::wayland:
            return head + " on the Wayland display " + wayland_display +
                   " (WAYLAND_DISPLAY); check that the compositor runs and that "
                   "XDG_RUNTIME_DIR is the one of its session" +
                   kWithoutWindow;
        case DisplayTried::both:
            return head + " on the Wayland display " + wayland_display +
                   " (WAYLAND_DISPLAY) nor on the X display " + display +
                   " (DISPLAY); check that the desktop session runs" + kWithoutWindow;
    }
    // Reached only by a value outside the five enumerators, so that every path returns a text.
    return head + kWithoutWindow;
}

}  // namespace korv
