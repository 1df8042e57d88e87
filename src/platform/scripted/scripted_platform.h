// A platform without a window for tests: input comes from a list of events, the
// presented planes, the console text and the printer bytes are kept for inspection.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace korv {

struct ScriptEvent {
    enum class Kind { Key, Motion, Button, Close, Idle, Call, Wheel };
    Kind kind = Kind::Idle;
    uint8_t key = 0;  // Key: key code
    uint8_t ch = 0;   // Key: character code
    int dx = 0;       // Motion: mickeys
    int dy = 0;
    int button = 0;  // Button: 0 left, 1 right
    bool down = false;
    int notches = 0;             // Wheel: positive towards the operator (down)
    std::function<void()> call;  // Call: run by the platform when reached (test probes)
};

// Thrown when the program keeps asking for input after the script has run out.
struct ScriptExhausted : std::runtime_error {
    ScriptExhausted() : std::runtime_error("input script exhausted") {}
};

class ScriptedPlatform : public Platform {
  public:
    ScriptedPlatform();

    // Script building. Characters give their character code and a plausible key code.
    ScriptedPlatform& key(uint8_t key_code, uint8_t ch);
    ScriptedPlatform& chr(char c);                 // a printable character or control code
    ScriptedPlatform& text(const std::string& s);  // each character in turn
    ScriptedPlatform& special(uint8_t key_code);   // a key without a character (0xFF00 + k)
    ScriptedPlatform& enter() { return chr('\r'); }
    ScriptedPlatform& esc() { return chr(27); }
    ScriptedPlatform& up() { return special(keycode::UP); }
    ScriptedPlatform& down() { return special(keycode::DOWN); }
    ScriptedPlatform& left() { return special(keycode::LEFT); }
    ScriptedPlatform& right() { return special(keycode::RIGHT); }
    ScriptedPlatform& undo() { return special(keycode::UNDO); }  // Ctrl+Z
    ScriptedPlatform& redo() { return special(keycode::REDO); }  // Ctrl+Y, Ctrl+Shift+Z
    ScriptedPlatform& move(int dx, int dy);
    ScriptedPlatform& press(int button);
    ScriptedPlatform& release(int button);
    ScriptedPlatform& click(int button) { return press(button).release(button); }
    // A turn of the wheel, a poll of its own as a button event is; positive towards the
    // operator (down), negative away (up).
    ScriptedPlatform& wheel(int notches);
    ScriptedPlatform& close_window();
    ScriptedPlatform& idle(int polls = 1);
    ScriptedPlatform& call(std::function<void()> fn);

    bool open_display() override { return m_display_ok; }
    void close_display() override { m_display_open = false; }
    void wait_input(int timeout_ms) override;
    void delay_ms(int ms) override;
    uint64_t now_ms() override { return m_clock_ms; }
    void console_write(const std::string& text) override {
        console_text += text;
        console_log += text;
    }
    void console_clear() override {
        console_text.clear();
        ++console_clears;
    }
    void error_write(const std::string& text) override { error_log += text; }
    PrinterPort& printer() override { return *m_printer; }
    void set_title_detail(const std::string& folder, bool modified) override {
        Platform::set_title_detail(folder, modified);
        title_details.push_back(title_detail());
    }
    void notify(const std::string& text) override {
        Platform::notify(text);
        notices.push_back(text);
    }

    void set_display_ok(bool ok) { m_display_ok = ok; }
    void set_printer(PrinterPort* port) { m_printer = port ? port : &memory_printer; }
    // How many empty polls are allowed after the script ran out before ScriptExhausted.
    void set_idle_limit(int polls) { m_idle_limit = polls; }
    bool script_done() const { return m_events.empty(); }
    std::size_t events_left() const { return m_events.size(); }

    // Copy of the planes at the last presentation (taken when the frame changed).
    std::array<std::vector<uint8_t>, 4> presented;
    uint64_t presentations = 0;
    std::string console_text;  // since the last clear
    std::string console_log;   // everything ever written
    int console_clears = 0;
    MemoryPrinterPort memory_printer;
    std::vector<TitleDetail> title_details;  // every detail the program gave, in order
    std::vector<std::string> notices;        // every notice, in order
    std::string error_log;                   // everything written to standard error

  private:
    void present_if_changed();
    // Feeds events until one button event, a Close, or an Idle has been handled.
    bool feed_some();

    std::deque<ScriptEvent> m_events;
    PrinterPort* m_printer;
    bool m_display_ok = true;
    bool m_display_open = false;
    uint64_t m_clock_ms = 0;
    uint64_t m_last_frame_version = ~0ULL;
    uint64_t m_last_mouse_version = ~0ULL;
    int m_idle_limit = 1000;
    int m_idle_after_end = 0;
};

}  // namespace korv
