// The connection to the X display. When it breaks (the X server ended, or the network to
// it went), Xlib's own handling ends the program at once with exit code 1 and every
// change unsaved. The watch makes Xlib return instead and sets the platform's display-lost
// flag, so that the program ends its session through the main menu, which keeps the
// changes in recovery files.
#pragma once

struct SDL_Window;

namespace korv {

class Platform;

// Watches the connection of window's display for platform; nothing for a display that is
// not X11 or an Xlib older than 1.7 (without a handler that may return).
void watch_display_connection(SDL_Window* window, Platform& platform);

}  // namespace korv
