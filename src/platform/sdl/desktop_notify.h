// A notification on the desktop (freedesktop notifications over the session bus), shown
// through gdbus as a process of its own. Silently nothing when gdbus is missing, no
// session bus or no notification service answers.
#pragma once

#include <string>

namespace korv {

// Runs the notification command and waits for it a few seconds at most.
void notify_desktop(const std::string& summary, const std::string& body);

}  // namespace korv
