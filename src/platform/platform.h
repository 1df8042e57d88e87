// The one interface between the portable program and the machine it runs on. The
// emulated hardware (pointer driver, keyboard buffer) lives here as plain classes that
// the backends feed; the backends only translate their own events into them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/hangup.h"
#include "platform/keyboard_buffer.h"
#include "platform/mouse_driver.h"
#include "platform/printer_port.h"

namespace korv {

// What the backend needs to show the screen: the four planes (80 bytes a row), the
// palette words (bits 0-3 blue, 4-7 red, 8-11 green) and a counter that changes with
// every write to either.
struct FrameSource {
    const uint8_t* planes[4] = {nullptr, nullptr, nullptr, nullptr};
    const uint16_t* palette = nullptr;
    const uint64_t* version = nullptr;
    // The font's 256 glyphs of 16 bytes, for what a backend draws over the picture (a
    // notice); nullptr: nothing is drawn over it but the pointer.
    const uint8_t* glyphs = nullptr;
};

// What the program adds to the window's title: the name of the folder its data files come
// from, and whether it holds changes not yet saved.
struct TitleDetail {
    std::string folder;
    bool modified = false;
    std::string warning = {};  // what the operator must know while it lasts (a failed save)
    bool operator==(const TitleDetail&) const = default;
};

// The window's title: NAME, then the folder and "modified" while there are unsaved
// changes, then a warning when there is one, then the backend's own STATE (the mouse capture, a
// notice), each after " - ": "KORVANEX LIBRARY EDITOR - parts - modified - click to capture the
// mouse". Empty parts are left out.
std::string compose_title(const std::string& name, const TitleDetail& detail,
                          const std::string& state);

class Platform {
  public:
    virtual ~Platform() = default;

    // Display detection and graphics start. False when no display can be opened.
    virtual bool open_display() = 0;
    virtual void close_display() = 0;
    void attach_frame(const FrameSource& frame) { m_frame = frame; }

    // Presents the frame if the screen or the pointer changed, then waits up to
    // timeout_ms for input and feeds it to the mouse driver and the keyboard buffer.
    // Returns at once when input is already waiting. A button event ends the wait on
    // its own, so a later motion never overwrites a press before the program sees it.
    // With kUntilInput the wait has no limit of the caller's: it ends with input, at the
    // deadline set with wake_at, or when the backend's own timers (a title notice that
    // goes away) need it.
    virtual void wait_input(int timeout_ms) = 0;
    static constexpr int kUntilInput = -1;
    // The program's next timed change (a notice of its own that is to go, say): a wait
    // for input returns by then. The earliest of several deadlines counts; one that has
    // passed is forgotten by the next wait.
    void wake_at(uint64_t at_ms) {
        if (m_wake_at == 0 || at_ms < m_wake_at) m_wake_at = at_ms == 0 ? 1 : at_ms;
    }
    // Waits ms milliseconds while still taking input (keys typed meanwhile are kept).
    virtual void delay_ms(int ms) = 0;
    // Milliseconds since an arbitrary start.
    virtual uint64_t now_ms() = 0;

    // Text console (start-up messages). Text is UTF-8.
    virtual void console_write(const std::string& text) = 0;
    virtual void console_clear() = 0;
    // What went wrong, for whoever started the program: standard error. Text is UTF-8.
    virtual void error_write(const std::string& text);

    virtual PrinterPort& printer() = 0;

    // Set when the operator closed the window: every screen then behaves as if ESC had
    // been pressed, until the exit questions are asked.
    bool quit_requested() const { return m_quit_requested; }
    void set_quit_requested(bool q) { m_quit_requested = q; }

    // The program tells what the title should show besides the backend's own state; a
    // backend with a title shows it again (compose_title). Kept here for whoever asks.
    virtual void set_title_detail(const std::string& folder, bool modified) {
        m_title_detail.folder = folder;
        m_title_detail.modified = modified;
    }
    const TitleDetail& title_detail() const { return m_title_detail; }
    // Whether the data folder, once its data set loaded, is kept in the settings as the
    // one opened last and among the recent ones. Not a folder of the backup area: a
    // discarded set looked at once is not where the desktop's next start goes.
    void set_keep_folder(bool keep) { m_keep_folder = keep; }
    bool keep_folder() const { return m_keep_folder; }
    // The data folder the program works on, absolute (what is remembered of it, where the
    // screenshots go by default); empty: the current directory.
    void set_data_folder(const std::string& folder) { m_data_folder = folder; }
    const std::string& data_folder() const { return m_data_folder; }
    // A warning that stays in the title until it is replaced ("read-only: changes will go
    // to PATH"); empty: none. The title is shown again as set_title_detail does.
    void set_title_warning(const std::string& text) {
        m_title_detail.warning = text;
        set_title_detail(m_title_detail.folder, m_title_detail.modified);
    }
    // A short notice that a backend with a window shows for a few seconds, in the title and
    // over the picture ("undone: DELETE 74LS00"). Kept here for whoever asks.
    virtual void notify(const std::string& text) { m_last_notice = text; }
    const std::string& last_notice() const { return m_last_notice; }
    // Set when the session ended without the operator: the connection to the display was
    // lost (the backend calls set_display_lost) or the terminal hung up (SIGHUP while a
    // HangupWatch lives). Every screen, the exit questions included, then behaves as if
    // ESC had been pressed, and the main menu writes recovery files instead of asking.
    bool session_lost() const { return m_display_lost || hangup_noted(); }
    bool display_lost() const { return m_display_lost; }
    void set_display_lost() { m_display_lost = true; }

    MouseDriver mouse;
    KeyboardBuffer keyboard;

  protected:
    FrameSource m_frame;
    bool m_quit_requested = false;
    TitleDetail m_title_detail;
    std::string m_last_notice;
    // Milliseconds to the program's deadline from now, or -1 when there is none; a
    // deadline that has come is forgotten and gives 0.
    int64_t ms_to_wake(uint64_t now) {
        if (m_wake_at == 0) return -1;
        if (now >= m_wake_at) {
            m_wake_at = 0;
            return 0;
        }
        return static_cast<int64_t>(m_wake_at - now);
    }
    uint64_t m_wake_at = 0;  // 0: no deadline
    bool m_display_lost = false;
    bool m_keep_folder = true;
    std::string m_data_folder;
};

}  // namespace korv
