// What the console gets at the end of a session that someone started from the desktop must
// see: the set of discarded changes kept, the recovery files written (or not), old bytes
// kept after a failed save. A start without a terminal has no console to show them, so
// the backend also hands them to the desktop's notifications. No window system in here.
#pragma once

#include <string>
#include <vector>

namespace korv {

class ExitNews {
  public:
    // Takes console text as it is written; keeps the lines that are news of this kind.
    void take(const std::string& console_text);
    bool empty() const { return m_lines.empty(); }
    // The lines kept, one a line, without the console's "[ NOTICE ]  " marks.
    std::string body() const;

  private:
    std::string m_partial;  // a line not yet ended
    std::vector<std::string> m_lines;
};

// The command line that shows a notification through gdbus, the session bus's own client
// (no D-Bus library is linked): Notify of org.freedesktop.Notifications with the summary and
// body as GVariant strings.
std::vector<std::string> notification_command(const std::string& summary, const std::string& body);

// A GVariant text literal of the string s: in double quotes, with backslash, the quote and
// control characters escaped.
std::string gvariant_string(const std::string& s);

}  // namespace korv
