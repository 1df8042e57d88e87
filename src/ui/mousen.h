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
// The wheel turned; MSSIGWHEEL holds by how many notches.
constexpr uint8_t MOUSESIGWHEEL = MouseDriver::WHEEL_CONDITION;
constexpr int MOUSELEFTBUTTON = 0;
constexpr int MOUSERIGHTBUTTON = 1;

struct MOUSEREC {
    bool _TYP = false;
    uint16_t _TX = 0, _TY = 0, _EX = 0, _EY = 0;
    uint16_t _XW = 0, _YW = 0;
    uint8_t _COLOR = 0;
    std::unique_ptr<MOUSEREC> _NEXT;
};

// MOUSEN: the pointer layer and its event handler.
class Pointer {
public:
    explicit Pointer(MouseDriver& driver);

    // Event record (written by MOUSEINTEXPRFUNC only).
    uint8_t MSSIGTYPE = 0;
    bool MSSIGLBUTTON = false;
    bool MSSIGRBUTTON = false;
    uint16_t MSSIGCURPOSX = 0;
    uint16_t MSSIGCURPOSY = 0;
    // Notches of a wheel event (high byte of the driver's AX), positive towards the
    // operator; 0 for every other event.
    int8_t MSSIGWHEEL = 0;

    bool CURSORSHOW = false;
    bool CURSORMEMO = false;
    uint16_t MOUSEWINDOWTX = 0, MOUSEWINDOWTY = 0, MOUSEWINDOWEX = 0, MOUSEWINDOWEY = 0;
    uint8_t MOUSEBUTTONLEFT = 0, MOUSEBUTTONRIGHT = 0;
    uint16_t MOUSECURSORX = 0, MOUSECURSORY = 0;

    // The save stack: a bottom node that is never removed, and a bound on its depth so
    // a runaway push cannot exhaust memory (a push past it is refused, and so is the
    // matching pop, so pairs stay matched).
    static constexpr int kStackCapacity = 64;
    int stack_depth() const { return m_depth; }

    bool OPENMOUSE();
    void CLOSEMOUSE();
    void MOUSEON();
    void MOUSEOFF();
    void MOUSESHOWCURSOR();
    void MOUSEHIDECURSOR();
    void MOUSEGETCURPOS();
    void MOUSESETCURPOS(int X, int Y);
    void MOUSESETCURSORTYPE(int X, int Y, const uint8_t* CURSORTYPE);
    void MOUSESETCURSORMODE(int N);
    void MOUSESETAREAY(int MINY, int MAXY);
    void MOUSESETAREAX(int MINX, int MAXX);
    void MOUSESETMIKKYDOT(int N);
    void PUSHERASE();
    void POPERASE();
    void PUSHMOUSEON();
    void POPMOUSEON();
    void PUSHMOUSE();
    void POPMOUSE();

    // The handler and its installer.
    void MOUSEINTEXPRFUNC(uint16_t AX, uint16_t BX, uint16_t CX, uint16_t DX);
    void INIT_MOUSE();
    // Clears the condition bits (the event source is masked by construction: the
    // handler runs only inside the platform's input feed).
    void clear_event() { MSSIGTYPE = 0; }

private:
    MouseDriver& m_driver;
    std::unique_ptr<MOUSEREC> m_stack;  // MOUSESTACK / PILOT: the top node
    int m_depth = 0;
    int m_refused = 0;  // pushes refused at capacity, still to be matched by pops
};

// Keeps the pointer hidden while drawing, for the rest of a scope (PUSHERASE, then
// POPERASE at its end).
class ErasedPointer {
public:
    explicit ErasedPointer(Pointer& pointer) : m_pointer(pointer) { m_pointer.PUSHERASE(); }
    ~ErasedPointer() { m_pointer.POPERASE(); }
    ErasedPointer(const ErasedPointer&) = delete;
    ErasedPointer& operator=(const ErasedPointer&) = delete;

private:
    Pointer& m_pointer;
};

// Shows the pointer for the rest of a scope, and hides it again at its end when it was
// hidden (PUSHMOUSEON, then POPMOUSEON).
class ShownPointer {
public:
    explicit ShownPointer(Pointer& pointer) : m_pointer(pointer) { m_pointer.PUSHMOUSEON(); }
    ~ShownPointer() { m_pointer.POPMOUSEON(); }
    ShownPointer(const ShownPointer&) = delete;
    ShownPointer& operator=(const ShownPointer&) = delete;

private:
    Pointer& m_pointer;
};

// Saves the pointer set-up for the rest of a scope (PUSHMOUSE, then POPMOUSE at its end).
class SavedPointer {
public:
    explicit SavedPointer(Pointer& pointer) : m_pointer(pointer) { m_pointer.PUSHMOUSE(); }
    ~SavedPointer() { m_pointer.POPMOUSE(); }
    SavedPointer(const SavedPointer&) = delete;
    SavedPointer& operator=(const SavedPointer&) = delete;

private:
    Pointer& m_pointer;
};

}  // namespace korv
