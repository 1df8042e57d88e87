// The editing commands of the library screen: INSERT, APPEND, DELETE, RENAME, the name
// entry with its tests, and the plain name search of the error-list import.
#include <cstdint>

#include "base/text.h"
#include "libedit/libscreen.h"

namespace korv {

namespace {

constexpr int NAMEFRAME = icon::NAME_PROMPT;
constexpr int QUESTFRAME = icon::QUESTION_FRAME;
constexpr int NOBUTTON = icon::NO_BUTTON;  // where the delete question starts

bool cancelled(const std::string& text) {
    return !text.empty() && text[0] == KEY_ESC;  // the text of a cancelled prompt
}

}  // namespace

bool LibraryScreen::LIBCHECK(const std::string& S) const {
    int16_t pin = 0;
    SYMBOL_SET kind = UNKNOWN;
    return m_library.search_name(S, pin, kind) != -1;
}

bool LibraryScreen::SEARCHSYM(const std::string& E) const {
    // The same exact comparison with every entry 1 to SYMCTRM - 1 as the name test.
    return LIBCHECK(E);
}

bool LibraryScreen::ENTERNAME(std::string& VS_) {
    // A full library (or record storage) is refused before any question.
    if (m_library.SYMCTRM >= static_cast<uint16_t>(SYMMAX) || !m_library.can_append()) {
        message(MSG_SYMBOL_OVER);
        return false;
    }
    VS_ = MSG_ENTER_NAME;
    m_frames.NAMEINFRAME(NAMEFRAME, VS_);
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
        const int n = K + Y + (SYSTEMSYM - 1);
        // The new entry takes number n; the entries from n on move up by one.
        if (pick_new_entry(n) && m_library.insert_entry(static_cast<int16_t>(n), SYM)) {
            result = 1;
        }
        redraw_list();
        if (!empty()) preview(n);
        OY = Y;
    }
    m_title.STATBOX();
    return result;
}

int16_t LibraryScreen::APPENDCURSOL() {
    int16_t result = -1;
    if (ENTERNAME(VS)) {
        Library& lib = m_library;
        if (pick_new_entry(K + Y + (SYSTEMSYM - 1)) && lib.add_entry(SYM) != -1) {
            // The cursor goes to the new last entry.
            K = 0;
            last(count());
            m_placement.SETMOUSESTEP(0, Y, 4);
            result = 1;
        }
        redraw_list();
        if (!empty()) preview(K + Y + (SYSTEMSYM - 1));
        OY = Y;
    }
    m_title.STATBOX();
    return result;
}

int16_t LibraryScreen::DELCURSOL() {
    int16_t result = -1;
    if (empty()) return -1;
    Library& lib = m_library;
    const int n = K + Y + (SYSTEMSYM - 1);
    if (!listed(n)) return -1;
    lib.get_entry(static_cast<int16_t>(n), SYM);

    int16_t answer = -1;
    {
        SavedPointer saved_pointer(m_pointer);
        m_placement.MOUSESETON(NOBUTTON);
        VS = MSG_DELETE_OK;
        answer = m_frames.ANSERFRAME(QUESTFRAME, VS, 15);
    }

    if (answer == 0) {
        preview(n);
        lib.erase_entry(static_cast<int16_t>(n));  // the entries after n move down by one
        // The cursor goes to the entry before the deleted one.
        if (Y > 1) {
            Y = Y - 1;
            m_placement.SETMOUSESTEP(0, Y, 4);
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
    m_title.STATBOX();
    return result;
}

int16_t LibraryScreen::RENAMECURSOL() {
    if (empty()) return -1;
    const int n = K + Y + (SYSTEMSYM - 1);
    if (!listed(n)) return -1;
    SYMREC rec;
    m_library.get_entry(static_cast<int16_t>(n), rec);
    if (rec.PAT == -1) return -1;  // an entry without a unit keeps its name

    VS = MSG_ENTER_NAME;
    m_frames.NAMEINFRAME(NAMEFRAME, VS);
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
    m_library.put_entry(static_cast<int16_t>(n), rec);
    LIBLIST();
    LIBBAR();
    return 1;
}

}  // namespace korv
