// The real window: SDL2. A 640 x 400 picture of the planes, integer scaled with square
// pixels, the pointer drawn over it, keys folded into (key code, character code) pairs,
// the mouse captured in relative mode, screenshots to PNG.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/frame_convert.h"
#include "platform/platform.h"
#include "platform/sdl/motion_scale.h"

union SDL_Event;
struct SDL_KeyboardEvent;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace korv {

class SdlPlatform : public Platform {
  public:
    SdlPlatform();
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    bool open_display() override;
    void close_display() override;
    void wait_input(int timeout_ms) override;
    void delay_ms(int ms) override;
    uint64_t now_ms() override;
    void console_write(const std::string& text) override;
    void console_clear() override;
    PrinterPort& printer() override;

    bool mouse_captured() const { return m_captured; }
    bool full_screen() const { return m_fullscreen; }
    // Writes the screen (the planes, without the pointer) to the next free
    // korvlib-NNNN.png in the current directory. Ctrl+F5 does this.
    bool write_screenshot();

  private:
    // Handles one event; true when it was a button event passed to the driver, after
    // which the caller leaves the rest of the queue for the next poll.
    bool handle_event(const SDL_Event& ev);
    void handle_key(const SDL_KeyboardEvent& key);
    void handle_text(const char* utf8);
    void present_if_changed();
    void report_timing(bool drawn);
    void set_capture(bool on);
    void update_title();
    void toggle_fullscreen();
    // Integer scale at which the picture is shown, and where.
    int current_scale() const;

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    bool m_sdl_started = false;

    FrameConverter m_converter;
    std::vector<uint32_t> m_frame_pixels;  // the planes as ARGB, without the pointer
    uint64_t m_converted_version = ~0ULL;
    uint64_t m_shown_frame_version = ~0ULL;
    uint64_t m_shown_mouse_version = ~0ULL;
    bool m_must_present = true;  // exposed, resized, switched to full screen

    bool m_captured = false;
    bool m_swallow_release[2] = {false, false};  // the click that captured the mouse
    bool m_fullscreen = false;
    MotionScaler m_motion;
    int m_next_shot = 1;

    // KORVANEX_TIMING set: report on stderr when the first frame is shown and how long
    // each key took until the frame that answered it was presented.
    bool m_timing = false;
    bool m_first_frame_reported = false;
    uint64_t m_start_ticks = 0;
    uint64_t m_pending_key_ticks = 0;  // 0: no key waiting for its frame

    std::unique_ptr<PrinterPort> m_printer;
};

}  // namespace korv
