#include "libedit/libscreen.h"

#include <algorithm>

#include "screens/slotlist.h"
#include "ui/poll.h"

namespace korv {

std::string library_row_text(const UnitStore& units, int n, const SYMREC& r) {
    std::string row(LIBROWLEN, ' ');
    SETSTR(r.WOD.substr(0, SYMWOD_MAX), row, 5);
    std::string num = std::to_string(n - (SYSTEMSYM - 1));
    if (num.size() < 3) num.insert(0, 3 - num.size(), ' ');
    SETSTR(num, row, 1);
    if (r.PAT != -1 && unit_slot_in_use(units, r.PAT)) {
        const NAMEREC& u = units.UNITNAME[static_cast<std::size_t>(r.PAT)];
        SETSTR(u.SYM.substr(0, SYMNAME_MAX), row, 21);
    }
    return row;
}

int16_t LibraryScreen::LIBRARYSELECT() const {
    // The screen's state lives for one visit only.
    LibraryScreen visit(*this);
    return visit.run();
}

bool LibraryScreen::empty() const {
    return m_library.SYMCTRM <= SYSTEMSYM;
}

bool LibraryScreen::listed(int n) const {
    return n >= SYSTEMSYM && n < static_cast<int>(m_library.SYMCTRM);
}

void LibraryScreen::preview(int n) {
    // Entries outside the list have no record to read: a stale index slot past the
    // last entry must never be followed.
    if (!listed(n)) return;
    m_library.get_entry(static_cast<int16_t>(n), SYM);
    if (SYM.PAT > -1 && unit_slot_in_use(m_units, SYM.PAT)) {
        m_drawing.UNITDISP(PX, PY, DIR, SYM.PAT, 4);
    }
}

void LibraryScreen::message(const std::string& text) {
    SavedPointer saved_pointer(m_pointer);
    m_placement.MOUSESETON(icon::MESSAGE_BUTTON);
    m_frames.WAITFRAME(icon::MESSAGE_FRAME, text, 10);
}

int16_t LibraryScreen::run() {
    Pointer& mouse = m_pointer;
    SavedPointer saved_pointer(mouse);
    YMAX = 16;
    top();
    OY = 1;
    PX = 0;
    PY = 0;
    DIR = PARTDIR::D;
    // The pointer rows 0 to 17 stay fixed for the visit.
    m_placement.SETMOUSEERIASTEP(0, 0, 0, YMAX + 1);
    m_placement.SETMOUSESTEP(0, Y, 4);
    mouse.clear_event();

    m_planes.SETDRAWMODE(GXOR);
    m_icons.FRAMEFILL(LIBFRAME);
    m_icons.DISPPLATE(LIBTITLE);
    LIBLIST();
    if (!empty()) {
        LIBBAR();
        preview(SYSTEMSYM);
    }
    ESCAPE = false;
    EXT = -1;
    m_change_reported = false;
    if (history != nullptr) history->sync();

    poll_until(
        m_pointer, m_keys, [&] { return ESCAPE; },
        [&](const PollEvent&) {
            // The record is read as it stands after each step: the function menu runs
            // screens of its own.
            if (mouse.MSSIGTYPE & MOUSESIGMOVE) {
                Y = mouse.MSSIGCURPOSY / 12;
                MOVECURSOL();
            }
            wheel_steps(mouse.MSSIGTYPE, mouse.MSSIGWHEEL,
                        [&](int step) { on_key(step < 0 ? KEY_UP : KEY_DOWN); });
            if (mouse.MSSIGTYPE & MOUSESIGLBUTTONPUSH) open_function_menu();
            if (mouse.MSSIGTYPE & MOUSESIGRBUTTONPUSH) ESCAPE = true;
        },
        [&](uint16_t code) {
            CH = code;
            on_key(CH);
        },
        [&] {
            if (EXT == 1 && !m_change_reported) {
                m_change_reported = true;
                if (on_change) on_change();
            }
        });
    // The preview stays: the main menu redraws the whole screen.
    return EXT;
}

void LibraryScreen::on_key(uint16_t code) {
    switch (code) {
        case KEY_ESC:
            ESCAPE = true;
            break;
        case KEY_RETURN:
            open_function_menu();
            break;
        case KEY_UP:
            Y = Y - 1;
            MOVECURSOL();
            m_placement.SETMOUSESTEP(0, Y, 4);
            break;
        case KEY_DOWN:
            Y = Y + 1;
            MOVECURSOL();
            m_placement.SETMOUSESTEP(0, Y, 4);
            break;
        case KEY_ROLLUP:
            ROLLUPCURSOL();
            break;
        case KEY_ROLLDOWN:
            ROLLDOWNCURSOL();
            break;
        case KEY_HOME:  // as JUMP  TOP
            run_function(0);
            break;
        case KEY_HELP:  // as JUMP  LAST
            run_function(1);
            break;
        case 'F':
        case 'f':
            find_entry(false);
            break;
        case KEY_F3:
            find_entry(true);
            break;
        case KEY_UNDO:
            undo_step(false);
            break;
        case KEY_REDO:
            undo_step(true);
            break;
        // The command letters run the function of the same menu item.
        case 'T':
        case 't':
            run_function(0);
            break;
        case 'L':
        case 'l':
            run_function(1);
            break;
        case KEY_INS:
        case 'I':
        case 'i':
            run_function(2);
            break;
        case KEY_DEL:
        case 'D':
        case 'd':
            run_function(3);
            break;
        case 'A':
        case 'a':
            run_function(4);
            break;
        case 'E':
        case 'e':
            run_function(5);
            break;
        case 'R':
        case 'r':
            run_function(6);
            break;
        case 'U':
        case 'u':
            run_function(7);
            break;
        default:
            break;
    }
}

void LibraryScreen::open_function_menu() {
    run_function(m_function_menu.SUBSELECT(MenuTable(m_menus.LIBMENU)));
}

void LibraryScreen::run_function(int item) {
    switch (item) {
        case 0:
            TOPCURSOL();
            break;
        case 1:
            LASTCURSOL();
            break;
        case 2:
            EXT = static_cast<int16_t>(EXT & INSCURSOL());
            break;
        case 3:
            EXT = static_cast<int16_t>(EXT & DELCURSOL());
            break;
        case 4:
            EXT = static_cast<int16_t>(EXT & APPENDCURSOL());
            break;
        case 5:
            EXT = static_cast<int16_t>(EXT & ERRORCHECK());
            break;
        case 6:
            EXT = static_cast<int16_t>(EXT & RENAMECURSOL());
            break;
        case 7:
            EXT = static_cast<int16_t>(EXT & EXECCURSOL());
            break;
        case 8:
            ESCAPE = true;
            break;
        default:  // cancelled
            break;
    }
    record_step(item);
}

void LibraryScreen::LIBLIST() {
    int count = 0;
    const std::string blank(LIBROWLEN, ' ');
    for (int r = 1; r <= YMAX; ++r) {
        int n = K + r + (SYSTEMSYM - 1);
        if (n >= 0 && n < static_cast<int>(m_library.SYMCTRM)) {
            SYMREC e;
            m_library.get_entry(static_cast<int16_t>(n), e);
            m_function_menu.DISPPARTPLATE(LIBROW0 + r, LIBROWCOLOR, library_row_text(m_units, n, e));
            ++count;
        } else {
            m_function_menu.DISPPARTPLATE(LIBROW0 + r, -1, blank);
        }
    }
    SMAX = count;
}

void LibraryScreen::LIBDSP(int T, int C) {
    int n = K + T + (SYSTEMSYM - 1);
    int colour = C == -1 ? LIBROWCOLOR : C;
    if (listed(n)) {
        SYMREC e;
        m_library.get_entry(static_cast<int16_t>(n), e);
        m_function_menu.DISPPARTPLATE(LIBROW0 + T, colour, library_row_text(m_units, n, e));
    } else {
        m_function_menu.DISPPARTPLATE(LIBROW0 + T, colour, std::string(LIBROWLEN, ' '));
    }
}

void LibraryScreen::LIBBAR() {
    LIBDSP(OY, -1);
    // An empty library shows no bar: row 1 then stays a plain blank row.
    LIBDSP(Y, empty() ? -1 : LIBBARCOLOR);
}

void LibraryScreen::LIBCURSOR() {
    preview(K + OY + (SYSTEMSYM - 1));
    preview(K + Y + (SYSTEMSYM - 1));
}

int LibraryScreen::count() const {
    return static_cast<int>(m_library.SYMCTRM) - SYSTEMSYM;
}

void LibraryScreen::MOVECURSOL() {
    move(
        count(), SMAX,
        [&](int old_K) {
            preview(old_K + OY + (SYSTEMSYM - 1));
            LIBLIST();
            LIBBAR();
            preview(K + Y + (SYSTEMSYM - 1));
        },
        [&] {
            if (!listed(K + Y + (SYSTEMSYM - 1))) return;
            LIBCURSOR();
            LIBBAR();
        },
        [&] { m_placement.SETMOUSESTEP(0, Y, 4); });
}

void LibraryScreen::finish_jump() {
    m_placement.SETMOUSESTEP(0, Y, 4);
    m_icons.FRAMEFILL(LIBFRAME);
    m_icons.DISPPLATE(LIBTITLE);
    LIBLIST();
    LIBBAR();
    preview(K + Y + (SYSTEMSYM - 1));
    OY = Y;
}

void LibraryScreen::TOPCURSOL() {
    if (empty()) return;
    preview(K + Y + (SYSTEMSYM - 1));
    top();
    finish_jump();
}

void LibraryScreen::LASTCURSOL() {
    if (empty()) return;
    preview(K + Y + (SYSTEMSYM - 1));
    last(count());
    finish_jump();
}

void LibraryScreen::ROLLUPCURSOL() {
    if (empty()) return;
    if (!can_page_forward(count())) return;  // already on the last entry
    preview(K + Y + (SYSTEMSYM - 1));
    page_forward(count());
    finish_jump();
}

void LibraryScreen::ROLLDOWNCURSOL() {
    if (empty()) return;
    if (!can_page_back()) return;  // already on entry 50
    preview(K + Y + (SYSTEMSYM - 1));
    page_back();
    finish_jump();
}

void LibraryScreen::go_to_entry(int n) {
    const int old_n = K + OY + (SYSTEMSYM - 1);
    if (!go_to(n - SYSTEMSYM, count())) {
        if (Y != OY) {
            LIBCURSOR();
            LIBBAR();
        }
        m_placement.SETMOUSESTEP(0, Y, 4);
        OY = Y;
        return;
    }
    preview(old_n);
    finish_jump();
}

void LibraryScreen::find_entry(bool again) {
    if (empty()) return;
    const std::string text = again ? m_finder.again() : m_finder.ask();
    if (text.empty()) return;
    // Entries are counted from 0 here (entry 50); the list shows entry 50 as 1.
    const int found = find_in_list(text, count(), K + Y - 1, 1, [&](int i) {
        SYMREC e;
        m_library.get_entry(static_cast<int16_t>(i + SYSTEMSYM), e);
        return e.WOD.substr(0, SYMWOD_MAX);
    });
    if (found < 0) {
        m_finder.not_found();
        return;
    }
    go_to_entry(found + SYSTEMSYM);
}

void LibraryScreen::redraw_list() {
    m_icons.FRAMEFILL(LIBFRAME);
    m_icons.DISPPLATE(LIBTITLE);
    LIBLIST();
    LIBBAR();
}

int16_t LibraryScreen::EXECCURSOL() {
    int16_t result = -1;
    const int n = K + Y + (SYSTEMSYM - 1);
    if (empty() || !listed(n)) return -1;
    preview(n);  // erases it; SYM holds entry n
    int16_t p = PARTSELECT();
    if (p != -1) {
        SYM.PAT = p;
        m_library.put_entry(static_cast<int16_t>(n), SYM);
        result = 1;
    }
    redraw_list();
    preview(n);
    return result;
}

}  // namespace korv
