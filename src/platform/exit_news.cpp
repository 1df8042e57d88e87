/*
 * Console text is collected into lines, and those holding one of a few fixed phrases are kept for
 * a desktop notification. The partial line lives between calls, so text may arrive in pieces of
 * any size. The body joins the kept lines, and the command builder quotes it as one argument for
 * gdbus.
 */
#include "platform/exit_news.h"

#include <cstdio>

namespace korv {

namespace {

// The console lines that are news at the end of a session, and the mark each starts with.
constexpr const char* kNews[] = {
    "Discarded Changes Kept .. ", "Discarded Changes Not Kept .. ",
    "Recovery File Written .. ",  "Recovery File Not Written .. ",
    "Old File Kept .. ",
};

std::string without_mark(const std::string& line) {
    // In "[ NOTICE ]  Old File Kept .. " the bracket is at 9, so the text starts at 12.
    const std::size_t close = line.find("]  ");
    return line.starts_with("[") && close != std::string::npos ? line.substr(close + 3) : line;
}

}  // namespace

void ExitNews::take(const std::string& console_text) {
    for (char c : console_text) {
        // A line is tested only once its newline comes; an unended last line is never kept.
        if (c != '\n') {
            m_partial += c;
            continue;
        }
        for (const char* news : kNews) {
            if (m_partial.find(news) != std::string::npos) {
                m_lines.push_back(without_mark(m_partial));
                // Stops at the first match, so a line holding two phrases is kept once.
                break;
            }
        }
        m_partial.clear();
    }
}

std::string ExitNews::body() const {
    std::string out;
    for (const std::string& l : m_lines) out += (out.empty() ? "" : "\n") + l;
    return out;
}

std::string gvariant_string(const std::string& s) {
    std::string out = "\"";
    // Unsigned, so that bytes from 0x80 up, as in UTF-8, don't compare below 0x20 and pass
    // unchanged.
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::vector<std::string> notification_command(const std::string& summary, const std::string& body) {
    // Typed literals, so that the call is the same whether or not gdbus could look the
    // method's signature up first.
    return {"gdbus",
            "call",
            "--session",
            "--timeout",
            "3",
            "--dest",
            "org.freedesktop.Notifications",
            "--object-path",
            "/org/freedesktop/Notifications",
            "--method",
            "org.freedesktop.Notifications.Notify",
            gvariant_string("korvlib"),
            "uint32 0",
            gvariant_string("korvlib"),
            gvariant_string(summary),
            gvariant_string(body),
            "@as []",
            "@a{sv} {}",
            "int32 -1"};
}

}  // namespace korv
