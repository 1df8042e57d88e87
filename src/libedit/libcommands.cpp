// The editing commands of the library screen: INSERT, APPEND, DELETE, RENAME, the name
// entry with its tests, and the plain name search of the error-list import.
#include <cstdint>

#include "base/text.h"
#include "libedit/libscreen.h"
#include "ui/dialogs.h"

namespace korv {

namespace {

constexpr int kNamePrompt = icon::NAME_PROMPT;

bool cancelled(const std::string& text) {
    return !text.empty() && text[0] == KEY_ESC;  // the text of a cancelled prompt
}

}  // namespace

bool LibraryScreen::name_in_library(const std::string& name) const {
    int16_t pin = 0;
    SYMBOL_SET kind = UNKNOWN;
    return m_library.search_name(name, pin, kind) != -1;
}

bool LibraryScreen::ask_new_name(std::string& name) {
    // A full library (or record storage) is refused before any question.
    if (m_library.next_entry() >= static_cast<uint16_t>(SYMMAX) || !m_library.can_append()) {
        message(MSG_SYMBOL_OVER);
        return false;
    }
    name = MSG_ENTER_NAME;
    m_frames.ask_name(kNamePrompt, name);
    if (cancelled(name)) return false;
    if (read_whole_number(name)) {
        message(MSG_SYMBOL_NUMBER);
        return false;
    }
    name = name.substr(0, SYMLENGTH);  // the longest name the library file keeps
    if (name_in_library(name)) {
        message(MSG_REDEFINITION);
        return false;
    }
    return true;
}

bool LibraryScreen::pick_new_entry(int n) {
    if (!empty()) preview(n - SYSTEMSYM);  // erases it
    // An empty picker says nothing on the screen itself: the notice tells how to go on.
    if (m_units.units_in_use() == 0) m_keys.notify(kNoUnitNotice);
    const int16_t p = pick_unit();
    if (p == -1) return false;
    m_entry.WOD = m_pending_name;
    m_entry.PAT = p;
    m_entry.TYP = CAMPAT;
    return true;
}

int16_t LibraryScreen::add_entry(const std::function<bool(int)>& store) {
    int16_t result = -1;
    if (ask_new_name(m_pending_name)) {
        const int n = entry_under_cursor_number();
        if (pick_new_entry(n) && store(n)) result = 1;
        redraw_list();
        if (!empty()) preview(entry_under_cursor());
        bar_row = row;
    }
    m_title.draw();
    return result;
}

int16_t LibraryScreen::insert_new_entry() {
    // The new entry takes number n; the entries from n on move up by one.
    return add_entry(
        [&](int n) { return m_library.insert_entry(static_cast<int16_t>(n), m_entry); });
}

int16_t LibraryScreen::append_new_entry() {
    return add_entry([&](int) {
        if (m_library.add_entry(m_entry) == -1) return false;
        // The cursor goes to the new last entry.
        first_entry = 0;
        last(entry_count());
        put_pointer_on_row(4);
        return true;
    });
}

int16_t LibraryScreen::delete_entry() {
    int16_t result = -1;
    if (empty()) return -1;
    Library& lib = m_library;
    const int n = entry_under_cursor_number();
    if (!listed(n)) return -1;
    lib.get_entry(static_cast<int16_t>(n), m_entry);

    const int16_t answer =
        ask_question(m_pointer, m_placement, m_frames, MSG_DELETE_OK, icon::NO_BUTTON);
    if (answer == 0) {
        preview(entry_under_cursor());
        lib.erase_entry(static_cast<int16_t>(n));  // the entries after n move down by one
        // The cursor goes to the entry before the deleted one.
        if (row > 1) {
            row = row - 1;
            put_pointer_on_row(4);
        } else if (first_entry > 0) {
            first_entry = first_entry - 1;
        }
        paint_rows();
        if (!empty()) {
            paint_bar();
            preview(entry_under_cursor());
        }
        bar_row = row;
        result = 1;
    }
    m_title.draw();
    return result;
}

int16_t LibraryScreen::rename_entry() {
    if (empty()) return -1;
    const int n = entry_under_cursor_number();
    if (!listed(n)) return -1;
    SYMREC rec;
    m_library.get_entry(static_cast<int16_t>(n), rec);
    if (rec.PAT == -1) return -1;  // an entry without a unit keeps its name

    std::string name = MSG_ENTER_NAME;
    m_frames.ask_name(kNamePrompt, name);
    if (cancelled(name)) return -1;
    if (read_whole_number(name)) {
        message(MSG_SYMBOL_NUMBER);
        return -1;
    }
    name = name.substr(0, SYMLENGTH);
    // The entry's own name counts too: giving it its name again is refused.
    if (name_in_library(name)) {
        message(MSG_REDEFINITION);
        return -1;
    }
    rec.WOD = name;
    m_library.put_entry(static_cast<int16_t>(n), rec);
    paint_rows();
    paint_bar();
    return 1;
}

}  // namespace korv
