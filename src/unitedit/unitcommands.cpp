// The commands of the unit list: edit, set up, delete, rename. Each works on the slot
// under the cursor and returns -1 (nothing changed) or 1 (changed).
#include <cctype>

#include "shell/system.h"
#include "unitedit/unitlist.h"

namespace korv {

namespace {
constexpr int kMessageFrame = 8;
constexpr int kMessageButton = 9;
constexpr int kQuestionFrame = 33;
constexpr int kNoButton = 35;
constexpr int kPromptFrame = 39;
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
    return !T.empty() && T[0] == 27;
}
}  // namespace

void UnitListScreen::error_frame(const std::string& text) {
    m_sys.mousen.PUSHMOUSE();
    m_sys.wemscren.MOUSESETON(kMessageButton);
    VS = text;
    m_sys.frames.WAITFRAME(kMessageFrame, VS, 10);
    m_sys.mousen.POPMOUSE();
}

bool UnitListScreen::name_check() {
    if (cancelled(VS)) return false;
    if (read_whole_number(VS)) {
        error_frame(kSymbolError);
        return false;
    }
    if (VS.size() > SYMNAME_MAX) VS.resize(SYMNAME_MAX);
    // Every slot in use counts, the one being renamed included.
    if (m_sys.unitlib.UNITCHECK(VS)) {
        error_frame(kRedefinition);
        return false;
    }
    return true;
}

void UnitListScreen::recover() {
    m_sys.wemgrapn.INITSCREEN(ON);
    m_sys.wemscren.FIRSTONE = true;
    m_sys.mainmenu.STATBOX();
    m_sys.gfx.SETDRAWMODE(GXOR);
    m_sys.iconlib.FRAMEFILL(129);
    m_sys.iconlib.DISPPLATE(100);
    UNITLIST();
    UNITBAR();
    preview(current_slot());
}

int16_t UnitListScreen::EDITUNIT() {
    const int s = current_slot();
    if (!in_use(s)) return -1;
    PinEditor& pins = m_sys.pineditor;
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
    const UnitStore& u = m_sys.unitlib;
    if (uint32_t{u.UNITTOTAL} + kSetupReserve >= static_cast<uint32_t>(UNITMAX) ||
        u.UNITCTR > kSetupUnitLimit) {
        error_frame(kOutOfMemory);
        return false;
    }
    VS = kSetupPrompt;
    m_sys.frames.NAMEINFRAME(kPromptFrame, VS);
    if (!name_check()) return false;
    VVS = VS;
    VS = kPinPrompt;
    m_sys.frames.NAMEINFRAME(kPromptFrame, VS);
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
        PinEditor& pins = m_sys.pineditor;
        pins.PININIT(PN);
        pins.PINCTR = PN;
        RES = pins.PINMENU();
        bool refused = false;
        if (RES > -1) {
            UnitStore& u = m_sys.unitlib;
            NAMEREC& entry = u.UNITNAME[s];
            const NAMEREC old = entry;
            // The name entry first: the record is stored only for a slot in use.
            entry.SYM = VVS;
            entry.TYP = 0;
            u.UNITCTR = static_cast<int16_t>(u.UNITCTR + 1);
            if (pins.PINCONVOUT(s)) {
                result = 1;
            } else {
                // The store refused the record: the unit is not created.
                entry = old;
                u.UNITCTR = static_cast<int16_t>(u.UNITCTR - 1);
                refused = true;
            }
        }
        recover();
        if (refused) error_frame(kOutOfMemory);
    }
    m_sys.mainmenu.STATBOX();
    return result;
}

int16_t UnitListScreen::DELUNIT() {
    const int s = current_slot();
    int16_t result = -1;
    if (in_use(s)) {
        m_sys.mousen.PUSHMOUSE();
        m_sys.wemscren.MOUSESETON(kNoButton);
        VS = kDeleteQuestion;
        RES = m_sys.frames.ANSERFRAME(kQuestionFrame, VS, 15);
        m_sys.mousen.POPMOUSE();
        if (RES == 0) {
            UnitStore& u = m_sys.unitlib;
            preview(s);
            u.UNITNAME[s].TYP = -1;  // the name text stays in SYM
            u.PUTUNITINDX(static_cast<int16_t>(s), UNIT_NONE);
            u.UNITCTR = u.UNITCOUNT();
            UNITLIST();
            UNITBAR();
            result = 1;
        }
    }
    m_sys.mainmenu.STATBOX();
    return result;
}

int16_t UnitListScreen::RENAMEUNIT() {
    const int s = current_slot();
    if (!in_use(s)) return -1;
    VS = kRenamePrompt;
    m_sys.frames.NAMEINFRAME(kPromptFrame, VS);
    if (!name_check()) return -1;
    m_sys.unitlib.UNITNAME[s].SYM = VS;
    UNITLIST();
    UNITBAR();
    return 1;
}

}  // namespace korv
