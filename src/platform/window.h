// The editor's window and the desktop's message box, as the window backend (platform/sdl/)
// gives them. Only the editor's run-time module links that backend, so that the command
// line never loads the window's libraries.
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace korv {

// The platform of a window on the desktop, not yet opened (start-up opens it).
std::unique_ptr<Platform> make_window_platform();

// Shows text in a modal error box titled title until the operator closes it; false when
// no box could be shown (no display). For what the program has to say when no terminal
// shows its console (started from a launcher).
bool show_message_box(const std::string& title, const std::string& text);

}  // namespace korv
