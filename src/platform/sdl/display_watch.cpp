#include "platform/sdl/display_watch.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <cstdio>

#include "platform/platform.h"

namespace korv {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

// Called first when the connection breaks; Xlib's default would end the program here.
int report_broken_connection(Display*) {
    std::fputs("korvlib: the connection to the display was lost\n", stderr);
    return 0;
}

// Called next; returning lets the Xlib call that found the break return, and every later
// call on the connection returns at once.
void note_display_lost(Display*, void* platform) {
    static_cast<Platform*>(platform)->set_display_lost();
}

}  // namespace

void watch_display_connection(SDL_Window* window, Platform& platform) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11 || info.info.x11.display == nullptr) {
        return;
    }
    // Xlib is SDL's, loaded already; it is looked up rather than linked.
    void* xlib = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (xlib == nullptr) return;
    using SetHandler = XIOErrorHandler (*)(XIOErrorHandler);
    using SetExitHandler = void (*)(Display*, XIOErrorExitHandler, void*);
    const auto set_handler = reinterpret_cast<SetHandler>(::dlsym(xlib, "XSetIOErrorHandler"));
    const auto set_exit_handler =
        reinterpret_cast<SetExitHandler>(::dlsym(xlib, "XSetIOErrorExitHandler"));
    if (set_handler != nullptr && set_exit_handler != nullptr) {
        set_exit_handler(info.info.x11.display, note_display_lost, &platform);
        set_handler(report_broken_connection);
    }
    ::dlclose(xlib);  // SDL's reference keeps it loaded
}

#else

void watch_display_connection(SDL_Window*, Platform&) {}

#endif

}  // namespace korv
