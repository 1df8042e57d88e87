// A message box of the desktop, for what the program has to say when no terminal shows its
// console (started from a launcher).
#pragma once

#include <string>

namespace korv {

// Shows text in a modal error box titled title until the operator closes it; false when
// no box could be shown (no display).
bool show_message_box(const std::string& title, const std::string& text);

}  // namespace korv
