// The pop-ups that the screens put up with the pointer on a button: a message with one
// button and a yes/no question. The pointer's set-up (limits, position, visibility) is
// the caller's again when the pop-up is gone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "ui/frames.h"
#include "ui/icon_table.h"
#include "ui/pointer.h"
#include "ui/pointer_placement.h"

namespace korv {

// Shows TEXT in message frame FRAME in colour COLOUR and waits for a key or a click; the
// pointer starts on the frame's button (entry FRAME + 1).
void show_message(Pointer& pointer, PointerPlacement& placement, Frames& frames,
                  const std::string& text, int frame = icon::MESSAGE_FRAME, int colour = 10);

// Asks the yes/no question TEXT, the pointer starting on BUTTON (icon::YES_BUTTON or
// icon::NO_BUTTON); 0 for yes, 1 for no, -1 when cancelled (as Frames::ask).
int16_t ask_question(Pointer& pointer, PointerPlacement& placement, Frames& frames,
                     const std::string& text, int button);

// The one-line prompt PROMPT in the name frame: the text typed, none when cancelled.
std::optional<std::string> prompt_line(Frames& frames, const std::string& prompt);

// A name for something new or renamed, asked with PROMPT: cut to LONGEST characters, it is
// refused with its message when it reads as a number or when TAKEN says it is in use.
// None when cancelled or refused.
std::optional<std::string> ask_free_name(Pointer& pointer, PointerPlacement& placement,
                                         Frames& frames, const std::string& prompt,
                                         std::size_t longest,
                                         const std::function<bool(const std::string&)>& taken);

}  // namespace korv
