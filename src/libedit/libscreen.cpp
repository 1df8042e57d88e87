#include "libedit/libscreen.h"

#include <algorithm>

#include "screens/slotlist.h"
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

int16_t LibraryScreen::visit() const {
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

int16_t LibraryScreen::run() {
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
    m_leaving = false;
    m_result = -1;
    m_change_reported = false;
    if (history != nullptr) history->sync();

    poll_list(
        m_keys, m_leaving,
        [&](const PollEvent&) {
            // The record is read as it stands after each step: the function menu runs
            // screens of its own.
            if (m_pointer.event_bits & MOUSESIGLBUTTONPUSH) open_function_menu();
            if (m_pointer.event_bits & MOUSESIGRBUTTONPUSH) m_leaving = true;
        },
        [&](uint16_t code) { on_key(code); },
        [&] { report_change_once(m_result, m_change_reported, on_change); });
    // The preview stays: the main menu redraws the whole screen.
    return m_result;
}

void LibraryScreen::on_key(uint16_t code) {
    if (code == KEY_CTRL_S) {
        if (on_save) on_save();
        return;
    }
    // The command letters (and INS, DEL, ESC) run the function of the same menu item.
    static constexpr CommandKey kCommandKeys[] = {
        {KEY_INS, 2}, {'I', 2}, {'i', 2}, {KEY_DEL, 3}, {'D', 3}, {'d', 3}, {'A', 4},     {'a', 4},
        {'E', 5},     {'e', 5}, {'R', 6}, {'r', 6},     {'U', 7}, {'u', 7}, {KEY_ESC, 8},
    };
    // The cursor keys, Home and End (JUMP TOP and JUMP LAST), T and L, the pages, FIND,
    // then undo and redo, RETURN and the command keys.
    answer_editor_key(
        code, kCommandKeys, [&](bool redo) { undo_step(redo); }, [&] { open_function_menu(); },
        [&](int item) { run_function(item); });
}

void LibraryScreen::open_function_menu() {
    run_function(m_function_menu.choose(MenuTable(m_menus.LIBMENU)));
}

void LibraryScreen::run_function(int item) {
    // The items after the two jumps, in menu order; then EXIT.
    static constexpr int16_t (LibraryScreen::*const kCommands[])() = {
        &LibraryScreen::insert_new_entry, &LibraryScreen::delete_entry,
        &LibraryScreen::append_new_entry, &LibraryScreen::import_error_list,
        &LibraryScreen::rename_entry,     &LibraryScreen::bind_unit};
    run_menu_item(item, *this, kCommands, m_result, [&] { m_leaving = true; });
    record_step(item);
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

int16_t LibraryScreen::bind_unit() {
    int16_t result = -1;
    const int n = entry_under_cursor_number();
    if (empty() || !listed(n)) return -1;
    preview(entry_under_cursor());  // erases it; m_entry holds entry n
    int16_t p = pick_unit();
    if (p != -1) {
        m_entry.PAT = p;
        m_library.put_entry(static_cast<int16_t>(n), m_entry);
        result = 1;
    }
    redraw_list();
    preview(entry_under_cursor());
    return result;
}

}  // namespace korv
