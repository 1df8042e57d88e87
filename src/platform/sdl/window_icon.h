// The program's icon (packaging/icon/korvlib-icon.txt) on the window, for the title bar
// and the task switcher.
#pragma once

struct SDL_Window;

namespace korv {

void set_window_icon(SDL_Window* window);

}  // namespace korv
