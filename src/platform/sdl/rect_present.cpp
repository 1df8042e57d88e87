#include "platform/sdl/rect_present.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstring>

namespace korv {

bool draws_through_opengl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0 &&
           info.name != nullptr && std::strcmp(info.name, "opengl") == 0 &&
           SDL_GL_GetCurrentContext() != nullptr;
}

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

// True when the space-separated list names the extension (not one whose name begins so).
bool names_extension(const char* list, const char* name) {
    const std::size_t length = std::strlen(name);
    for (const char* at = list; at != nullptr && *at != '\0';) {
        const char* end = std::strchr(at, ' ');
        const std::size_t n = end != nullptr ? static_cast<std::size_t>(end - at) : std::strlen(at);
        if (n == length && std::strncmp(at, name, n) == 0) return true;
        at = end != nullptr ? end + 1 : nullptr;
    }
    return false;
}

}  // namespace

void RectPresent::open(SDL_Window* window) {
    close();
    if (window == nullptr) return;
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11 ||
        wm.info.x11.display == nullptr)
        return;
    // The context must be a GLX one (SDL may draw through EGL on X11 too), and the display
    // must offer the copy. GLX is SDL's, loaded already, and looked up through it rather
    // than linked.
    using CurrentContext = void* (*)();
    using QueryExtensions = const char* (*)(Display*, int);
    const auto current =
        reinterpret_cast<CurrentContext>(SDL_GL_GetProcAddress("glXGetCurrentContext"));
    const auto query =
        reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    if (current == nullptr || current() == nullptr || query == nullptr) return;
    // SDL opens its windows on the display's default screen.
    const int screen = DefaultScreen(wm.info.x11.display);
    if (!names_extension(query(wm.info.x11.display, screen), "GLX_MESA_copy_sub_buffer")) return;
    m_copy = reinterpret_cast<CopySubBuffer>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    m_display = wm.info.x11.display;
    m_drawable = wm.info.x11.window;
}

#else

void RectPresent::open(SDL_Window*) {
    close();
}

#endif

void RectPresent::close() {
    m_copy = nullptr;
    m_display = nullptr;
    m_drawable = 0;
}

bool RectPresent::present(SDL_Renderer* renderer, int x, int y, int w, int h, int drawable_height) {
    if (m_copy == nullptr || renderer == nullptr || w <= 0 || h <= 0) return false;
    if (SDL_RenderFlush(renderer) != 0) return false;
    // OpenGL counts rows from the bottom. The copy flushes the drawing before it reads.
    m_copy(m_display, m_drawable, x, drawable_height - (y + h), w, h);
    return true;
}

}  // namespace korv
