#include "platform/sdl/window_icon.h"

#include <SDL.h>

#include <cstdint>

namespace korv {

namespace {
#include "window_icon_pixels.inc"
}  // namespace

void set_window_icon(SDL_Window* window) {
    if (window == nullptr) return;
    // SDL copies the pixels; the surface only lends it the table.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(kWindowIconArgb), kWindowIconSize, kWindowIconSize, 32,
        kWindowIconSize * 4, SDL_PIXELFORMAT_ARGB8888);
    if (icon == nullptr) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

}  // namespace korv
