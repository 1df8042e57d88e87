// The reference of the start-up comparison (scripts/startup-compare.py): a bare SDL
// program that opens the window as korvlib opens it (hidden at 640 x 400, then sized to
// the largest whole multiple that fits the usable desktop area, and shown), presents one
// black picture through a streaming texture, and waits for ESC or the window's close.
// It says on stderr when the frame was presented, as korvlib does with KORVANEX_TIMING.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

int main(int, char**) {
    const uint64_t start = SDL_GetTicks64();
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("BARE WINDOW", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 400,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (window == nullptr) return 1;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) return 1;
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STREAMING, 640, 400);
    if (texture == nullptr) return 1;
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);

    SDL_Rect usable{0, 0, 640, 400};
    SDL_GetDisplayUsableBounds(0, &usable);
    const int n = std::max(1, std::min(usable.w / 640, usable.h / 400));
    SDL_SetWindowMinimumSize(window, 640, 400);
    SDL_SetWindowSize(window, 640 * n, 400 * n);
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    SDL_ShowWindow(window);
    SDL_StartTextInput();

    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
        std::memset(pixels, 0, static_cast<std::size_t>(pitch) * 400);
        SDL_UnlockTexture(texture);
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    const SDL_Rect dest{0, 0, 640 * n, 400 * n};
    SDL_RenderCopy(renderer, texture, nullptr, &dest);
    SDL_RenderPresent(renderer);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    std::fprintf(stderr, "bare window: first frame %llu ms after start (renderer %s)\n",
                 static_cast<unsigned long long>(SDL_GetTicks64() - start), info.name);

    for (;;) {
        SDL_Event ev;
        if (!SDL_WaitEvent(&ev)) break;
        if (ev.type == SDL_QUIT) break;
        if (ev.type == SDL_KEYDOWN && ev.key.keysym.sym == SDLK_ESCAPE) break;
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
