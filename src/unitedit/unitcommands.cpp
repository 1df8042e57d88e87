// The commands of the unit list: edit, set up, delete, rename. Each works on the slot
// under the cursor and returns -1 (nothing changed) or 1 (changed).
#include <cctype>

#include "unitedit/unitlist.h"

namespace korv {

namespace {
constexpr int kMessageFrame = icon::MESSAGE_FRAME;
constexpr int kMessageButton = icon::MESSAGE_BUTTON;
constexpr int kQuestionFrame = icon::QUESTION_FRAME;
constexpr int kNoButton = icon::NO_BUTTON;
constexpr int kPromptFrame = icon::NAME_PROMPT;
// A set-up needs this many bytes left below UNITMAX, and at most this many units.
constexpr uint32_t kSetupReserve = 406;
constexpr int kSetupUnitLimit = 1000;

const std::string kOutOfMemory = "ERROR OUT OF MEMORY...  ENTER ANYKEY";
const std::string kSymbolError = "ERROR SYMBOL.. ENTER ANYKEY";
const std::string kRedefinition = "ERROR REDEFINITION NAME... ENTER ANYKEY";
const std::string kInvalidPins = "ERROR INVALID PIN NUMBER...  ENTER ANYKEY";
const std::string kUnexpectedSetup = "UNEXPECTED SETUP... ENTER ANYKEY";
const std::string kSetupPrompt = "ENTER UNIT NAME  : ";
const std::string kRenamePrompt = "ENTER UNIT NAME : ";
const std::string kPinPrompt = "ENTER MAX PIN NUMBER : ";
const std::string kDeleteQuestion = "DELETE UNIT   OK ?   [Y]es or [N]o : ";

bool cancelled(const std::string& T) {
    return !T.empty() && T[0] == KEY_ESC;  // the text of a cancelled prompt
}

// "USED BY 12 LIBRARY ENTRIES.. ENTER ANYKEY"; at most 43 characters (1,949 entries can
// use one unit), inside the message frame.
std::string users_message(int users) {
    return "USED BY " + std::to_string(users) +
           (users == 1 ? " LIBRARY ENTRY.. ENTER ANYKEY" : " LIBRARY ENTRIES.. ENTER ANYKEY");
}
}  // namespace

void UnitListScreen::error_frame(const std::string& text) {
    SavedPointer saved_pointer(m_pointer);
    m_placement.MOUSESETON(kMessageButton);
    VS = text;
    m_frames.WAITFRAME(kMessageFrame, VS, 10);
}

bool UnitListScreen::name_check() {
    if (cancelled(VS)) return false;
    if (read_whole_number(VS)) {
        error_frame(kSymbolError);
        return false;
    }
    if (VS.size() > SYMNAME_MAX) VS.resize(SYMNAME_MAX);
    // Every slot in use counts, the one being renamed included.
    if (m_units.name_in_use(VS)) {
        error_frame(kRedefinition);
        return false;
    }
    return true;
}

void UnitListScreen::recover() {
    {
        ErasedPointer hidden(m_pointer);
        m_work.INITSCREEN(ON);
    }
    m_title.FIRSTONE = true;
    m_title.STATBOX();
    m_planes.SETDRAWMODE(GXOR);
    m_icons.FRAMEFILL(icon::UNIT_LIST_FRAME);
    m_icons.DISPPLATE(icon::UNIT_LIST_TITLE);
    paint_rows();
    UNITBAR();
    preview(current_slot());
}

int16_t UnitListScreen::EDITUNIT() {
    const int s = current_slot();
    if (!in_use(s)) return -1;
    PinEditor& pins = m_pins;
    pins.SETPINBUF(s);
    preview(s);
    RES = pins.PINMENU();
    int16_t result = -1;
    bool refused = false;
    if (RES > -1) {
        if (pins.PINCONVOUT(s)) {
            result = 1;
        } else {
            refused = true;  // the store is full: the old record stays
        }
    }
    recover();
    if (refused) error_frame(kOutOfMemory);
    return result;
}

bool UnitListScreen::INSCURSOLSUB() {
    const UnitStore& u = m_units;
    if (uint32_t{u.UNITTOTAL} + kSetupReserve >= static_cast<uint32_t>(UNITMAX) ||
        u.UNITCTR > kSetupUnitLimit) {
        error_frame(kOutOfMemory);
        return false;
    }
    VS = kSetupPrompt;
    m_frames.NAMEINFRAME(kPromptFrame, VS);
    if (!name_check()) return false;
    VVS = VS;
    VS = kPinPrompt;
    m_frames.NAMEINFRAME(kPromptFrame, VS);
    if (cancelled(VS)) return false;
    const std::optional<int64_t> n = read_whole_number(VS);
    if (n && *n >= 1 && *n <= PinEditor::PINMAX) {
        PN = static_cast<int16_t>(*n);
        return true;
    }
    error_frame(kInvalidPins);
    return false;
}

int16_t UnitListScreen::ADDUNIT() {
    const int s = current_slot();
    int16_t result = -1;
    if (in_use(s)) {
        error_frame(kUnexpectedSetup);
    } else if (INSCURSOLSUB()) {
        PinEditor& pins = m_pins;
        pins.PININIT(PN);
        pins.PINCTR = PN;
        RES = pins.PINMENU();
        bool refused = false;
        if (RES > -1) {
            // A store that refuses the record creates no unit.
            if (m_units.create_unit(static_cast<int16_t>(s), VVS, pins.unit_record(s))) {
                result = 1;
            } else {
                refused = true;
            }
        }
        recover();
        if (refused) error_frame(kOutOfMemory);
    }
    m_title.STATBOX();
    return result;
}

int16_t UnitListScreen::DELUNIT() {
    const int s = current_slot();
    int16_t result = -1;
    if (in_use(s)) {
        // Entries bound to the unit lose it: say how many before the question.
        const int users = m_library.entries_using_unit(static_cast<int16_t>(s));
        if (users > 0) error_frame(users_message(users));
        {
            SavedPointer saved_pointer(m_pointer);
            m_placement.MOUSESETON(kNoButton);
            VS = kDeleteQuestion;
            RES = m_frames.ANSERFRAME(kQuestionFrame, VS, 15);
        }
        if (RES == 0) {
            preview(s);
            m_units.delete_unit(static_cast<int16_t>(s));
            paint_rows();
            UNITBAR();
            result = 1;
        }
    }
    m_title.STATBOX();
    return result;
}

int16_t UnitListScreen::RENAMEUNIT() {
    const int s = current_slot();
    if (!in_use(s)) return -1;
    VS = kRenamePrompt;
    m_frames.NAMEINFRAME(kPromptFrame, VS);
    if (!name_check()) return -1;
    m_units.UNITNAME[s].SYM = VS;
    paint_rows();
    UNITBAR();
    return 1;
}

}  // namespace korv
