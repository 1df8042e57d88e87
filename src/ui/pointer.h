// The pointer layer over the driver: visibility with its one-slot memo, limits,
// position, cursor shape, the pointer save stack, and the event record that the
// handler fills on every driver call.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/mouse_driver.h"

namespace korv {

// Condition bits of the event record.
constexpr uint8_t MOUSESIGMOVE = 1;
constexpr uint8_t MOUSESIGLBUTTONPUSH = 2;
constexpr uint8_t MOUSESIGLBUTTONRELEASE = 4;
constexpr uint8_t MOUSESIGRBUTTONPUSH = 8;
constexpr uint8_t MOUSESIGRBUTTONRELEASE = 16;
// The wheel turned; event_wheel holds by how many notches.
constexpr uint8_t MOUSESIGWHEEL = MouseDriver::WHEEL_CONDITION;
constexpr int MOUSELEFTBUTTON = 0;
constexpr int MOUSERIGHTBUTTON = 1;

// A node of the pointer save stack: one saved set-up.
struct MOUSEREC {
    bool shown = false;                                 // _TYP
    uint16_t left = 0, top = 0, right = 0, bottom = 0;  // _TX, _TY, _EX, _EY: the limits
    uint16_t x = 0, y = 0;                              // _XW, _YW: the position
    uint8_t colour = 0;                                 // _COLOR
    std::unique_ptr<MOUSEREC> next;                     // _NEXT
};

// MOUSEN: the pointer layer and its event handler.
class Pointer {
  public:
    explicit Pointer(MouseDriver& driver);

    // Event record (written by on_driver_event only).
    uint8_t event_bits = 0;         // MSSIGTYPE
    bool event_left_down = false;   // MSSIGLBUTTON
    bool event_right_down = false;  // MSSIGRBUTTON
    uint16_t event_x = 0;           // MSSIGCURPOSX
    uint16_t event_y = 0;           // MSSIGCURPOSY
    // Notches of a wheel event (high byte of the driver's AX), positive towards the
    // operator; 0 for every other event.
    int8_t event_wheel = 0;  // MSSIGWHEEL

    bool cursor_shown = false;  // CURSORSHOW
    bool shown_before = false;  // CURSORMEMO
    // The limits last set (MOUSEWINDOWTX, MOUSEWINDOWTY, MOUSEWINDOWEX, MOUSEWINDOWEY).
    uint16_t limit_left = 0, limit_top = 0, limit_right = 0, limit_bottom = 0;
    // The buttons and the position as read_state found them (MOUSEBUTTONLEFT,
    // MOUSEBUTTONRIGHT, MOUSECURSORX, MOUSECURSORY).
    uint8_t left_button = 0, right_button = 0;
    uint16_t cursor_x = 0, cursor_y = 0;

    // The save stack: a bottom node that is never removed, and a bound on its depth so
    // a runaway push cannot exhaust memory (a push past it is refused, and so is the
    // matching pop, so pairs stay matched).
    static constexpr int kStackCapacity = 64;
    // The saved set-ups on the stack (its bottom node not counted).
    int stack_depth() const { return m_depth; }

    // Resets the driver and notes the pointer hidden; false when there is no driver.
    bool open();  // OPENMOUSE
    // Hides the pointer and resets the driver at the end of the program.
    void close();  // CLOSEMOUSE
    // Shows the pointer unless it is shown already.
    void show();  // MOUSEON
    // Hides the pointer unless it is hidden already.
    void hide();  // MOUSEOFF
    // Shows the pointer whatever the driver's count says.
    void force_show();  // MOUSESHOWCURSOR
    // Hides the pointer whatever the driver's count says.
    void force_hide();  // MOUSEHIDECURSOR
    // Reads the buttons and the position into the cursor members.
    void read_state();  // MOUSEGETCURPOS
    // Puts the pointer at (x, y), kept inside the limits.
    void move_to(int x, int y);  // MOUSESETCURPOS
    // Sets the pointer image and its hot spot.
    void set_shape(int x, int y, const uint8_t* cursortype);  // MOUSESETCURSORTYPE
    // Sets how the driver draws the pointer image.
    void set_display_mode(int n);  // MOUSESETCURSORMODE
    // Keeps the pointer between two rows of pixels.
    void limit_y(int miny, int maxy);  // MOUSESETAREAY
    // Keeps the pointer between two columns of pixels.
    void limit_x(int minx, int maxx);  // MOUSESETAREAX
    // Sets the mickeys per 8 pixels in both directions.
    void set_speed(int n);  // MOUSESETMIKKYDOT
    // Hides the pointer for drawing, noting whether it was shown.
    void push_hidden();  // PUSHERASE
    // Shows the pointer again when push_hidden found it shown.
    void pop_hidden();  // POPERASE
    // Shows the pointer, noting whether it was hidden.
    void push_shown();  // PUSHMOUSEON
    // Hides the pointer again when push_shown found it hidden.
    void pop_shown();  // POPMOUSEON
    // Saves visibility, limits and position on the save stack.
    void push_setup();  // PUSHMOUSE
    // Restores the set-up the matching push_setup saved.
    void pop_setup();  // POPMOUSE

    // The handler: records the driver's event in the event record.
    void on_driver_event(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx);  // MOUSEINTEXPRFUNC
    // Installs on_driver_event for the five conditions and the wheel.
    void install_handler();  // INIT_MOUSE
    // Clears the condition bits (the event source is masked by construction: the
    // handler runs only inside the platform's input feed).
    void clear_event() { event_bits = 0; }

  private:
    MouseDriver& m_driver;
    std::unique_ptr<MOUSEREC> m_stack;  // MOUSESTACK / PILOT: the top node
    int m_depth = 0;
    int m_refused = 0;  // pushes refused at capacity, still to be matched by pops
};

// Keeps the pointer hidden while drawing, for the rest of a scope (push_hidden, then
// pop_hidden at its end).
class ErasedPointer {
  public:
    explicit ErasedPointer(Pointer& pointer) : m_pointer(pointer) { m_pointer.push_hidden(); }
    ~ErasedPointer() { m_pointer.pop_hidden(); }
    ErasedPointer(const ErasedPointer&) = delete;
    ErasedPointer& operator=(const ErasedPointer&) = delete;

  private:
    Pointer& m_pointer;
};

// Shows the pointer for the rest of a scope, and hides it again at its end when it was
// hidden (push_shown, then pop_shown).
class ShownPointer {
  public:
    explicit ShownPointer(Pointer& pointer) : m_pointer(pointer) { m_pointer.push_shown(); }
    ~ShownPointer() { m_pointer.pop_shown(); }
    ShownPointer(const ShownPointer&) = delete;
    ShownPointer& operator=(const ShownPointer&) = delete;

  private:
    Pointer& m_pointer;
};

// Saves the pointer set-up for the rest of a scope (push_setup, then pop_setup at its end).
class SavedPointer {
  public:
    explicit SavedPointer(Pointer& pointer) : m_pointer(pointer) { m_pointer.push_setup(); }
    ~SavedPointer() { m_pointer.pop_setup(); }
    SavedPointer(const SavedPointer&) = delete;
    SavedPointer& operator=(const SavedPointer&) = delete;

  private:
    Pointer& m_pointer;
};

}  // namespace korv
