// The pop-ups that the screens put up with the pointer on a button: a message with one
// button and a yes/no question. The pointer's set-up (limits, position, visibility) is
// the caller's again when the pop-up is gone.
#pragma once

#include <cstdint>
#include <string>

#include "ui/frames.h"
#include "ui/iconlib.h"
#include "ui/mousen.h"
#include "ui/wemscren.h"

namespace korv {

// Shows TEXT in message frame FRAME in colour COLOUR and waits for a key or a click; the
// pointer starts on the frame's button (entry FRAME + 1).
void show_message(Pointer& pointer, PointerPlacement& placement, Frames& frames,
                  const std::string& text, int frame = icon::MESSAGE_FRAME, int colour = 10);

// Asks the yes/no question TEXT, the pointer starting on BUTTON (icon::YES_BUTTON or
// icon::NO_BUTTON); 0 for yes, 1 for no, -1 when cancelled (as Frames::ask).
int16_t ask_question(Pointer& pointer, PointerPlacement& placement, Frames& frames,
                     const std::string& text, int button);

}  // namespace korv
