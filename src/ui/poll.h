// The two steps of the poll loop that every interactive screen runs: take the recorded
// pointer event (and clear it), then take a key (and drop the keys typed ahead of it).
// A screen repeats them until its exit flag is set; the key request yields to the
// platform when nothing is waiting, so the loop never spins.
#pragma once

#include <cstdint>

namespace korv {

struct System;

struct PollEvent {
    uint8_t bits = 0;  // MSSIGTYPE condition bits, 0 = nothing new
    uint16_t x = 0;    // MSSIGCURPOSX at the event
    uint16_t y = 0;    // MSSIGCURPOSY at the event
};

// Copies the event record and clears its condition bits.
PollEvent take_event(System& sys);
// INKEY; after a key, KEYCLEAR. 0 when no key was waiting.
uint16_t take_key(System& sys);

}  // namespace korv
