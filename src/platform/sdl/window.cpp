/*
 * Lets callers open the SDL window through the Platform interface alone and show an error box
 * without any window open.
 */
#include "platform/window.h"

#include <SDL.h>

#include "platform/sdl/sdl_platform.h"

namespace korv {

std::unique_ptr<Platform> make_window_platform() {
    return std::make_unique<SdlPlatform>();
}

bool show_message_box(const std::string& title, const std::string& text) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) ==
           0;
}

}  // namespace korv
