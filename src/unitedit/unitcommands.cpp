// The commands of the unit list: edit, set up, delete, rename. Each works on the slot
// under the cursor and says whether it changed anything.
#include <cctype>

#include "ui/dialogs.h"
#include "unitedit/unitlist.h"

namespace korv {

namespace {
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

bool cancelled(const std::string& text) {
    return !text.empty() && text[0] == KEY_ESC;  // the text of a cancelled prompt
}

// "USED BY 12 LIBRARY ENTRIES.. ENTER ANYKEY"; at most 43 characters (1,949 entries can
// use one unit), inside the message frame.
std::string users_message(int users) {
    return "USED BY " + std::to_string(users) +
           (users == 1 ? " LIBRARY ENTRY.. ENTER ANYKEY" : " LIBRARY ENTRIES.. ENTER ANYKEY");
}
}  // namespace

void UnitListScreen::message(const std::string& text) {
    show_message(m_pointer, m_placement, m_frames, text);
}

bool UnitListScreen::name_check(std::string& text) {
    if (cancelled(text)) return false;
    if (read_whole_number(text)) {
        message(kSymbolError);
        return false;
    }
    if (text.size() > SYMNAME_MAX) text.resize(SYMNAME_MAX);
    // Every slot in use counts, the one being renamed included.
    if (m_units.name_in_use(text)) {
        message(kRedefinition);
        return false;
    }
    return true;
}

void UnitListScreen::recover() {
    {
        ErasedPointer hidden(m_pointer);
        m_work.draw(ON);
    }
    m_title.repaint_all = true;
    m_title.draw();
    m_planes.set_mode(GXOR);
    m_icons.fill_frame(icon::UNIT_LIST_FRAME);
    m_icons.draw_plate(icon::UNIT_LIST_TITLE);
    paint_rows();
    paint_bar();
    preview(current_slot());
}

Changed UnitListScreen::edit_unit() {
    const int s = current_slot();
    if (!in_use(s)) return Changed::no;
    PinEditor& pins = m_pins;
    pins.load_pins(s);
    preview(s);
    const int16_t answer = pins.run();
    Changed result = Changed::no;
    bool refused = false;
    if (answer > -1) {
        if (pins.store_pins(s)) {
            result = Changed::yes;
        } else {
            refused = true;  // the store is full: the old record stays
        }
    }
    recover();
    if (refused) message(kOutOfMemory);
    return result;
}

bool UnitListScreen::ask_new_unit() {
    const UnitStore& u = m_units;
    if (uint32_t{u.UNITTOTAL} + kSetupReserve >= static_cast<uint32_t>(UNITMAX) ||
        u.UNITCTR > kSetupUnitLimit) {
        message(kOutOfMemory);
        return false;
    }
    std::string text = kSetupPrompt;
    m_frames.ask_name(kPromptFrame, text);
    if (!name_check(text)) return false;
    m_new_name = text;
    text = kPinPrompt;
    m_frames.ask_name(kPromptFrame, text);
    if (cancelled(text)) return false;
    const std::optional<int64_t> n = read_whole_number(text);
    if (n && *n >= 1 && *n <= PinEditor::PINMAX) {
        m_pin_count = static_cast<int16_t>(*n);
        return true;
    }
    message(kInvalidPins);
    return false;
}

Changed UnitListScreen::set_up_unit() {
    const int s = current_slot();
    Changed result = Changed::no;
    if (in_use(s)) {
        message(kUnexpectedSetup);
    } else if (ask_new_unit()) {
        PinEditor& pins = m_pins;
        pins.new_pins(m_pin_count);
        pins.pins_set = m_pin_count;
        const int16_t answer = pins.run();
        bool refused = false;
        if (answer > -1) {
            // A store that refuses the record creates no unit.
            if (m_units.create_unit(static_cast<int16_t>(s), m_new_name, pins.unit_record(s))) {
                result = Changed::yes;
            } else {
                refused = true;
            }
        }
        recover();
        if (refused) message(kOutOfMemory);
    }
    m_title.draw();
    return result;
}

Changed UnitListScreen::delete_unit() {
    const int s = current_slot();
    Changed result = Changed::no;
    if (in_use(s)) {
        // Entries bound to the unit lose it: say how many before the question.
        const int users = m_library.entries_using_unit(static_cast<int16_t>(s));
        if (users > 0) message(users_message(users));
        const int16_t answer =
            ask_question(m_pointer, m_placement, m_frames, kDeleteQuestion, icon::NO_BUTTON);
        if (answer == 0) {
            preview(s);
            m_units.delete_unit(static_cast<int16_t>(s));
            paint_rows();
            paint_bar();
            result = Changed::yes;
        }
    }
    m_title.draw();
    return result;
}

Changed UnitListScreen::rename_unit() {
    const int s = current_slot();
    if (!in_use(s)) return Changed::no;
    std::string text = kRenamePrompt;
    m_frames.ask_name(kPromptFrame, text);
    if (!name_check(text)) return Changed::no;
    m_units.UNITNAME[s].SYM = text;
    paint_rows();
    paint_bar();
    return Changed::yes;
}

}  // namespace korv
