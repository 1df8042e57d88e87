// The editing commands of the library screen: INSERT, APPEND, DELETE, RENAME, the name
// entry with its tests, and the plain name search of the error-list import.
#include <cstdint>

#include "base/text.h"
#include "libedit/library_screen.h"
#include "ui/dialogs.h"
#include "ui/messages.h"

namespace korv {

bool LibraryScreen::name_in_library(const std::string& name) const {
    int16_t pin = 0;
    SYMBOL_SET kind = UNKNOWN;
    return m_library.search_name(name, pin, kind) != -1;
}

std::optional<std::string> LibraryScreen::ask_new_name() {
    // A full library (or record storage) is refused before any question.
    if (m_library.next_entry() >= static_cast<uint16_t>(SYMMAX) || !m_library.can_append()) {
        message(message_text::kSymbolOver);
        return std::nullopt;
    }
    return ask_entry_name();
}

std::optional<std::string> LibraryScreen::ask_entry_name() {
    // An entry's own name counts too: giving it its name again is refused.
    return ask_free_name(m_pointer, m_placement, m_frames, message_text::kLibraryNamePrompt,
                         SYMLENGTH, [&](const std::string& name) { return name_in_library(name); });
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

Changed LibraryScreen::add_entry(const std::function<bool(int)>& store) {
    Changed result = Changed::no;
    if (const std::optional<std::string> name = ask_new_name()) {
        m_pending_name = *name;
        const int n = entry_under_cursor_number();
        if (pick_new_entry(n) && store(n)) result = Changed::yes;
        redraw_list();
        if (!empty()) preview(entry_under_cursor());
        bar_row = row;
    }
    m_title.draw();
    return result;
}

Changed LibraryScreen::insert_new_entry() {
    // The new entry takes number n; the entries from n on move up by one.
    return add_entry(
        [&](int n) { return m_library.insert_entry(static_cast<int16_t>(n), m_entry); });
}

Changed LibraryScreen::append_new_entry() {
    return add_entry([&](int) {
        if (m_library.add_entry(m_entry) == -1) return false;
        // The cursor goes to the new last entry.
        first_entry = 0;
        last(entry_count());
        put_pointer_on_row(4);
        return true;
    });
}

Changed LibraryScreen::delete_entry() {
    Changed result = Changed::no;
    if (empty()) return Changed::no;
    Library& lib = m_library;
    const int n = entry_under_cursor_number();
    if (!listed(n)) return Changed::no;
    lib.get_entry(static_cast<int16_t>(n), m_entry);

    const int16_t answer = ask_question(m_pointer, m_placement, m_frames,
                                        message_text::kDeleteLibraryQuestion, icon::NO_BUTTON);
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
        result = Changed::yes;
    }
    m_title.draw();
    return result;
}

Changed LibraryScreen::rename_entry() {
    if (empty()) return Changed::no;
    const int n = entry_under_cursor_number();
    if (!listed(n)) return Changed::no;
    SYMREC rec;
    m_library.get_entry(static_cast<int16_t>(n), rec);
    if (rec.PAT == -1) return Changed::no;  // an entry without a unit keeps its name

    const std::optional<std::string> name = ask_entry_name();
    if (!name) return Changed::no;
    rec.WOD = *name;
    m_library.put_entry(static_cast<int16_t>(n), rec);
    paint_rows();
    paint_bar();
    return Changed::yes;
}

}  // namespace korv
