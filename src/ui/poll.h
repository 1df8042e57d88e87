// The poll loop that every interactive screen runs: test the recorded pointer event and
// act on it, then clear it; then take a key (and drop the keys typed ahead of it) and act
// on it; repeat until the screen's exit flag is set. The key request yields to the
// platform when nothing is waiting, so the loop never spins.
#pragma once

#include <cstdint>

#include "ui/keyboard.h"
#include "ui/pointer.h"

namespace korv {

// The event record as the loop found it.
struct PollEvent {
    uint8_t bits = 0;  // event_bits condition bits
    uint16_t x = 0;    // event_x at the event
    uint16_t y = 0;    // event_y at the event
    int8_t wheel = 0;  // event_wheel: notches of a wheel event, positive towards the operator
};

// A wheel event in a list or a menu moves the highlight as the cursor keys do: step(-1)
// once for every notch turned away from the operator (cursor up), step(1) for every notch
// towards (cursor down). Nothing for any other event.
template <class Step>
void wheel_steps(uint8_t bits, int wheel, Step step) {
    if ((bits & MOUSESIGWHEEL) == 0) return;
    for (int i = 0; i < (wheel < 0 ? -wheel : wheel); ++i) step(wheel < 0 ? -1 : 1);
}

namespace poll_detail {
struct NoPass {
    void operator()() const {}
};
}  // namespace poll_detail

// Runs the loop until done() holds. At each pass on_pass() runs first; a recorded event
// (event_bits not 0) goes to on_event and is cleared once on_event returns, so an event
// recorded by a screen that on_event opened goes with it. Once done() holds after the
// event, no key is taken: a key typed then belongs to the screen that comes next.
template <class Done, class OnEvent, class OnKey, class OnPass = poll_detail::NoPass>
void poll_until(Pointer& pointer, Keyboard& keys, Done done, OnEvent on_event, OnKey on_key,
                OnPass on_pass = {}) {
    while (!done()) {
        on_pass();
        if (pointer.event_bits != 0) {
            on_event(PollEvent{pointer.event_bits, pointer.event_x, pointer.event_y,
                               pointer.event_wheel});
            pointer.clear_event();
        }
        if (done()) break;
        const uint16_t code = keys.read_key();
        if (code == 0) continue;
        keys.drop_typed_ahead();
        on_key(code);
    }
}

}  // namespace korv
