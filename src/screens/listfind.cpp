#include "screens/listfind.h"

#include <algorithm>

#include "ui/dialogs.h"

namespace korv {

namespace {
char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}
}  // namespace

bool name_holds(const std::string& name, const std::string& text) {
    auto same = [](char a, char b) { return upper(a) == upper(b); };
    return std::search(name.begin(), name.end(), text.begin(), text.end(), same) != name.end();
}

bool entry_number(const std::string& text, int& value) {
    if (text.empty()) return false;
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    // No list has a million entries; a longer number names none of them.
    constexpr long kTooLarge = 1000000;
    long v = 0;
    for (char c : text) {
        v = v * 10 + (c - '0');
        if (v >= kTooLarge) {
            value = -1;
            return true;
        }
    }
    value = static_cast<int>(v);
    return true;
}

std::string ListFinder::ask() {
    std::string vs = MSG_FIND_PROMPT;
    m_frames.ask_name(icon::NAME_PROMPT, vs);
    // A pointer move made while typing must not move the list's cursor afterwards.
    m_pointer.clear_event();
    if (!vs.empty() && vs[0] == KEY_ESC) return {};
    if (!vs.empty()) m_text = vs;
    return vs;
}

std::string ListFinder::again() {
    return m_text.empty() ? ask() : m_text;
}

void ListFinder::not_found() {
    show_message(m_pointer, m_placement, m_frames, MSG_NOT_FOUND);
    // The pointer went over the whole screen meanwhile: its last move is no row.
    m_pointer.clear_event();
}

}  // namespace korv
