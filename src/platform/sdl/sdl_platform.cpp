#include "platform/sdl/sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/keyboard_buffer.h"
#include "platform/sdl/display_watch.h"
#include "platform/sdl/png_writer.h"

namespace korv {

namespace {

constexpr const char* kTitle = "KORVANEX LIBRARY EDITOR";
constexpr const char* kTitleCaptured =
    "KORVANEX LIBRARY EDITOR - mouse captured, Ctrl+F10 releases";
constexpr const char* kTitleFree = "KORVANEX LIBRARY EDITOR - click to capture the mouse";

// Key codes of the old keyboard for the keys with a character. Nobody reads the key code
// of such a key (the character decides), but the pair should look like the old one.
constexpr uint8_t kKeyEsc = 0x00;
constexpr uint8_t kKeyBs = 0x0E;
constexpr uint8_t kKeyTab = 0x0F;
constexpr uint8_t kKeyReturn = 0x1C;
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
    m_start_ticks = SDL_GetTicks64();
}

SdlPlatform::~SdlPlatform() {
    close_display();
}

bool SdlPlatform::open_display() {
    if (m_window != nullptr) return true;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // The picture is placed and scaled here, not by a logical size, so motion deltas
    // arrive in desktop pixels and are scaled by MotionScaler alone.
    SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_SCALING, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "korvlib: no display: %s\n", SDL_GetError());
        return false;
    }
    m_sdl_started = true;
    // Without a desktop SDL falls back to drivers that draw nowhere; the program would
    // then run unseen. Those count only when asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
    if (driver != nullptr &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        (wanted == nullptr || SDL_strcasecmp(wanted, driver) != 0)) {
        std::fprintf(stderr, "korvlib: no display (set DISPLAY or WAYLAND_DISPLAY)\n");
        close_display();
        return false;
    }

    // Twice the size where the desktop has room for it and a title bar.
    int scale = 1;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w >= 2 * kScreenWidth &&
        usable.h >= 2 * kScreenHeight + 48)
        scale = 2;

    m_window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                kScreenWidth * scale, kScreenHeight * scale, SDL_WINDOW_RESIZABLE);
    if (m_window == nullptr) {
        std::fprintf(stderr, "korvlib: cannot open the window: %s\n", SDL_GetError());
        close_display();
        return false;
    }
    SDL_SetWindowMinimumSize(m_window, kScreenWidth, kScreenHeight);
    watch_display_connection(m_window, *this);
    m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED);
    if (m_renderer == nullptr) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    if (m_renderer != nullptr) {
        m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight);
    }
    if (m_renderer == nullptr || m_texture == nullptr) {
        std::fprintf(stderr, "korvlib: cannot draw in the window: %s\n", SDL_GetError());
        close_display();
        return false;
    }
    m_frame_pixels.assign(static_cast<std::size_t>(kScreenWidth) * kScreenHeight,
                          argb_of_palette_word(0));
    m_converted_version = m_shown_frame_version = m_shown_mouse_version = ~0ULL;
    m_must_present = true;
    SDL_StartTextInput();
    update_title();
    present_if_changed();
    return true;
}

void SdlPlatform::close_display() {
    // A lost display is left as it is: closing SDL's connections to it would make Xlib end
    // the program (display_watch.h).
    if (display_lost()) {
        m_captured = false;
        m_texture = nullptr;
        m_renderer = nullptr;
        m_window = nullptr;
        m_sdl_started = false;
        return;
    }
    if (m_captured) SDL_SetRelativeMouseMode(SDL_FALSE);
    m_captured = false;
    if (m_texture != nullptr) SDL_DestroyTexture(m_texture);
    if (m_renderer != nullptr) SDL_DestroyRenderer(m_renderer);
    if (m_window != nullptr) SDL_DestroyWindow(m_window);
    m_texture = nullptr;
    m_renderer = nullptr;
    m_window = nullptr;
    if (m_sdl_started) SDL_Quit();
    m_sdl_started = false;
}

int SdlPlatform::current_scale() const {
    int w = kScreenWidth;
    int h = kScreenHeight;
    if (m_renderer == nullptr || SDL_GetRendererOutputSize(m_renderer, &w, &h) != 0) return 1;
    return std::max(1, std::min(w / kScreenWidth, h / kScreenHeight));
}

void SdlPlatform::present_if_changed() {
    if (m_renderer == nullptr || m_texture == nullptr) return;
    const bool have_frame = m_frame.version != nullptr;
    const uint64_t fv = have_frame ? *m_frame.version : 0;
    const uint64_t mv = mouse.version();
    if (!m_must_present && fv == m_shown_frame_version && mv == m_shown_mouse_version) return;

    if (have_frame && (fv != m_converted_version || m_must_present)) {
        m_converter.set_palette(m_frame.palette);
        m_converter.convert(m_frame.planes, m_frame_pixels.data(), kScreenWidth);
        m_converted_version = fv;
    }

    void* locked = nullptr;
    int pitch_bytes = 0;
    if (SDL_LockTexture(m_texture, nullptr, &locked, &pitch_bytes) == 0) {
        auto* dst = static_cast<uint8_t*>(locked);
        for (int y = 0; y < kScreenHeight; ++y) {
            std::memcpy(dst + static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch_bytes),
                        m_frame_pixels.data() + static_cast<std::size_t>(y) * kScreenWidth,
                        kScreenWidth * sizeof(uint32_t));
        }
        // The pointer lies over the picture only; the planes never see it.
        if (mouse.visible()) {
            draw_pointer(static_cast<uint32_t*>(locked),
                         static_cast<std::size_t>(pitch_bytes) / sizeof(uint32_t), mouse.x(),
                         mouse.y(), mouse.hot_x(), mouse.hot_y(), mouse.cursor_image().data());
        }
        SDL_UnlockTexture(m_texture);
    }

    int w = kScreenWidth;
    int h = kScreenHeight;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    const int scale = std::max(1, std::min(w / kScreenWidth, h / kScreenHeight));
    SDL_Rect dest{(w - kScreenWidth * scale) / 2, (h - kScreenHeight * scale) / 2,
                  kScreenWidth * scale, kScreenHeight * scale};
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    SDL_RenderCopy(m_renderer, m_texture, nullptr, &dest);
    SDL_RenderPresent(m_renderer);
    if (m_timing) report_timing(have_frame && fv != 0);

    m_shown_frame_version = fv;
    m_shown_mouse_version = mv;
    m_must_present = false;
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
                     static_cast<unsigned long long>(now >= m_pending_key_ticks
                                                         ? now - m_pending_key_ticks
                                                         : 0));
        m_pending_key_ticks = 0;
    }
}

void SdlPlatform::wait_input(int timeout_ms) {
    present_if_changed();
    if (m_window == nullptr) return;
    SDL_Event ev;
    // Keys already waiting: take what has arrived, but do not sleep.
    const int wait_ms = keyboard.empty() ? std::max(0, timeout_ms) : 0;
    const int got = wait_ms > 0 ? SDL_WaitEventTimeout(&ev, wait_ms) : SDL_PollEvent(&ev);
    if (!got) return;
    if (handle_event(ev)) return;
    while (SDL_PollEvent(&ev)) {
        if (handle_event(ev)) return;  // a button event ends this poll
    }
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
                    set_capture(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    set_capture(false);
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    m_must_present = true;
                    break;
                default:
                    break;
            }
            return false;
        case SDL_KEYDOWN:
            if (m_timing && m_pending_key_ticks == 0) m_pending_key_ticks = ev.key.timestamp;
            handle_key(ev.key);
            return false;
        case SDL_TEXTINPUT:
            handle_text(ev.text.text);
            return false;
        case SDL_MOUSEMOTION: {
            // xrel/yrel come both in relative mode and from ordinary motion over the
            // window, so the pointer also moves when the mouse is not captured (and under
            // a virtual display where relative mode delivers nothing).
            const MotionScaler::Mickeys m =
                m_motion.feed(ev.motion.xrel, ev.motion.yrel, current_scale());
            if (m.dx != 0 || m.dy != 0) mouse.feed_motion(m.dx, m.dy);
            return false;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const bool down = ev.type == SDL_MOUSEBUTTONDOWN;
            if (ev.button.button == SDL_BUTTON_MIDDLE) {
                if (down && m_captured) set_capture(false);
                return false;
            }
            int button = ev.button.button == SDL_BUTTON_LEFT    ? 0
                         : ev.button.button == SDL_BUTTON_RIGHT ? 1
                                                                : -1;
            if (button < 0) return false;
            if (down && !m_captured) {
                // The click that takes the mouse back is not the program's.
                set_capture(true);
                m_swallow_release[button] = true;
                return false;
            }
            if (!down && m_swallow_release[button]) {
                m_swallow_release[button] = false;
                return false;
            }
            mouse.feed_button(button, down);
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
        set_capture(false);
        return;
    }

    switch (sym) {
        case SDLK_UP:
            keyboard.push(keycode::UP, 0);
            return;
        case SDLK_LEFT:
            keyboard.push(keycode::LEFT, 0);
            return;
        case SDLK_RIGHT:
            keyboard.push(keycode::RIGHT, 0);
            return;
        case SDLK_DOWN:
            keyboard.push(keycode::DOWN, 0);
            return;
        case SDLK_PAGEDOWN:
            keyboard.push(keycode::ROLL_UP, 0);
            return;
        case SDLK_PAGEUP:
            keyboard.push(keycode::ROLL_DOWN, 0);
            return;
        case SDLK_INSERT:
            keyboard.push(keycode::INS, 0);
            return;
        case SDLK_DELETE:
            keyboard.push(keycode::DEL, 0);
            return;
        case SDLK_F12:
            keyboard.push(keycode::ESC_NOCHAR, 0);
            return;
        case SDLK_ESCAPE:
            keyboard.push(kKeyEsc, 27);
            return;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            keyboard.push(kKeyReturn, 13);
            return;
        case SDLK_BACKSPACE:
            keyboard.push(kKeyBs, 8);
            return;
        case SDLK_TAB:
            keyboard.push(kKeyTab, 9);
            return;
        default:
            break;
    }

    // The keypad's second meanings when Num Lock is off (with it on, the digits come as
    // text input).
    if (!numlock) {
        switch (sym) {
            case SDLK_KP_8:
                keyboard.push(keycode::UP, 0);
                return;
            case SDLK_KP_4:
                keyboard.push(keycode::LEFT, 0);
                return;
            case SDLK_KP_6:
                keyboard.push(keycode::RIGHT, 0);
                return;
            case SDLK_KP_2:
                keyboard.push(keycode::DOWN, 0);
                return;
            case SDLK_KP_3:
                keyboard.push(keycode::ROLL_UP, 0);
                return;
            case SDLK_KP_9:
                keyboard.push(keycode::ROLL_DOWN, 0);
                return;
            case SDLK_KP_0:
                keyboard.push(keycode::INS, 0);
                return;
            case SDLK_KP_PERIOD:
                keyboard.push(keycode::DEL, 0);
                return;
            default:
                break;
        }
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

void SdlPlatform::set_capture(bool on) {
    if (m_window == nullptr) return;
    if (on && SDL_SetRelativeMouseMode(SDL_TRUE) != 0) on = false;
    if (!on) SDL_SetRelativeMouseMode(SDL_FALSE);
    if (on != m_captured) m_motion.reset();
    m_captured = on;
    update_title();
}

void SdlPlatform::update_title() {
    if (m_window == nullptr) return;
    SDL_SetWindowTitle(m_window, m_captured ? kTitleCaptured : kTitleFree);
}

void SdlPlatform::toggle_fullscreen() {
    if (m_window == nullptr) return;
    const bool to_full = !m_fullscreen;
    if (SDL_SetWindowFullscreen(m_window, to_full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        m_fullscreen = to_full;
    m_must_present = true;
}

bool SdlPlatform::write_screenshot() {
    std::vector<uint32_t> pixels(static_cast<std::size_t>(kScreenWidth) * kScreenHeight,
                                 argb_of_palette_word(0));
    if (m_frame.version != nullptr) {
        FrameConverter conv;
        conv.set_palette(m_frame.palette);
        conv.convert(m_frame.planes, pixels.data(), kScreenWidth);
    }
    int number = m_next_shot;
    const std::string name = next_screenshot_name("", m_next_shot, &number);
    std::string error;
    if (!write_png_rgb(name, pixels.data(), kScreenWidth, kScreenHeight, kScreenWidth, &error)) {
        std::fprintf(stderr, "korvlib: cannot write %s: %s\n", name.c_str(), error.c_str());
        return false;
    }
    m_next_shot = number + 1;
    std::fprintf(stderr, "korvlib: screen written to %s\n", name.c_str());
    return true;
}

}  // namespace korv
