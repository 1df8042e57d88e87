// The editing commands of the library screen: INSERT, APPEND, DELETE, RENAME, the name
// entry with its tests, and the plain name search of the error-list import.
#include <cstdint>

#include "libedit/libscreen.h"
#include "shell/system.h"
#include "base/text.h"

namespace korv {

namespace {

constexpr int NAMEFRAME = 39;   // name prompt
constexpr int QUESTFRAME = 33;  // yes/no question
constexpr int NOBUTTON = 35;    // "N O", where the delete question starts

bool cancelled(const std::string& text) {
    return !text.empty() && text[0] == 27;
}

}  // namespace

bool LibraryScreen::LIBCHECK(const std::string& S) const {
    int16_t pin = 0;
    SYMBOL_SET kind = UNKNOWN;
    return m_sys.symbol.SYMSEARCHMASTER(S, pin, kind) != -1;
}

bool LibraryScreen::SEARCHSYM(const std::string& E) const {
    // The same exact comparison with every entry 1 to SYMCTRM - 1 as the name test.
    return LIBCHECK(E);
}

bool LibraryScreen::ENTERNAME(std::string& VS_) {
    // A full library (or record storage) is refused before any question.
    if (m_sys.symbol.SYMCTRM >= static_cast<uint16_t>(SYMMAX) || !m_sys.symbol.can_append()) {
        message(MSG_SYMBOL_OVER);
        return false;
    }
    VS_ = MSG_ENTER_NAME;
    m_sys.frames.NAMEINFRAME(NAMEFRAME, VS_);
    if (cancelled(VS_)) return false;
    if (read_whole_number(VS_)) {
        message(MSG_SYMBOL_NUMBER);
        return false;
    }
    VS_ = VS_.substr(0, SYMLENGTH);  // the longest name the library file keeps
    if (LIBCHECK(VS_)) {
        message(MSG_REDEFINITION);
        return false;
    }
    return true;
}

bool LibraryScreen::pick_new_entry(int n) {
    if (!empty()) preview(n);  // erases it
    const int16_t p = PARTSELECT();
    if (p == -1) return false;
    SYM.WOD = VS;
    SYM.PAT = p;
    SYM.TYP = CAMPAT;
    return true;
}

int16_t LibraryScreen::INSCURSOL() {
    int16_t result = -1;
    if (ENTERNAME(VS)) {
        Library& lib = m_sys.symbol;
        const int n = K + Y + (SYSTEMSYM - 1);
        if (pick_new_entry(n) && lib.can_append()) {
            // Entries from n on move up by one number; n's index slot is then free.
            for (int i = lib.SYMCTRM; i >= n + 1; --i) {
                lib.PUTSYMINDEX(static_cast<int16_t>(i),
                                lib.GETSYMINDEX(static_cast<int16_t>(i - 1)));
            }
            if (lib.SYMAPEMASTER(static_cast<int16_t>(n), SYM)) {
                result = 1;
            } else {
                // Refused by the store: move the entries back so none is lost.
                for (int i = n; i < static_cast<int>(lib.SYMCTRM); ++i) {
                    lib.PUTSYMINDEX(static_cast<int16_t>(i),
                                    lib.GETSYMINDEX(static_cast<int16_t>(i + 1)));
                }
            }
        }
        redraw_list();
        if (!empty()) preview(n);
        OY = Y;
    }
    m_sys.mainmenu.STATBOX();
    return result;
}

int16_t LibraryScreen::APPENDCURSOL() {
    int16_t result = -1;
    if (ENTERNAME(VS)) {
        Library& lib = m_sys.symbol;
        if (pick_new_entry(K + Y + (SYSTEMSYM - 1)) && lib.SYMADDMASTER(SYM) != -1) {
            // The cursor goes to the new last entry.
            const int symctrm = lib.SYMCTRM;
            if (YMAX + SYSTEMSYM < symctrm) {
                K = symctrm - YMAX - SYSTEMSYM;
                Y = YMAX;
            } else {
                K = 0;
                Y = symctrm - SYSTEMSYM;
            }
            m_sys.wemscren.SETMOUSESTEP(0, Y, 4);
            result = 1;
        }
        redraw_list();
        if (!empty()) preview(K + Y + (SYSTEMSYM - 1));
        OY = Y;
    }
    m_sys.mainmenu.STATBOX();
    return result;
}

int16_t LibraryScreen::DELCURSOL() {
    int16_t result = -1;
    if (empty()) return -1;
    Library& lib = m_sys.symbol;
    const int n = K + Y + (SYSTEMSYM - 1);
    if (!listed(n)) return -1;
    lib.SYMGETMASTER(static_cast<int16_t>(n), SYM);

    m_sys.mousen.PUSHMOUSE();
    m_sys.wemscren.MOUSESETON(NOBUTTON);
    VS = MSG_DELETE_OK;
    int16_t answer = m_sys.frames.ANSERFRAME(QUESTFRAME, VS, 15);
    m_sys.mousen.POPMOUSE();

    if (answer == 0) {
        preview(n);
        // The entries after n move down by one number.
        lib.SYMCTRM = static_cast<uint16_t>(lib.SYMCTRM - 1);
        for (int i = n; i < static_cast<int>(lib.SYMCTRM); ++i) {
            lib.PUTSYMINDEX(static_cast<int16_t>(i), lib.GETSYMINDEX(static_cast<int16_t>(i + 1)));
        }
        // The cursor goes to the entry before the deleted one.
        if (Y > 1) {
            Y = Y - 1;
            m_sys.wemscren.SETMOUSESTEP(0, Y, 4);
        } else if (K > 0) {
            K = K - 1;
        }
        LIBLIST();
        if (!empty()) {
            LIBBAR();
            preview(K + Y + (SYSTEMSYM - 1));
        }
        OY = Y;
        result = 1;
    }
    m_sys.mainmenu.STATBOX();
    return result;
}

int16_t LibraryScreen::RENAMECURSOL() {
    if (empty()) return -1;
    const int n = K + Y + (SYSTEMSYM - 1);
    if (!listed(n)) return -1;
    SYMREC rec;
    m_sys.symbol.SYMGETMASTER(static_cast<int16_t>(n), rec);
    if (rec.PAT == -1) return -1;  // an entry without a unit keeps its name

    VS = MSG_ENTER_NAME;
    m_sys.frames.NAMEINFRAME(NAMEFRAME, VS);
    if (cancelled(VS)) return -1;
    if (read_whole_number(VS)) {
        message(MSG_SYMBOL_NUMBER);
        return -1;
    }
    VS = VS.substr(0, SYMLENGTH);
    // The entry's own name counts too: giving it its name again is refused.
    if (LIBCHECK(VS)) {
        message(MSG_REDEFINITION);
        return -1;
    }
    rec.WOD = VS;
    m_sys.symbol.SYMPUTMASTER(static_cast<int16_t>(n), rec);
    LIBLIST();
    LIBBAR();
    return 1;
}

}  // namespace korv
