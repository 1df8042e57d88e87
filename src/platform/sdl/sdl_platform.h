// The real window: SDL2. A 640 x 400 picture of the planes, scaled as the settings say
// (sharp or whole multiples, square pixels or 4:3), the pointer drawn over it, keys folded
// into (key code, character code) pairs, the pointer under the desktop's (captured in
// relative mode by Ctrl+F10, or a click when the settings say so),
// screenshots to PNG in the pictures folder. The window's settings are kept in the
// desktop's config folder (platform/settings.h).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/capture_rule.h"
#include "platform/exit_news.h"
#include "platform/frame_convert.h"
#include "platform/platform.h"
#include "platform/sdl/motion_scale.h"
#include "platform/sdl/rect_present.h"
#include "platform/settings.h"
#include "platform/window_fit.h"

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
    // The first folder the program names is the data folder whose data set loaded: it is
    // kept in the settings as the folder opened last.
    void set_title_detail(const std::string& folder, bool modified) override;

    bool mouse_captured() const { return m_capture.captured(); }
    bool full_screen() const { return m_fullscreen; }
    const Settings& settings() const { return m_settings; }
    // Writes the screen (the planes, without the pointer) to the next free
    // korvlib-NNNN.png in the screenshot folder (never the data folder) and says in the
    // title where it went or why not. Ctrl+F5 does this.
    bool write_screenshot();

  private:
    // Handles one event; true when it was a button event passed to the driver, after
    // which the caller leaves the rest of the queue for the next poll.
    bool handle_event(const SDL_Event& ev);
    void handle_key(const SDL_KeyboardEvent& key);
    void handle_text(const char* utf8);
    void present_if_changed();
    // How long a wait for input may sleep: the caller's timeout (none for kUntilInput,
    // then at most kLongestWaitMs), cut short by the title's notice, the look for the
    // window manager's frame and the program's deadline.
    int wait_limit_ms(int timeout_ms);
    // Draws the picture into the fit's rectangle on a black field: in sharp mode at a size
    // that is no whole multiple the picture scaled in one pass (SharpScaler) and copied as
    // it is, else the 640 x 400 texture enlarged by whole multiples. Whatever lies over the
    // picture is drawn after it, at the end of this function.
    void draw_picture();
    // Sharp mode at a size that is no whole multiple: the program scales the picture itself
    // (SharpScaler), on every renderer, and the renderer only copies it.
    bool sharp_in_one_pass() const;
    // Sharp in one pass on the software renderer, whose picture is the window's surface:
    // the picture is scaled straight into that surface, and only the rectangle that changed
    // since the last time is scaled and sent to the window. False (nothing shown) when
    // the surface is not one of 32-bit pixels the picture can go into as it is.
    bool present_to_surface();
    // m_frame_pixels with the pointer over it, into m_composed: in the textures' format
    // when texture_order, else as ARGB (the window's surface).
    void compose_picture(bool texture_order);
    // Puts the picture (m_frame_pixels and the pointer) into the texture it is drawn from.
    void upload_picture();
    // Sharp in one pass on a renderer: the rectangle of the picture that changed since the
    // last upload scaled into m_scaled_pixels and sent to m_scaled. False when the renderer
    // has no texture of that size.
    bool upload_scaled_picture();
    // The 640 x 400 picture with the pointer into m_texture: the rectangle that changed
    // since the last time.
    void upload_screen_texture();
    // Sharp in one pass on an OpenGL renderer that can present a rectangle: while the
    // window shows the last picture at the same place, only the rectangle that changed is
    // drawn and presented. False when a whole picture must be drawn and presented.
    bool present_changed_rectangle();
    void report_timing(bool drawn);
    void report_first_input();
    void apply_capture(CaptureRule::Answer answer);
    // The mouse is free: the pointer goes to the pixel under the desktop point (x, y).
    void follow_desktop_pointer(int x, int y);
    // The notice and the pointer over the 640 x 400 picture (ARGB, pitch in pixels).
    void draw_overlays(uint32_t* pixels, std::size_t pitch);
    // The program put its pointer somewhere (on a button, a list row): while the mouse is
    // free and over the window, the desktop's pointer is brought there, so that the two
    // stay one and relative moves start where the operator sees the pointer.
    void bring_desktop_pointer();
    // Shows a short message for a few seconds in the title and over the picture (a
    // screenshot, a mode switch, an undo).
    void notify(const std::string& text) override;
    void expire_notice();
    void update_title();
    void toggle_fullscreen();
    void switch_scale_mode();
    void switch_aspect();
    // After the mode or the aspect changed: the new minimum size and picture.
    void apply_shape();
    // Sizes the window at open: the last size kept in the settings when it still fits,
    // else the opening size for the usable desktop area (sharp: the largest size of the
    // picture's shape; whole multiples: the largest multiple).
    void size_window_at_open();
    // Shows the window sized by size_window_at_open, with its minimum size, and starts
    // the look for the window manager's frame.
    void show_window_at_open();
    // The last size kept when it fits with the frame, else the opening size of the mode
    // and shape (window_fit.h).
    PixelSize choose_window_size(PixelSize frame) const;
    void resize_window(PixelSize px);
    // Leaving full screen: a window that would show the picture below 1x (the shape was
    // switched meanwhile) gets the opening size.
    void restore_window_size();
    // Once the window manager has told its frame: a window that does not fit beside it is
    // made smaller, to the size that does.
    void check_frame();
    // Reads the window's size in desktop units and in real pixels, and the picture's place.
    void refresh_geometry();
    void note_window_size();
    void save_settings_now();
    // Keeps the data folder in the settings as the one opened last.
    void remember_data_folder();

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    uint32_t m_texture_format = 0;  // of m_texture and m_scaled: ARGB8888 or ABGR8888
    bool m_software_renderer = false;
    SDL_Texture* m_scaled = nullptr;  // sharp mode in one pass: the picture at its final size
    PixelSize m_scaled_size;
    bool m_scaled_ready = false;            // m_scaled holds the picture last uploaded
    bool m_scaled_holds = false;            // m_scaled holds m_scaled_source scaled
    std::vector<uint32_t> m_scaled_source;  // the picture m_scaled was last scaled from
    std::vector<uint32_t> m_scaled_pixels;  // what m_scaled holds
    SharpScaler::Area m_scaled_changed;     // of m_scaled at its last upload
    RectPresent m_rect_present;
    // What the window shows, placed by m_window_fit in a drawable of m_window_drawable
    // (presented whole, then by rectangles): m_scaled or m_texture as uploaded last.
    enum class Shown { nothing, scaled, screen };
    Shown m_window_shows = Shown::nothing;
    PictureFit m_window_fit;
    PixelSize m_window_drawable;
    SharpScaler m_sharp;
    bool m_texture_holds = false;            // m_texture holds m_texture_source
    std::vector<uint32_t> m_texture_source;  // the picture m_texture was last sent
    SharpScaler::Area m_texture_changed;     // of m_texture at its last upload
    std::vector<uint32_t> m_composed;        // the picture with the pointer, for the scaler
    // What the window's surface holds when present_to_surface drew it last.
    bool m_surface_holds = false;
    std::vector<uint32_t> m_surface_picture;
    const void* m_surface_seen = nullptr;
    PixelSize m_surface_size;
    PictureFit m_surface_fit;
    bool m_sdl_started = false;

    Settings m_settings;
    Settings m_saved_settings;  // what the file holds, to write it only on a change
    std::string m_settings_path;
    PixelSize m_window_units;  // the window's size as the desktop counts it
    PixelSize m_drawable;      // its size in real pixels (larger on a HiDPI desktop)
    PictureFit m_fit;
    PixelSize m_usable;                // the usable desktop area, in real pixels
    PixelSize m_opening_size;          // the size chosen at open, in real pixels
    uint64_t m_frame_check_until = 0;  // 0: the frame is known or no longer waited for
    PixelSize m_normal_size;           // the last size neither full screen nor maximised
    PixelSize m_frame_size;            // the window manager's frame, once it is known
    bool m_folder_remembered = false;  // the data folder is in the settings

    FrameConverter m_converter;
    std::vector<uint32_t> m_frame_pixels;  // the planes as ARGB, without the pointer
    uint64_t m_converted_version = ~0ULL;
    uint64_t m_shown_frame_version = ~0ULL;
    uint64_t m_shown_mouse_version = ~0ULL;
    bool m_must_present = true;  // exposed, resized, switched to full screen
    // Until the window's first expose (or this time, should none come) nothing is
    // presented: an X server drops what is drawn into a window not yet exposed. 0: shown.
    uint64_t m_first_expose_until = 0;

    CaptureRule m_capture;
    bool m_fullscreen = false;
    MotionScaler m_motion;
    uint64_t m_placements_seen = 0;  // the driver's placements the desktop pointer followed
    int m_next_shot = 1;
    std::string m_notice;  // shown in the title until m_notice_until
    uint64_t m_notice_until = 0;

    // KORVANEX_TIMING set: report on stderr when the first frame is shown and how long
    // each key took until the frame that answered it was presented.
    bool m_timing = false;
    bool m_first_frame_reported = false;
    bool m_first_input_reported = false;
    uint64_t m_presents = 0;  // pictures presented since the window opened
    uint64_t m_start_ticks = 0;
    uint64_t m_pending_key_ticks = 0;  // 0: no key waiting for its frame

    std::unique_ptr<PrinterPort> m_printer;
    // A terminal shows the console; otherwise its news at the end also goes to the
    // desktop's notifications when the platform ends.
    bool m_console_seen = true;
    ExitNews m_exit_news;
};

}  // namespace korv
