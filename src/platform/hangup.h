// SIGHUP: the terminal or the session the program was started from has gone. The default
// action would end the program at once and lose every change not yet saved; while a
// HangupWatch lives, the signal only notes that it came, and the program ends its session
// at its next poll (Platform::session_lost).
#pragma once

namespace korv {

class HangupWatch {
  public:
    // Installs the handler; no hang-up noted so far.
    HangupWatch();
    // Puts the previous handling back and forgets a hang-up noted.
    ~HangupWatch();
    HangupWatch(const HangupWatch&) = delete;
    HangupWatch& operator=(const HangupWatch&) = delete;
};

// True once SIGHUP came while a HangupWatch lives.
bool hangup_noted();

}  // namespace korv
