#include "libedit/libscreen.h"

#include <algorithm>

#include "libedit/libedit.h"
#include "shell/system.h"
#include "unitedit/slotlist.h"

namespace korv {

std::string library_row_text(const System& sys, int n, const SYMREC& r) {
    std::string row(LIBROWLEN, ' ');
    SETSTR(r.WOD.substr(0, SYMWOD_MAX), row, 5);
    std::string num = std::to_string(n - (SYSTEMSYM - 1));
    if (num.size() < 3) num.insert(0, 3 - num.size(), ' ');
    SETSTR(num, row, 1);
    if (r.PAT != -1 && unit_slot_in_use(sys, r.PAT)) {
        const NAMEREC& u = sys.unitlib.UNITNAME[static_cast<std::size_t>(r.PAT)];
        SETSTR(u.SYM.substr(0, SYMNAME_MAX), row, 21);
    }
    return row;
}

int16_t LibraryEditor::LIBRARYSELECT() {
    LibraryScreen screen(m_sys);
    return screen.run();
}

bool LibraryScreen::empty() const {
    return m_sys.symbol.SYMCTRM <= SYSTEMSYM;
}

bool LibraryScreen::listed(int n) const {
    return n >= SYSTEMSYM && n < static_cast<int>(m_sys.symbol.SYMCTRM);
}

void LibraryScreen::preview(int n) {
    // Entries outside the list have no record to read: a stale index slot past the
    // last entry must never be followed.
    if (!listed(n)) return;
    m_sys.symbol.SYMGETMASTER(static_cast<int16_t>(n), SYM);
    if (SYM.PAT > -1 && unit_slot_in_use(m_sys, SYM.PAT)) {
        m_sys.unitdraw.UNITDISP(PX, PY, DIR, SYM.PAT, 4);
    }
}

void LibraryScreen::message(const std::string& text) {
    m_sys.mousen.PUSHMOUSE();
    m_sys.wemscren.MOUSESETON(9);
    m_sys.frames.WAITFRAME(8, text, 10);
    m_sys.mousen.POPMOUSE();
}

int16_t LibraryScreen::run() {
    MOUSEN& mouse = m_sys.mousen;
    mouse.PUSHMOUSE();
    YMAX = 16;
    Y = 1;
    OY = 1;
    K = 0;
    PX = 0;
    PY = 0;
    DIR = PARTDIR::D;
    // The pointer rows 0 to 17 stay fixed for the visit.
    m_sys.wemscren.SETMOUSEERIASTEP(0, 0, 0, YMAX + 1);
    m_sys.wemscren.SETMOUSESTEP(0, Y, 4);
    mouse.clear_event();

    m_sys.gfx.SETDRAWMODE(GXOR);
    m_sys.iconlib.FRAMEFILL(LIBFRAME);
    m_sys.iconlib.DISPPLATE(LIBTITLE);
    LIBLIST();
    if (!empty()) {
        LIBBAR();
        preview(SYSTEMSYM);
    }
    ESCAPE = false;
    EXT = -1;

    while (!ESCAPE) {
        if (mouse.MSSIGTYPE > 0) {
            if (mouse.MSSIGTYPE & MOUSESIGMOVE) {
                Y = mouse.MSSIGCURPOSY / 12;
                MOVECURSOL();
            }
            if (mouse.MSSIGTYPE & MOUSESIGLBUTTONPUSH) open_function_menu();
            if (mouse.MSSIGTYPE & MOUSESIGRBUTTONPUSH) ESCAPE = true;
            mouse.clear_event();
        }
        // Once the pointer has decided to leave, no key is taken: it belongs to the screen
        // that comes next (a key request waits for and takes in new input).
        if (ESCAPE) break;
        CH = m_sys.keylib.INKEY();
        if (CH != 0) {
            m_sys.keylib.KEYCLEAR();
            on_key(CH);
        }
    }
    // The preview stays: the main menu redraws the whole screen.
    mouse.POPMOUSE();
    return EXT;
}

void LibraryScreen::on_key(uint16_t code) {
    switch (code) {
        case 27:
            ESCAPE = true;
            break;
        case 13:
            open_function_menu();
            break;
        case KEY_UP:
            Y = Y - 1;
            MOVECURSOL();
            m_sys.wemscren.SETMOUSESTEP(0, Y, 4);
            break;
        case KEY_DOWN:
            Y = Y + 1;
            MOVECURSOL();
            m_sys.wemscren.SETMOUSESTEP(0, Y, 4);
            break;
        case KEY_ROLLUP:
            ROLLUPCURSOL();
            break;
        case KEY_ROLLDOWN:
            ROLLDOWNCURSOL();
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
    run_function(m_sys.submenu.SUBSELECT(MenuTable(m_sys.menus.LIBMENU)));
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
}

void LibraryScreen::LIBLIST() {
    int count = 0;
    const std::string blank(LIBROWLEN, ' ');
    for (int r = 1; r <= YMAX; ++r) {
        int n = K + r + (SYSTEMSYM - 1);
        if (n >= 0 && n < static_cast<int>(m_sys.symbol.SYMCTRM)) {
            SYMREC e;
            m_sys.symbol.SYMGETMASTER(static_cast<int16_t>(n), e);
            m_sys.submenu.DISPPARTPLATE(LIBROW0 + r, LIBROWCOLOR, library_row_text(m_sys, n, e));
            ++count;
        } else {
            m_sys.submenu.DISPPARTPLATE(LIBROW0 + r, -1, blank);
        }
    }
    SMAX = count;
}

void LibraryScreen::LIBDSP(int T, int C) {
    int n = K + T + (SYSTEMSYM - 1);
    int colour = C == -1 ? LIBROWCOLOR : C;
    if (listed(n)) {
        SYMREC e;
        m_sys.symbol.SYMGETMASTER(static_cast<int16_t>(n), e);
        m_sys.submenu.DISPPARTPLATE(LIBROW0 + T, colour, library_row_text(m_sys, n, e));
    } else {
        m_sys.submenu.DISPPARTPLATE(LIBROW0 + T, colour, std::string(LIBROWLEN, ' '));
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

void LibraryScreen::scroll(int step) {
    preview(K + OY + (SYSTEMSYM - 1));
    K = K + step;
    LIBLIST();
    LIBBAR();
    preview(K + Y + (SYSTEMSYM - 1));
}

void LibraryScreen::MOVECURSOL() {
    const int symctrm = m_sys.symbol.SYMCTRM;
    if (Y < 1) {
        Y = 1;
        if (K > 0) {
            scroll(-1);
        } else if (Y != OY && listed(K + Y + (SYSTEMSYM - 1))) {
            LIBCURSOR();
            LIBBAR();
        }
        m_sys.wemscren.SETMOUSESTEP(0, Y, 4);
    } else if (Y > SMAX) {
        Y = std::max(SMAX, 1);
        if (Y + K + SYSTEMSYM < symctrm) {  // an entry follows the one in row Y
            scroll(1);
        } else if (Y != OY && listed(K + Y + (SYSTEMSYM - 1))) {
            LIBCURSOR();
            LIBBAR();
        }
        m_sys.wemscren.SETMOUSESTEP(0, Y, 4);
    } else if (Y != OY && listed(K + Y + (SYSTEMSYM - 1))) {
        LIBCURSOR();
        LIBBAR();
    }
    OY = Y;
}

void LibraryScreen::finish_jump() {
    m_sys.wemscren.SETMOUSESTEP(0, Y, 4);
    m_sys.iconlib.FRAMEFILL(LIBFRAME);
    m_sys.iconlib.DISPPLATE(LIBTITLE);
    LIBLIST();
    LIBBAR();
    preview(K + Y + (SYSTEMSYM - 1));
    OY = Y;
}

void LibraryScreen::TOPCURSOL() {
    if (empty()) return;
    preview(K + Y + (SYSTEMSYM - 1));
    K = 0;
    Y = 1;
    finish_jump();
}

void LibraryScreen::LASTCURSOL() {
    if (empty()) return;
    const int symctrm = m_sys.symbol.SYMCTRM;
    preview(K + Y + (SYSTEMSYM - 1));
    if (symctrm - K - SYSTEMSYM > YMAX) {
        K = symctrm - YMAX - SYSTEMSYM;
        Y = YMAX;
    } else {
        Y = symctrm - K - SYSTEMSYM;
    }
    finish_jump();
}

void LibraryScreen::ROLLUPCURSOL() {
    if (empty()) return;
    const int symctrm = m_sys.symbol.SYMCTRM;
    if (Y + K + SYSTEMSYM >= symctrm) return;  // already on the last entry
    preview(K + Y + (SYSTEMSYM - 1));
    if (symctrm - K - SYSTEMSYM > YMAX) {
        K = K + 16;
        Y = YMAX;
        if (Y + K + SYSTEMSYM >= symctrm) K = symctrm - YMAX - SYSTEMSYM;
    } else {
        Y = symctrm - K - SYSTEMSYM;
    }
    finish_jump();
}

void LibraryScreen::ROLLDOWNCURSOL() {
    if (empty()) return;
    if (Y + K <= 1) return;  // already on entry 50
    preview(K + Y + (SYSTEMSYM - 1));
    K = K - 16;
    Y = 1;
    if (Y + K <= 0) K = 0;
    finish_jump();
}

void LibraryScreen::redraw_list() {
    m_sys.iconlib.FRAMEFILL(LIBFRAME);
    m_sys.iconlib.DISPPLATE(LIBTITLE);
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
        m_sys.symbol.SYMPUTMASTER(static_cast<int16_t>(n), SYM);
        result = 1;
    }
    redraw_list();
    preview(n);
    return result;
}

}  // namespace korv
