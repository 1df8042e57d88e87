#include "platform/sdl/sdl_platform.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/display_advice.h"
#include "platform/desktop_pointer.h"
#include "platform/keyboard_buffer.h"
#include "platform/notice_overlay.h"
#include "platform/sdl/desktop_notify.h"
#include "platform/sdl/display_watch.h"
#include "platform/sdl/key_table.h"
#include "platform/sdl/png_writer.h"
#include "platform/sdl/window_icon.h"

namespace korv {

namespace {

constexpr const char* kTitle = "KORVANEX LIBRARY EDITOR";
constexpr const char* kStateCaptured = "mouse captured, Ctrl+F10 releases";
constexpr const char* kStateFree = "click to capture the mouse";
constexpr const char* kStateFreeByKey = "Ctrl+F10 captures the mouse";

// The key code of a character key (the character decides; see key_table.cpp).
constexpr uint8_t kKeyCharacter = 0x20;

// Decodes one UTF-8 sequence at s; returns its length (at least 1) and the code point.
int decode_utf8(const unsigned char* s, uint32_t* cp) {
    if (s[0] < 0x80) {
        *cp = s[0];
        return 1;
    }
    int len = (s[0] & 0xE0) == 0xC0 ? 2 : (s[0] & 0xF0) == 0xE0 ? 3 : (s[0] & 0xF8) == 0xF0 ? 4 : 0;
    if (len == 0) {
        *cp = 0xFFFD;
        return 1;
    }
    uint32_t v = s[0] & (0x7F >> len);
    for (int i = 1; i < len; ++i) {
        if ((s[i] & 0xC0) != 0x80) {
            *cp = 0xFFFD;
            return i;  // a broken sequence: resume at the byte that broke it
        }
        v = (v << 6) | (s[i] & 0x3F);
    }
    *cp = v;
    return len;
}

// The 8-bit character code the program knows for a typed character, 0 for none: the
// printable ASCII characters, the yen sign at 5Ch and the half-width katakana at A1h-DFh
// (their single-byte codes in the program's character set).
uint8_t character_code(uint32_t cp) {
    if (cp >= 0x20 && cp <= 0x7E) return static_cast<uint8_t>(cp);
    if (cp == 0xA5) return 0x5C;
    if (cp >= 0xFF61 && cp <= 0xFF9F) return static_cast<uint8_t>(cp - 0xFF61 + 0xA1);
    return 0;
}

}  // namespace

// The printer is chosen once, from the environment (KORVANEX_PRINTER, LPDEST, PRINTER).
SdlPlatform::SdlPlatform() : m_printer(make_printer_port_from_env()) {
    const char* timing = std::getenv("KORVANEX_TIMING");
    m_timing = timing != nullptr && *timing != '\0';
    m_console_seen = isatty(STDIN_FILENO) || isatty(STDOUT_FILENO);
    m_start_ticks = SDL_GetTicks64();
}

SdlPlatform::~SdlPlatform() {
    close_display();
    // Started without a terminal: nobody saw the console's last lines.
    if (!m_exit_news.empty()) notify_desktop(kTitle, m_exit_news.body());
}

namespace {

// Whether a desktop can be there at all. Without DISPLAY and WAYLAND_DISPLAY, SDL would
// try every driver and the window system's libraries would print their own complaints
// (XDG_RUNTIME_DIR and the like) before the program's message.
bool desktop_named() {
    // Only the one that is named is tried, so a display that cannot be opened is reported
    // as such and not by the other's library; start-up's advice names the same one.
    switch (display_tried(SDL_getenv("DISPLAY"), SDL_getenv("WAYLAND_DISPLAY"),
                          SDL_getenv("SDL_VIDEODRIVER"))) {
        case DisplayTried::driver_named:  // asked for by name
        case DisplayTried::both:
            return true;
        case DisplayTried::x11:
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
            return true;
        case DisplayTried::wayland:
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
            return true;
        case DisplayTried::none:
            return false;
    }
    return false;
}

constexpr uint64_t kNoticeMs = 4000;
// The longest sleep of a wait for input: a hang-up of the terminal, which only leaves a
// note, is answered within it.
constexpr int64_t kLongestWaitMs = 1000;
// One frame: how often the window manager's frame is looked for in the first seconds.
constexpr int64_t kFramePollMs = 16;
// How long after opening the window manager's frame is waited for.
constexpr uint64_t kFrameCheckMs = 3000;
// How long after showing the window its first expose is waited for before the picture is
// presented all the same.
constexpr uint64_t kFirstExposeMs = 1000;

// Desktop units to real pixels and back, for a ratio of drawable to window size.
int to_units(int px, int drawable, int units) {
    if (drawable <= 0 || units <= 0) return px;
    return static_cast<int>((static_cast<int64_t>(px) * units + drawable - 1) / drawable);
}
int to_pixels(int u, int drawable, int units) {
    if (drawable <= 0 || units <= 0) return u;
    return static_cast<int>(static_cast<int64_t>(u) * drawable / units);
}

// The 32-bit format of the picture's textures: the one a renderer takes as it is. Mesa
// keeps an OpenGL texture of 8-bit channels as red, green, blue, alpha in memory and turns
// the bytes of SDL's usual ARGB around pixel by pixel as it takes them (on llvmpipe, with
// whole rows sent, a tenth of a Page Down's processor time in full screen); other drivers,
// and SDL's other renderers, take ARGB as it is.
uint32_t texture_format_for(SDL_Renderer* renderer) {
    if (!draws_through_opengl(renderer)) return SDL_PIXELFORMAT_ARGB8888;
    constexpr unsigned kGlVersion = 0x1F02;  // GL_VERSION
    using GetString = const unsigned char* (*)(unsigned);
    const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* version = get_string != nullptr ? get_string(kGlVersion) : nullptr;
    const bool mesa = version != nullptr &&
                      std::strstr(reinterpret_cast<const char*>(version), "Mesa") != nullptr;
    return mesa ? SDL_PIXELFORMAT_ABGR8888 : SDL_PIXELFORMAT_ARGB8888;
}

const char* scale_mode_text(ScaleMode m) {
    return m == ScaleMode::sharp ? "sharp scaling" : "whole multiples only";
}
const char* aspect_text(Aspect a) {
    return a == Aspect::square ? "square pixels" : "4:3 picture";
}

}  // namespace

bool SdlPlatform::open_display() {
    if (m_window != nullptr) return true;
    // The program's own message says that there is no display; nothing else is printed.
    if (!desktop_named()) return false;
    // The picture is placed and scaled here, not by a logical size, so motion deltas
    // arrive in desktop units and are scaled by MotionScaler alone.
    SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_SCALING, "0");
    // The desktop matches the window to korvlib.desktop (its icon, its name in the task
    // switcher) by the window's class on X11 and its application id on Wayland; SDL takes
    // both from the environment, where the operator's own choice stays.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", "korvlib", 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", "korvlib", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    m_sdl_started = true;
    // The renderer draws in two dimensions and never tests depth. Without a depth buffer a
    // software OpenGL (Mesa's llvmpipe) drops the clear of every tile the opaque picture
    // then covers; with one, SDL's default, it clears the whole window at every frame.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    // Without a desktop SDL falls back to drivers that draw nowhere; the program would
    // then run unseen. Those count only when asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
    if (driver != nullptr &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        (wanted == nullptr || SDL_strcasecmp(wanted, driver) != 0)) {
        close_display();
        return false;
    }

    m_settings_path = settings_path(process_env());
    std::string settings_refused;
    m_settings = load_settings(m_settings_path, &settings_refused);
    if (!settings_refused.empty()) error_write("korvlib: " + settings_refused + "\n");
    m_saved_settings = m_settings;
    m_capture = CaptureRule(m_settings.capture);

    // Opened hidden at 1x: its real pixel size tells how the desktop counts, and only then
    // is it sized and shown.
    m_window = SDL_CreateWindow(
        kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth, kScreenHeight,
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (m_window == nullptr) {
        std::fprintf(stderr, "korvlib: cannot open the window: %s\n", SDL_GetError());
        close_display();
        return false;
    }
    watch_display_connection(m_window, *this);
    // Sized while hidden, before the renderer: an OpenGL renderer made for the 1x window
    // would draw its first picture at that size, leaving the rest of the window black.
    size_window_at_open();
    // Without a graphics card the picture goes to the window's surface. On X11 SDL would
    // give that surface an OpenGL texture of the whole window, uploaded and drawn again at
    // every update; the X server's shared memory takes only the changed rectangle instead
    // (a page of a list in full screen: 0.2 to 0.6 ms against 6 to 22 ms). The operator's own
    // SDL_FRAMEBUFFER_ACCELERATION stays. Other window systems keep SDL's choice: Wayland's
    // surface exists only as such a texture.
    const char* video = SDL_GetCurrentVideoDriver();
    if (video != nullptr && std::strcmp(video, "x11") == 0)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED);
    if (m_renderer == nullptr) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    if (m_renderer != nullptr) {
        m_texture_format = texture_format_for(m_renderer);
        m_texture = SDL_CreateTexture(m_renderer, m_texture_format, SDL_TEXTUREACCESS_STREAMING,
                                      kScreenWidth, kScreenHeight);
    }
    if (m_renderer == nullptr || m_texture == nullptr) {
        std::fprintf(stderr, "korvlib: cannot draw in the window: %s\n", SDL_GetError());
        m_normal_size = {};  // never shown: nothing of its size to keep
        close_display();
        return false;
    }
    SDL_SetTextureScaleMode(m_texture, SDL_ScaleModeNearest);
    // The picture is opaque: copied, not blended over what the window held (a texture of
    // ARGB pixels would blend by default, which makes the renderer read the window back).
    SDL_SetTextureBlendMode(m_texture, SDL_BLENDMODE_NONE);
    SDL_RendererInfo info{};
    m_software_renderer =
        SDL_GetRendererInfo(m_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (draws_through_opengl(m_renderer)) m_rect_present.open(m_window);
    m_window_shows = Shown::nothing;
    m_texture_holds = false;
    if (m_timing)
        std::fprintf(stderr, "korvlib timing: renderer %s, %s\n",
                     info.name != nullptr ? info.name : "unknown",
                     m_rect_present.ready() ? "changed rectangles presented alone"
                                            : "every picture presented whole");
    m_frame_pixels.assign(static_cast<std::size_t>(kScreenWidth) * kScreenHeight,
                          argb_of_palette_word(0));
    m_converted_version = m_shown_frame_version = m_shown_mouse_version = ~0ULL;
    m_must_present = true;

    // After the renderer, which may have made the window anew for itself.
    set_window_icon(m_window);
    // The editor draws its own pointer where the desktop's is; one is enough.
    SDL_ShowCursor(SDL_DISABLE);
    show_window_at_open();
    SDL_StartTextInput();
    update_title();
    // Nothing is presented yet: the first picture is the program's, at its first wait.
    return true;
}

PixelSize SdlPlatform::choose_window_size(PixelSize frame) const {
    const PixelSize min_px = minimum_window(m_settings.scale, m_settings.aspect);
    const PixelSize& kept = m_settings.window;
    if (kept.w >= min_px.w && kept.h >= min_px.h && kept.w + frame.w <= m_usable.w &&
        kept.h + frame.h <= m_usable.h)
        return kept;
    return opening_size(m_usable, frame, m_settings.scale, m_settings.aspect);
}

void SdlPlatform::resize_window(PixelSize px) {
    const int display = std::max(0, SDL_GetWindowDisplayIndex(m_window));
    SDL_SetWindowSize(m_window, to_units(px.w, m_drawable.w, m_window_units.w),
                      to_units(px.h, m_drawable.h, m_window_units.h));
    SDL_SetWindowPosition(m_window, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                          SDL_WINDOWPOS_CENTERED_DISPLAY(display));
}

void SdlPlatform::size_window_at_open() {
    refresh_geometry();
    const PixelSize min_px = minimum_window(m_settings.scale, m_settings.aspect);
    SDL_SetWindowMinimumSize(m_window, to_units(min_px.w, m_drawable.w, m_window_units.w),
                             to_units(min_px.h, m_drawable.h, m_window_units.h));

    const int display = std::max(0, SDL_GetWindowDisplayIndex(m_window));
    SDL_Rect usable_units{0, 0, kScreenWidth, kScreenHeight};
    if (SDL_GetDisplayUsableBounds(display, &usable_units) != 0) {
        usable_units.w = kScreenWidth;
        usable_units.h = kScreenHeight;
    }
    m_usable = {to_pixels(usable_units.w, m_drawable.w, m_window_units.w),
                to_pixels(usable_units.h, m_drawable.h, m_window_units.h)};

    // The window manager's frame is known only some time after the window is shown: the
    // first size leaves room for none, and check_frame() takes it back by a multiple
    // when the frame turns out not to fit beside it.
    const PixelSize size = choose_window_size({0, 0});
    if (!(size == PixelSize{kScreenWidth, kScreenHeight})) resize_window(size);
    m_opening_size = size;
    m_normal_size = size;
}

void SdlPlatform::show_window_at_open() {
    // A window the renderer made anew has the place of the 1x window and no minimum size.
    refresh_geometry();
    const PixelSize min_px = minimum_window(m_settings.scale, m_settings.aspect);
    SDL_SetWindowMinimumSize(m_window, to_units(min_px.w, m_drawable.w, m_window_units.w),
                             to_units(min_px.h, m_drawable.h, m_window_units.h));
    const int display = std::max(0, SDL_GetWindowDisplayIndex(m_window));
    SDL_SetWindowPosition(m_window, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                          SDL_WINDOWPOS_CENTERED_DISPLAY(display));
    SDL_ShowWindow(m_window);
    // On X11 the first picture waits for the window's first expose, which comes once the
    // window is mapped: presented earlier it would be lost, leaving the window black until
    // the expose brought it again.
    const char* video = SDL_GetCurrentVideoDriver();
    if (video != nullptr && std::strcmp(video, "x11") == 0)
        m_first_expose_until = SDL_GetTicks64() + kFirstExposeMs;
    m_frame_check_until = SDL_GetTicks64() + kFrameCheckMs;
    refresh_geometry();
    check_frame();
}

void SdlPlatform::check_frame() {
    if (m_frame_check_until == 0) return;
    if (SDL_GetTicks64() > m_frame_check_until) {
        m_frame_check_until = 0;  // no frame came: a desktop without window manager
        return;
    }
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(m_window, &top, &left, &bottom, &right) != 0) {
        m_frame_check_until = 0;  // this window system does not tell
        return;
    }
    if (top == 0 && left == 0 && bottom == 0 && right == 0) return;
    m_frame_check_until = 0;
    // A window already made full screen or maximised keeps what it got.
    if ((SDL_GetWindowFlags(m_window) &
         (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED)) != 0)
        return;
    const PixelSize frame{to_pixels(left + right, m_drawable.w, m_window_units.w),
                          to_pixels(top + bottom, m_drawable.h, m_window_units.h)};
    m_frame_size = frame;
    const PixelSize size = choose_window_size(frame);
    if (size == m_opening_size) return;
    resize_window(size);
    m_opening_size = size;
    m_normal_size = size;
    refresh_geometry();
    m_must_present = true;
}

void SdlPlatform::close_display() {
    // A lost display is left as it is: closing SDL's connections to it would make Xlib end
    // the program (display_watch.h).
    if (display_lost()) {
        m_capture = CaptureRule(m_settings.capture);
        m_rect_present.close();
        m_window_shows = Shown::nothing;
        m_texture_holds = false;
        m_scaled = nullptr;
        m_texture = nullptr;
        m_renderer = nullptr;
        m_window = nullptr;
        m_sdl_started = false;
        return;
    }
    if (m_window != nullptr && m_normal_size.w > 0) {
        if (m_capture.captured()) SDL_SetRelativeMouseMode(SDL_FALSE);
        // The last size is kept only when it is one the operator chose; otherwise the
        // next start picks the largest multiple for whatever desktop it finds.
        m_settings.window = m_normal_size == m_opening_size && m_settings.window.w == 0
                                ? PixelSize{}
                                : m_normal_size;
        save_settings_now();
    }
    m_capture = CaptureRule(m_settings.capture);
    m_rect_present.close();
    m_window_shows = Shown::nothing;
    m_texture_holds = false;
    if (m_scaled != nullptr) SDL_DestroyTexture(m_scaled);
    if (m_texture != nullptr) SDL_DestroyTexture(m_texture);
    if (m_renderer != nullptr) SDL_DestroyRenderer(m_renderer);
    if (m_window != nullptr) SDL_DestroyWindow(m_window);
    m_scaled = nullptr;
    m_scaled_size = {};
    m_scaled_ready = false;
    m_scaled_holds = false;
    m_texture = nullptr;
    m_renderer = nullptr;
    m_window = nullptr;
    m_first_expose_until = 0;
    if (m_sdl_started) SDL_Quit();
    m_sdl_started = false;
}

void SdlPlatform::save_settings_now() {
    if (m_settings == m_saved_settings) return;
    // A settings file that cannot be written costs only the memory of the settings.
    if (save_settings(m_settings_path, m_settings)) m_saved_settings = m_settings;
}

void SdlPlatform::refresh_geometry() {
    if (m_window == nullptr) return;
    int uw = kScreenWidth, uh = kScreenHeight;
    SDL_GetWindowSize(m_window, &uw, &uh);
    int pw = uw, ph = uh;
    if (m_renderer == nullptr || SDL_GetRendererOutputSize(m_renderer, &pw, &ph) != 0) {
        pw = uw;
        ph = uh;
        // Before the renderer is made (the window is sized first) SDL tells the pixels.
        SDL_GetWindowSizeInPixels(m_window, &pw, &ph);
    }
    m_window_units = {std::max(1, uw), std::max(1, uh)};
    m_drawable = {std::max(1, pw), std::max(1, ph)};
    m_fit = fit_picture(m_drawable.w, m_drawable.h, m_settings.scale, m_settings.aspect);
}

void SdlPlatform::note_window_size() {
    refresh_geometry();
    const Uint32 flags = SDL_GetWindowFlags(m_window);
    if ((flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED)) ==
        0)
        m_normal_size = m_drawable;
}

void SdlPlatform::present_if_changed() {
    if (m_renderer == nullptr || m_texture == nullptr) return;
    bring_desktop_pointer();
    expire_notice();
    if (m_first_expose_until != 0) {
        if (SDL_GetTicks64() < m_first_expose_until) return;
        m_first_expose_until = 0;  // no expose came: the window is shown without one
    }
    const bool have_frame = m_frame.version != nullptr;
    const uint64_t fv = have_frame ? *m_frame.version : 0;
    const uint64_t mv = mouse.version();
    if (!m_must_present && fv == m_shown_frame_version && mv == m_shown_mouse_version) return;

    if (have_frame && (fv != m_converted_version || m_must_present)) {
        m_converter.set_palette(m_frame.palette);
        m_converter.convert(m_frame.planes, m_frame_pixels.data(), kScreenWidth);
        m_converted_version = fv;
    }

    refresh_geometry();
    if (!(m_software_renderer && sharp_in_one_pass() && present_to_surface())) {
        upload_picture();
        if (!present_changed_rectangle()) {
            draw_picture();
            SDL_RenderPresent(m_renderer);
            m_window_shows = !m_rect_present.ready()                   ? Shown::nothing
                             : m_scaled_ready                          ? Shown::scaled
                             : !sharp_in_one_pass() && m_texture_holds ? Shown::screen
                                                                       : Shown::nothing;
            m_window_fit = m_fit;
            m_window_drawable = m_drawable;
        }
    }
    ++m_presents;
    if (m_timing) report_timing(have_frame && fv != 0);

    m_shown_frame_version = fv;
    m_shown_mouse_version = mv;
    m_must_present = false;
}

namespace {

// The first and last rows in which two pictures of the screen differ; false when none does.
bool changed_rows(const std::vector<uint32_t>& now, const std::vector<uint32_t>& was, int& first,
                  int& last) {
    const auto same_row = [&](int y) {
        const std::size_t at = static_cast<std::size_t>(y) * kScreenWidth;
        return std::memcmp(now.data() + at, was.data() + at, kScreenWidth * sizeof(uint32_t)) == 0;
    };
    first = 0;
    last = kScreenHeight - 1;
    while (first <= last && same_row(first)) ++first;
    while (last >= first && same_row(last)) --last;
    return first <= last;
}

// The first and last columns in which rows first to last of two pictures differ: a list's
// names change, its frame stays.
void changed_columns(const std::vector<uint32_t>& now, const std::vector<uint32_t>& was, int first,
                     int last, int& col_first, int& col_last) {
    col_first = kScreenWidth;
    col_last = -1;
    for (int y = first; y <= last; ++y) {
        const uint32_t* a = now.data() + static_cast<std::size_t>(y) * kScreenWidth;
        const uint32_t* b = was.data() + static_cast<std::size_t>(y) * kScreenWidth;
        int x = 0;
        while (x < col_first && a[x] == b[x]) ++x;
        col_first = std::min(col_first, x);
        int r = kScreenWidth - 1;
        while (r > col_last && a[r] == b[r]) --r;
        col_last = std::max(col_last, r);
    }
}

// The rectangle of the screen in which now differs from was, or the whole screen when was
// is not known (nullptr); false when the two are the same. Only that rectangle is scaled
// and sent: a cursor step or the pointer is a band of rows, a page of a list the names and
// not the frame around them.
bool changed_area(const std::vector<uint32_t>& now, const std::vector<uint32_t>* was,
                  SharpScaler::Area& area) {
    area = {0, kScreenHeight - 1, 0, kScreenWidth - 1};
    if (was == nullptr) return true;
    if (!changed_rows(now, *was, area.top, area.bottom)) return false;
    changed_columns(now, *was, area.top, area.bottom, area.left, area.right);
    return true;
}

// ARGB words as ABGR: red and blue change places.
void swap_red_blue(std::vector<uint32_t>& pixels) {
    for (uint32_t& v : pixels) v = (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
}

}  // namespace

void SdlPlatform::compose_picture(bool texture_order) {
    m_composed = m_frame_pixels;
    // The pointer and a notice lie over the picture only; the planes never see them.
    draw_overlays(m_composed.data(), kScreenWidth);
    if (texture_order && m_texture_format == SDL_PIXELFORMAT_ABGR8888) swap_red_blue(m_composed);
}

bool SdlPlatform::sharp_in_one_pass() const {
    return m_settings.scale == ScaleMode::sharp &&
           !(PixelSize{kScreenWidth * m_fit.factor_x, kScreenHeight * m_fit.factor_y} ==
             PixelSize{m_fit.w, m_fit.h});
}

bool SdlPlatform::present_to_surface() {
    SDL_Surface* surface = SDL_GetWindowSurface(m_window);
    if (surface == nullptr || surface->format->BytesPerPixel != 4 ||
        surface->format->Rmask != 0x00FF0000u || surface->format->Gmask != 0x0000FF00u ||
        surface->format->Bmask != 0x000000FFu)
        return false;
    if (m_fit.x < 0 || m_fit.y < 0 || m_fit.x + m_fit.w > surface->w ||
        m_fit.y + m_fit.h > surface->h)
        return false;
    if (!m_sharp.set_size(m_fit.w, m_fit.h, m_fit.factor_x, m_fit.factor_y)) return false;
    const PixelSize surface_size{surface->w, surface->h};
    const bool whole = !m_surface_holds || m_must_present || surface != m_surface_seen ||
                       !(surface_size == m_surface_size) || !(m_surface_fit == m_fit);

    compose_picture(false);
    SharpScaler::Area changed;
    if (!changed_area(m_composed, whole ? nullptr : &m_surface_picture, changed))
        return true;                               // the window already shows this picture
    if (whole) SDL_FillRect(surface, nullptr, 0);  // black around the picture
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    const std::size_t pitch = static_cast<std::size_t>(surface->pitch) / sizeof(uint32_t);
    uint32_t* origin = static_cast<uint32_t*>(surface->pixels) +
                       static_cast<std::size_t>(m_fit.y) * pitch +
                       static_cast<std::size_t>(m_fit.x);
    const SharpScaler::Area area =
        m_sharp.scale_area(m_composed.data(), kScreenWidth, origin, pitch, changed.top,
                           changed.bottom, changed.left, changed.right);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    m_surface_picture = m_composed;
    m_surface_holds = true;
    m_surface_seen = surface;
    m_surface_size = surface_size;
    m_surface_fit = m_fit;
    if (whole) return SDL_UpdateWindowSurface(m_window) == 0;
    if (area.empty()) return true;
    const SDL_Rect rect{m_fit.x + area.left, m_fit.y + area.top, area.right - area.left + 1,
                        area.bottom - area.top + 1};
    return SDL_UpdateWindowSurfaceRects(m_window, &rect, 1) == 0;
}

void SdlPlatform::upload_picture() {
    m_surface_holds = false;  // the renderer draws over the window's surface
    m_scaled_ready = false;
    m_scaled_changed = {};
    // Exposed, resized or a reset renderer: the textures are made whole again.
    if (m_must_present) m_scaled_holds = m_texture_holds = false;
    if (sharp_in_one_pass() && upload_scaled_picture()) {
        m_scaled_ready = true;
        return;
    }
    upload_screen_texture();
}

bool SdlPlatform::upload_scaled_picture() {
    const PixelSize size{m_fit.w, m_fit.h};
    const bool new_size = !(m_scaled_size == size);
    if (new_size) {
        if (m_scaled != nullptr) SDL_DestroyTexture(m_scaled);
        m_scaled = SDL_CreateTexture(m_renderer, m_texture_format, SDL_TEXTUREACCESS_STATIC, size.w,
                                     size.h);
        m_scaled_size = m_scaled != nullptr ? size : PixelSize{};
        m_scaled_holds = false;
        if (m_scaled != nullptr) {
            SDL_SetTextureScaleMode(m_scaled, SDL_ScaleModeNearest);
            SDL_SetTextureBlendMode(m_scaled, SDL_BLENDMODE_NONE);
        }
    }
    if (m_scaled == nullptr || !m_sharp.set_size(size.w, size.h, m_fit.factor_x, m_fit.factor_y))
        return false;
    compose_picture(true);
    const std::size_t w = static_cast<std::size_t>(size.w);
    SharpScaler::Area changed;
    if (!changed_area(m_composed, m_scaled_holds ? &m_scaled_source : nullptr, changed))
        return true;  // the texture already holds this picture
    if (!m_scaled_holds) m_scaled_pixels.assign(w * static_cast<std::size_t>(size.h), 0);
    const SharpScaler::Area area =
        m_sharp.scale_area(m_composed.data(), kScreenWidth, m_scaled_pixels.data(), w, changed.top,
                           changed.bottom, changed.left, changed.right);
    m_scaled_source = m_composed;
    m_scaled_changed = area;
    if (area.empty()) return true;
    const SDL_Rect rect{area.left, area.top, area.right - area.left + 1,
                        area.bottom - area.top + 1};
    if (SDL_UpdateTexture(m_scaled, &rect,
                          m_scaled_pixels.data() + static_cast<std::size_t>(area.top) * w +
                              static_cast<std::size_t>(area.left),
                          static_cast<int>(w * sizeof(uint32_t))) != 0) {
        m_scaled_holds = false;
        return false;
    }
    m_scaled_holds = true;
    return true;
}

void SdlPlatform::upload_screen_texture() {
    compose_picture(true);
    m_texture_changed = {};
    SharpScaler::Area changed;
    if (!changed_area(m_composed, m_texture_holds ? &m_texture_source : nullptr, changed))
        return;  // the texture already holds this picture
    const SDL_Rect rect{changed.left, changed.top, changed.right - changed.left + 1,
                        changed.bottom - changed.top + 1};
    m_texture_holds =
        SDL_UpdateTexture(m_texture, &rect,
                          m_composed.data() + static_cast<std::size_t>(changed.top) * kScreenWidth +
                              static_cast<std::size_t>(changed.left),
                          kScreenWidth * sizeof(uint32_t)) == 0;
    if (!m_texture_holds) return;
    m_texture_source = m_composed;
    m_texture_changed = changed;
}

bool SdlPlatform::present_changed_rectangle() {
    if (m_window_shows == Shown::nothing || m_must_present || !m_rect_present.ready() ||
        !(m_window_fit == m_fit) || !(m_window_drawable == m_drawable))
        return false;
    // The window shows the texture drawn from now: the scaled picture one texel a pixel, or
    // the 640 x 400 picture enlarged by whole multiples.
    const bool scaled = m_window_shows == Shown::scaled;
    if (scaled != m_scaled_ready || (!scaled && !m_texture_holds)) return false;
    const SharpScaler::Area& area = scaled ? m_scaled_changed : m_texture_changed;
    if (area.empty()) return true;  // the window shows this picture already
    const int fx = scaled ? 1 : m_fit.factor_x;
    const int fy = scaled ? 1 : m_fit.factor_y;
    const SDL_Rect from{area.left, area.top, area.right - area.left + 1,
                        area.bottom - area.top + 1};
    const SDL_Rect to{m_fit.x + from.x * fx, m_fit.y + from.y * fy, from.w * fx, from.h * fy};
    // A picture larger than a small window (whole multiples at 1x) is cut at its edges.
    const int left = std::max(to.x, 0);
    const int top = std::max(to.y, 0);
    const int right = std::min(to.x + to.w, m_drawable.w);
    const int bottom = std::min(to.y + to.h, m_drawable.h);
    if (right <= left || bottom <= top) return true;  // the change lies outside the window
    if (SDL_RenderCopy(m_renderer, scaled ? m_scaled : m_texture, &from, &to) != 0 ||
        !m_rect_present.present(m_renderer, left, top, right - left, bottom - top, m_drawable.h)) {
        m_window_shows = Shown::nothing;
        return false;
    }
    return true;
}

void SdlPlatform::draw_picture() {
    const SDL_Rect dest{m_fit.x, m_fit.y, m_fit.w, m_fit.h};
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);  // black around the picture
    // The picture at its final size is copied as it is (one texel a pixel); whole
    // multiples, and a renderer that refused the scaled texture, enlarge the 640 x 400
    // texture by its nearest pixels.
    if (!(m_scaled_ready && SDL_RenderCopy(m_renderer, m_scaled, nullptr, &dest) == 0)) {
        if (m_scaled_ready) {
            m_scaled_ready = false;
            m_scaled_holds = false;
            upload_screen_texture();
        }
        SDL_RenderCopy(m_renderer, m_texture, nullptr, &dest);
    }
    // What lies over the picture (the pointer is in it already) is drawn from here on,
    // before the caller presents.
}

void SdlPlatform::report_first_input() {
    if (m_first_input_reported) return;
    m_first_input_reported = true;
    std::fprintf(stderr, "korvlib timing: %llu presents before the first input\n",
                 static_cast<unsigned long long>(m_presents));
}

void SdlPlatform::report_timing(bool drawn) {
    const uint64_t now = SDL_GetTicks64();
    if (drawn && !m_first_frame_reported) {
        m_first_frame_reported = true;
        std::fprintf(stderr, "korvlib timing: first frame %llu ms after start\n",
                     static_cast<unsigned long long>(now - m_start_ticks));
    }
    if (m_pending_key_ticks != 0) {
        std::fprintf(stderr, "korvlib timing: key answered in %llu ms\n",
                     static_cast<unsigned long long>(
                         now >= m_pending_key_ticks ? now - m_pending_key_ticks : 0));
        m_pending_key_ticks = 0;
    }
}

void SdlPlatform::wait_input(int timeout_ms) {
    check_frame();
    present_if_changed();
    if (m_window == nullptr) return;
    SDL_Event ev;
    // Keys already waiting: take what has arrived, but do not sleep.
    const int wait_ms = keyboard.empty() ? wait_limit_ms(timeout_ms) : 0;
    const int got = wait_ms > 0 ? SDL_WaitEventTimeout(&ev, wait_ms) : SDL_PollEvent(&ev);
    if (!got) return;
    if (handle_event(ev)) return;
    while (SDL_PollEvent(&ev)) {
        if (handle_event(ev)) return;  // a button event ends this poll
    }
}

int SdlPlatform::wait_limit_ms(int timeout_ms) {
    const uint64_t now = SDL_GetTicks64();
    int64_t limit = timeout_ms == kUntilInput ? kLongestWaitMs : std::max(0, timeout_ms);
    auto until = [&](uint64_t at) {
        limit = std::min<int64_t>(limit, at > now ? static_cast<int64_t>(at - now) : 0);
    };
    // The title's message is taken away on time even while nothing happens.
    if (!m_notice.empty()) until(m_notice_until);
    // The window manager's frame is looked for at every poll while it may still come.
    if (m_frame_check_until != 0) until(now + kFramePollMs);
    if (m_first_expose_until != 0) until(m_first_expose_until);
    const int64_t program = ms_to_wake(now);
    if (program >= 0) until(now + static_cast<uint64_t>(program));
    return static_cast<int>(limit);
}

void SdlPlatform::delay_ms(int ms) {
    present_if_changed();
    if (m_window == nullptr) {
        if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
        return;
    }
    const uint64_t deadline = SDL_GetTicks64() + static_cast<uint64_t>(std::max(0, ms));
    for (;;) {
        const uint64_t now = SDL_GetTicks64();
        if (now >= deadline) break;
        const int remaining = static_cast<int>(deadline - now);
        SDL_Event ev;
        if (!SDL_WaitEventTimeout(&ev, remaining)) continue;
        if (handle_event(ev)) {
            // A button event waits for the program's next poll: leave the rest queued.
            const uint64_t later = SDL_GetTicks64();
            if (later < deadline) SDL_Delay(static_cast<Uint32>(deadline - later));
            break;
        }
        present_if_changed();
    }
    present_if_changed();
}

uint64_t SdlPlatform::now_ms() {
    return SDL_GetTicks64();
}

void SdlPlatform::console_write(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    if (!m_console_seen) m_exit_news.take(text);
}

// The console lay over the graphics screen on the old machine; here it is the
// operator's terminal, which is not ours to clear.
void SdlPlatform::console_clear() {}

PrinterPort& SdlPlatform::printer() {
    return *m_printer;
}

bool SdlPlatform::handle_event(const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_QUIT:
            set_quit_requested(true);
            return false;
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    set_quit_requested(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    apply_capture(m_capture.focus_gained());
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    apply_capture(m_capture.focus_lost());
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    note_window_size();
                    m_must_present = true;
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    m_first_expose_until = 0;
                    refresh_geometry();
                    m_must_present = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    refresh_geometry();
                    m_must_present = true;
                    break;
                default:
                    break;
            }
            return false;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            m_must_present = true;
            return false;
        case SDL_KEYDOWN:
            if (m_timing && m_pending_key_ticks == 0) m_pending_key_ticks = ev.key.timestamp;
            if (m_timing) report_first_input();
            handle_key(ev.key);
            return false;
        case SDL_TEXTINPUT:
            handle_text(ev.text.text);
            return false;
        case SDL_MOUSEMOTION: {
            // Free, the editor's pointer is the pixel under the desktop's.
            if (!m_capture.captured()) {
                follow_desktop_pointer(ev.motion.x, ev.motion.y);
                return false;
            }
            // Captured, xrel/yrel count desktop units; the picture's size in those units
            // sets how far the pointer goes.
            const MotionRatio rx =
                motion_ratio(kScreenWidth, m_fit.w, m_window_units.w, m_drawable.w);
            const MotionRatio ry =
                motion_ratio(kScreenHeight, m_fit.h, m_window_units.h, m_drawable.h);
            const MotionScaler::Mickeys m = m_motion.feed(ev.motion.xrel, ev.motion.yrel, rx, ry);
            if (m.dx != 0 || m.dy != 0) mouse.feed_motion(m.dx, m.dy);
            return false;
        }
        case SDL_MOUSEWHEEL: {
            // A notch away from the operator is up the list.
            int n = ev.wheel.y;
            if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) n = -n;
            if (n == 0) return false;
            mouse.feed_wheel(-n);
            return true;  // ends the wait, as a button does
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (m_timing) report_first_input();
            const bool down = ev.type == SDL_MOUSEBUTTONDOWN;
            CaptureRule::Button b;
            switch (ev.button.button) {
                case SDL_BUTTON_LEFT:
                    b = CaptureRule::Button::left;
                    break;
                case SDL_BUTTON_RIGHT:
                    b = CaptureRule::Button::right;
                    break;
                case SDL_BUTTON_MIDDLE:
                    b = CaptureRule::Button::middle;
                    break;
                default:
                    return false;
            }
            const CaptureRule::Answer a = m_capture.button(b, down);
            apply_capture(a);
            if (!a.pass_on) return false;
            // A click acts where it is seen, even when no motion came before it.
            if (!m_capture.captured()) follow_desktop_pointer(ev.button.x, ev.button.y);
            mouse.feed_button(b == CaptureRule::Button::left ? 0 : 1, down);
            return true;
        }
        default:
            return false;
    }
}

void SdlPlatform::handle_key(const SDL_KeyboardEvent& key) {
    const SDL_Keycode sym = key.keysym.sym;
    const Uint16 mod = key.keysym.mod;
    const bool ctrl = (mod & KMOD_CTRL) != 0;
    const bool alt = (mod & KMOD_ALT) != 0;
    const bool numlock = (mod & KMOD_NUM) != 0;

    if (alt && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER)) {
        if (!key.repeat) toggle_fullscreen();
        return;
    }
    if (ctrl && sym == SDLK_F5) {
        if (!key.repeat) write_screenshot();
        return;
    }
    if (ctrl && sym == SDLK_F10) {
        apply_capture(m_capture.release_key());
        return;
    }
    if (ctrl && sym == SDLK_F11) {
        if (!key.repeat) switch_scale_mode();
        return;
    }
    if (ctrl && sym == SDLK_F12) {
        if (!key.repeat) switch_aspect();
        return;
    }

    if (const std::optional<OldKey> old = old_key_for(sym, numlock)) {
        keyboard.push(old->code, old->character);
        return;
    }

    // Undo and redo come as keys of their own, which the old keyboard did not have; Ctrl+Z
    // and Ctrl+Y give no control code then.
    if (ctrl && !alt && (sym == SDLK_z || sym == SDLK_y)) {
        const bool shift = (mod & KMOD_SHIFT) != 0;
        keyboard.push(sym == SDLK_z && !shift ? keycode::UNDO : keycode::REDO, 0);
        return;
    }
    // Ctrl+letter gives its control code 1-26; no text input comes for it.
    if (ctrl && !alt && sym >= SDLK_a && sym <= SDLK_z) {
        keyboard.push(kKeyCharacter, static_cast<uint8_t>(sym - SDLK_a + 1));
    }
}

void SdlPlatform::handle_text(const char* utf8) {
    const auto* s = reinterpret_cast<const unsigned char*>(utf8);
    std::size_t n = std::strlen(utf8);
    std::size_t i = 0;
    while (i < n) {
        uint32_t cp = 0;
        i += static_cast<std::size_t>(decode_utf8(s + i, &cp));
        const uint8_t ch = character_code(cp);
        if (ch != 0) keyboard.push(kKeyCharacter, ch);
    }
}

void SdlPlatform::apply_capture(CaptureRule::Answer answer) {
    if (m_window == nullptr || answer.change == CaptureRule::Change::none) return;
    if (answer.change == CaptureRule::Change::capture) {
        if (SDL_SetRelativeMouseMode(SDL_TRUE) != 0) m_capture.capture_failed();
    } else {
        SDL_SetRelativeMouseMode(SDL_FALSE);
    }
    m_motion.reset();
    update_title();
}

void SdlPlatform::draw_overlays(uint32_t* pixels, std::size_t pitch) {
    // The notice and the pointer lie over the picture only; the planes never see them.
    if (!m_notice.empty()) draw_notice(pixels, pitch, m_frame.glyphs, m_notice);
    if (mouse.visible()) {
        draw_pointer(pixels, pitch, mouse.x(), mouse.y(), mouse.hot_x(), mouse.hot_y(),
                     mouse.cursor_image().data());
    }
}

void SdlPlatform::follow_desktop_pointer(int x, int y) {
    refresh_geometry();
    const ScreenPoint p = picture_point(x, y, m_window_units, m_drawable, m_fit);
    mouse.feed_position(p.x, p.y);
}

void SdlPlatform::bring_desktop_pointer() {
    if (mouse.placements() == m_placements_seen) return;
    m_placements_seen = mouse.placements();
    // Only a pointer that is over the window and in its hands: the program never takes
    // the desktop's pointer from another window.
    if (m_capture.captured() || SDL_GetMouseFocus() != m_window ||
        SDL_GetKeyboardFocus() != m_window)
        return;
    refresh_geometry();
    const ScreenPoint u = desktop_point({mouse.x(), mouse.y()}, m_window_units, m_drawable, m_fit);
    SDL_WarpMouseInWindow(m_window, u.x, u.y);
}

void SdlPlatform::notify(const std::string& text) {
    Platform::notify(text);
    m_notice = text;
    m_notice_until = SDL_GetTicks64() + kNoticeMs;
    m_must_present = true;
    update_title();
}

void SdlPlatform::expire_notice() {
    if (m_notice.empty() || SDL_GetTicks64() < m_notice_until) return;
    m_notice.clear();
    m_must_present = true;
    update_title();
}

void SdlPlatform::set_title_detail(const std::string& folder, bool modified) {
    Platform::set_title_detail(folder, modified);
    if (!folder.empty()) remember_data_folder();
    update_title();
}

void SdlPlatform::remember_data_folder() {
    // The program names its data folder once the data set has loaded; a start from the
    // desktop menu opens that folder again.
    if (m_window == nullptr || m_folder_remembered || !keep_folder()) return;
    m_folder_remembered = true;
    std::error_code ec;
    const std::string here =
        data_folder().empty() ? std::filesystem::current_path(ec).string() : data_folder();
    if (ec || here.empty()) return;
    note_opened_folder(m_settings, here);
    save_settings_now();
}

void SdlPlatform::update_title() {
    if (m_window == nullptr) return;
    // A notice stands for a few seconds where the capture state stands otherwise.
    const std::string state = !m_notice.empty()                      ? m_notice
                              : m_capture.captured()                 ? kStateCaptured
                              : m_capture.mode() == CaptureMode::key ? kStateFreeByKey
                                                                     : kStateFree;
    SDL_SetWindowTitle(m_window, compose_title(kTitle, title_detail(), state).c_str());
}

void SdlPlatform::toggle_fullscreen() {
    if (m_window == nullptr) return;
    const bool to_full = !m_fullscreen;
    if (SDL_SetWindowFullscreen(m_window, to_full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        m_fullscreen = to_full;
    if (!to_full && !m_fullscreen) restore_window_size();
    refresh_geometry();
    m_must_present = true;
}

void SdlPlatform::restore_window_size() {
    // The mode or the shape may have changed in full screen; the size from before would
    // then squeeze the picture below 1x.
    if ((SDL_GetWindowFlags(m_window) & SDL_WINDOW_MAXIMIZED) != 0) return;
    const PixelSize size = restored_window_size(m_normal_size, m_usable, m_frame_size,
                                                m_settings.scale, m_settings.aspect);
    if (size == m_normal_size) return;
    resize_window(size);
    // Not a size the operator chose: the next start picks its own again.
    if (m_normal_size == m_opening_size) m_opening_size = size;
    m_normal_size = size;
}

void SdlPlatform::switch_scale_mode() {
    m_settings.scale = m_settings.scale == ScaleMode::sharp ? ScaleMode::integer : ScaleMode::sharp;
    apply_shape();
    notify(scale_mode_text(m_settings.scale));
}

void SdlPlatform::switch_aspect() {
    m_settings.aspect =
        m_settings.aspect == Aspect::square ? Aspect::four_by_three : Aspect::square;
    apply_shape();
    notify(aspect_text(m_settings.aspect));
}

void SdlPlatform::apply_shape() {
    if (m_window == nullptr) return;
    refresh_geometry();
    const PixelSize min_px = minimum_window(m_settings.scale, m_settings.aspect);
    // SDL makes a window that is now below the minimum as large as the minimum.
    SDL_SetWindowMinimumSize(m_window, to_units(min_px.w, m_drawable.w, m_window_units.w),
                             to_units(min_px.h, m_drawable.h, m_window_units.h));
    refresh_geometry();
    m_must_present = true;
    save_settings_now();
}

bool SdlPlatform::write_screenshot() {
    std::vector<uint32_t> pixels(static_cast<std::size_t>(kScreenWidth) * kScreenHeight,
                                 argb_of_palette_word(0));
    if (m_frame.version != nullptr) {
        FrameConverter conv;
        conv.set_palette(m_frame.palette);
        conv.convert(m_frame.planes, pixels.data(), kScreenWidth);
    }
    std::error_code ec;
    const std::string here =
        data_folder().empty() ? std::filesystem::current_path(ec).string() : data_folder();
    std::string why;
    const std::string folder = screenshot_folder(m_settings, process_env(), here, &why);
    if (folder.empty()) {
        std::fprintf(stderr, "korvlib: screenshot not written: %s\n", why.c_str());
        notify("screenshot not written: " + why);
        return false;
    }
    int number = m_next_shot;
    const std::string name = next_screenshot_name(folder, m_next_shot, &number);
    std::string error;
    if (!write_png_rgb(name, pixels.data(), kScreenWidth, kScreenHeight, kScreenWidth, &error)) {
        std::fprintf(stderr, "korvlib: cannot write %s: %s\n", name.c_str(), error.c_str());
        notify("screenshot not written: " + error);
        return false;
    }
    m_next_shot = number + 1;
    std::fprintf(stderr, "korvlib: screen written to %s\n", name.c_str());
    notify("screen written to " + name);
    return true;
}

}  // namespace korv
