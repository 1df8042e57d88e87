// The reference of the start-up comparison (scripts/startup-compare.py): a bare SDL
// program that opens the window as korvlib opens it (hidden at 640 x 400, then sized to
// the largest whole multiple that fits the usable desktop area, its renderer made, and
// shown), presents one black picture through a streaming texture once the window is
// exposed, and waits for ESC or the window's close.
// It says on stderr when the frame was presented, as korvlib does with KORVANEX_TIMING.
// With --answer-keys it is also the reference of the key-to-frame times
// (scripts/measure-latency.py --bare): every key presents a new picture that fills the
// window's height at 16:10, scaled by the renderer, and says how long after the key that
// was, as korvlib does; Alt+Enter switches full screen.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    const uint64_t start = SDL_GetTicks64();
    const bool answer_keys = argc > 1 && std::strcmp(argv[1], "--answer-keys") == 0;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("BARE WINDOW", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 400,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (window == nullptr) return 1;
    SDL_Rect usable{0, 0, 640, 400};
    SDL_GetDisplayUsableBounds(0, &usable);
    const int n = std::max(1, std::min(usable.w / 640, usable.h / 400));
    SDL_SetWindowSize(window, 640 * n, 400 * n);

    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) return 1;
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STREAMING, 640, 400);
    if (texture == nullptr) return 1;
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    SDL_SetWindowMinimumSize(window, 640, 400);
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    SDL_ShowWindow(window);
    SDL_StartTextInput();

    // An X server drops a picture drawn before the window's first expose.
    for (SDL_Event ev; SDL_WaitEventTimeout(&ev, 1000);) {
        if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_EXPOSED) break;
    }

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

    bool full = false;
    uint8_t level = 0;
    for (;;) {
        SDL_Event ev;
        if (!SDL_WaitEvent(&ev)) break;
        if (ev.type == SDL_QUIT) break;
        if (ev.type != SDL_KEYDOWN) continue;
        if (ev.key.keysym.sym == SDLK_ESCAPE) break;
        if (!answer_keys) continue;
        if ((ev.key.keysym.mod & KMOD_ALT) != 0 && ev.key.keysym.sym == SDLK_RETURN) {
            full = !full;
            SDL_SetWindowFullscreen(window, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
            continue;
        }
        // A new picture: another grey, as large as the window's height allows at 16:10.
        level = static_cast<uint8_t>(level + 40);
        if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
            std::memset(pixels, level, static_cast<std::size_t>(pitch) * 400);
            SDL_UnlockTexture(texture);
        }
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        const int pw = std::min(w, h * 16 / 10);
        const int ph = pw * 10 / 16;
        const SDL_Rect fit{(w - pw) / 2, (h - ph) / 2, pw, ph};
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, &fit);
        SDL_RenderPresent(renderer);
        const uint64_t now = SDL_GetTicks64();
        std::fprintf(
            stderr, "bare window: key answered in %llu ms\n",
            static_cast<unsigned long long>(now >= ev.key.timestamp ? now - ev.key.timestamp : 0));
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
