#include "screens/list_finder.h"

#include <algorithm>

#include "ui/dialogs.h"
#include "ui/messages.h"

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
    const std::optional<std::string> text = prompt_line(m_frames, message_text::kFindPrompt);
    // A pointer move made while typing must not move the list's cursor afterwards.
    m_pointer.clear_event();
    if (!text) return {};
    if (!text->empty()) m_text = *text;
    return *text;
}

std::string ListFinder::again() {
    return m_text.empty() ? ask() : m_text;
}

void ListFinder::not_found() {
    show_message(m_pointer, m_placement, m_frames, message_text::kNotFound);
    // The pointer went over the whole screen meanwhile: its last move is no row.
    m_pointer.clear_event();
}

}  // namespace korv
