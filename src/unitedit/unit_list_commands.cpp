// The commands of the unit list: edit, set up, delete, rename. Each works on the slot
// under the cursor and says whether it changed anything.
#include <cctype>

#include "ui/dialogs.h"
#include "ui/messages.h"
#include "unitedit/unit_list_screen.h"

namespace korv {

namespace {
// A set-up needs this many bytes left below UNITMAX, and at most this many units.
constexpr uint32_t kSetupReserve = 406;
constexpr int kSetupUnitLimit = 1000;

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

std::optional<std::string> UnitListScreen::ask_unit_name(const char* prompt) {
    // Every slot in use counts, the one being renamed included.
    return ask_free_name(m_pointer, m_placement, m_frames, prompt, SYMNAME_MAX,
                         [&](const std::string& name) { return m_units.name_in_use(name); });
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
    const Changed answer = pins.run();
    Changed result = Changed::no;
    bool refused = false;
    if (answer == Changed::yes) {
        if (pins.store_pins(s)) {
            result = Changed::yes;
        } else {
            refused = true;  // the store is full: the old record stays
        }
    }
    recover();
    if (refused) message(message_text::kOutOfMemory);
    return result;
}

bool UnitListScreen::ask_new_unit() {
    if (uint32_t{m_units.bytes_used()} + kSetupReserve >= static_cast<uint32_t>(UNITMAX) ||
        m_units.unit_count() > kSetupUnitLimit) {
        message(message_text::kOutOfMemory);
        return false;
    }
    const std::optional<std::string> name = ask_unit_name(message_text::kUnitSetupPrompt);
    if (!name) return false;
    m_new_name = *name;
    const std::optional<std::string> count = prompt_line(m_frames, message_text::kPinCountPrompt);
    if (!count) return false;
    const std::optional<int64_t> n = read_whole_number(*count);
    if (n && *n >= 1 && *n <= PinEditor::PINMAX) {
        m_pin_count = static_cast<int16_t>(*n);
        return true;
    }
    message(message_text::kInvalidPins);
    return false;
}

Changed UnitListScreen::set_up_unit() {
    const int s = current_slot();
    Changed result = Changed::no;
    if (in_use(s)) {
        message(message_text::kUnexpectedSetup);
    } else if (ask_new_unit()) {
        PinEditor& pins = m_pins;
        pins.new_pins(m_pin_count);
        pins.pins_set = m_pin_count;
        const Changed answer = pins.run();
        bool refused = false;
        if (answer == Changed::yes) {
            // A store that refuses the record creates no unit.
            if (m_units.create_unit(static_cast<int16_t>(s), m_new_name, pins.unit_record(s))) {
                result = Changed::yes;
            } else {
                refused = true;
            }
        }
        recover();
        if (refused) message(message_text::kOutOfMemory);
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
        const int16_t answer = ask_question(m_pointer, m_placement, m_frames,
                                            message_text::kDeleteUnitQuestion, icon::NO_BUTTON);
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
    const std::optional<std::string> name = ask_unit_name(message_text::kUnitRenamePrompt);
    if (!name) return Changed::no;
    m_units.rename_slot(s, *name);
    paint_rows();
    paint_bar();
    return Changed::yes;
}

}  // namespace korv
