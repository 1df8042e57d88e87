#include "libedit/library_screen.h"

#include <algorithm>

#include "libedit/unit_picker.h"
#include "screens/unit_slot_list.h"
#include "ui/dialogs.h"
#include "ui/poll.h"

namespace korv {

std::string library_row_text(const UnitStore& units, int n, const SYMREC& r) {
    std::string row(kLibraryRowLength, ' ');
    write_over(r.WOD.substr(0, SYMWOD_MAX), row, 5);
    std::string num = std::to_string(n - (SYSTEMSYM - 1));
    if (num.size() < 3) num.insert(0, 3 - num.size(), ' ');
    write_over(num, row, 1);
    if (r.PAT != -1 && units.slot_in_use(r.PAT)) {
        write_over(units.slot_name(r.PAT).substr(0, SYMNAME_MAX), row, 21);
    }
    return row;
}

Changed LibraryScreen::visit() const {
    // The screen's state lives for one visit only.
    LibraryScreen fresh(*this);
    return fresh.run();
}

bool LibraryScreen::empty() const {
    return m_library.next_entry() <= SYSTEMSYM;
}

bool LibraryScreen::listed(int n) const {
    return n >= SYSTEMSYM && n < static_cast<int>(m_library.next_entry());
}

void LibraryScreen::preview(int i) {
    const int n = i + SYSTEMSYM;
    // Entries outside the list have no record to read: a stale index slot past the
    // last entry must never be followed.
    if (!listed(n)) return;
    m_library.get_entry(static_cast<int16_t>(n), m_entry);
    if (m_entry.PAT > -1 && m_units.slot_in_use(m_entry.PAT)) {
        m_drawing.draw_unit(m_preview.x, m_preview.y, m_preview.direction, m_entry.PAT, 4);
    }
}

void LibraryScreen::message(const std::string& text) {
    show_message(m_pointer, m_placement, m_frames, text);
}

Changed LibraryScreen::run() {
    SavedPointer saved_pointer(m_pointer);
    start_at_top();
    m_preview = {};
    // The pointer rows 0 to 17 stay fixed for the visit.
    limit_pointer_to_rows(page_rows + 1);
    put_pointer_on_row(4);
    m_pointer.clear_event();

    m_planes.set_mode(GXOR);
    paint_page();
    if (!empty()) {
        paint_bar();
        preview(0);
    }
    begin_visit();

    poll_visit([&](const PollEvent&) {
        // The record is read as it stands after each step: the function menu runs screens
        // of its own.
        if (m_pointer.event_bits & MOUSESIGLBUTTONPUSH) open_function_menu();
        if (m_pointer.event_bits & MOUSESIGRBUTTONPUSH) m_leaving = true;
    });
    // The preview stays: the main menu redraws the whole screen.
    return visit_result();
}

void LibraryScreen::paint_rows() {
    int shown = 0;
    for (int r = 1; r <= page_rows; ++r) {
        const int n = entry_in_row(r);
        if (n >= 0 && n < static_cast<int>(m_library.next_entry())) {
            SYMREC e;
            m_library.get_entry(static_cast<int16_t>(n), e);
            m_function_menu.draw_name_plate(kLibraryTitle + r, kLibraryRowColour,
                                            library_row_text(m_units, n, e));
            ++shown;
        } else {
            m_function_menu.draw_name_plate(kLibraryTitle + r, -1,
                                            std::string(kLibraryRowLength, ' '));
        }
    }
    m_rows_shown = shown;
}

void LibraryScreen::paint_page() {
    m_icons.fill_frame(kLibraryFrame);
    m_icons.draw_plate(kLibraryTitle);
    paint_rows();
}

void LibraryScreen::paint_row(int row_number, int colour) {
    const int n = entry_in_row(row_number);
    if (colour == -1) colour = kLibraryRowColour;
    if (listed(n)) {
        SYMREC e;
        m_library.get_entry(static_cast<int16_t>(n), e);
        m_function_menu.draw_name_plate(kLibraryTitle + row_number, colour,
                                        library_row_text(m_units, n, e));
    } else {
        m_function_menu.draw_name_plate(kLibraryTitle + row_number, colour,
                                        std::string(kLibraryRowLength, ' '));
    }
}

void LibraryScreen::paint_bar() {
    paint_row(bar_row, -1);
    // An empty library shows no bar: row 1 then stays a plain blank row.
    paint_row(row, empty() ? -1 : kLibraryBarColour);
}

int LibraryScreen::entry_count() const {
    return static_cast<int>(m_library.next_entry()) - SYSTEMSYM;
}

void LibraryScreen::find(bool again) {
    if (empty()) return;
    const std::string text = again ? m_finder.again() : m_finder.ask();
    if (text.empty()) return;
    // Entries are counted from 0 here (entry 50); the list shows entry 50 as 1.
    const int found = find_in_list(text, entry_count(), entry_under_cursor(), 1, [&](int i) {
        SYMREC e;
        m_library.get_entry(static_cast<int16_t>(i + SYSTEMSYM), e);
        return e.WOD.substr(0, SYMWOD_MAX);
    });
    if (found < 0) {
        m_finder.not_found();
        return;
    }
    go_to_entry(found);
}

void LibraryScreen::redraw_list() {
    paint_page();
    paint_bar();
}

Changed LibraryScreen::bind_unit() {
    Changed result = Changed::no;
    const int n = entry_under_cursor_number();
    if (empty() || !listed(n)) return Changed::no;
    preview(entry_under_cursor());  // erases it; m_entry holds entry n
    int16_t p = pick_unit();
    if (p != -1) {
        m_entry.PAT = p;
        m_library.put_entry(static_cast<int16_t>(n), m_entry);
        result = Changed::yes;
    }
    redraw_list();
    preview(entry_under_cursor());
    return result;
}

int16_t LibraryScreen::pick_unit() {
    UnitPicker picker = UnitPicker::with_find(m_kit, m_units);
    return picker.pick();
}

// After an undo or a redo the cursor goes onto the entry the step changed.
void LibraryScreen::place_after_undo(const HistoryMove& done) {
    if (empty()) {
        top();
    } else {
        const int n = std::clamp(done.target, static_cast<int>(SYSTEMSYM),
                                 static_cast<int>(m_library.next_entry()) - 1);
        go_to(n - SYSTEMSYM, entry_count());
    }
}

}  // namespace korv
