// ERROR ADD: part names reported as ERROR PARTS : name in an error list (a file with the
// extension err in the work directory) become library entries without a unit.
#include <string>

#include "libedit/library_screen.h"
#include "ui/messages.h"

namespace korv {

namespace {
constexpr int kErrorFileTitle = icon::ERROR_FILE_TITLE;
constexpr int kErrorFileFrame = icon::ERROR_FILE_FRAME;

// A list longer than this takes a noticeable while (every name is compared with the whole
// library): a notice says so while it is read, and the window is kept answering.
constexpr std::size_t kLongList = std::size_t{256} << 10;
// Tokens read between two turns of the window.
constexpr unsigned kTokensPerTurn = 4096;

// What the window's title says when an import has ended.
std::string added_notice(long added) {
    std::string text = "error list read: ";
    if (added == 0) {
        text += "no names";
    } else {
        text += std::to_string(added);
        text += added == 1 ? " name" : " names";
    }
    text += " added";
    return text;
}
}  // namespace

Changed LibraryScreen::import_error_list() {
    Changed result = Changed::no;
    std::string name;
    int16_t r = m_file_selector.select(m_system_file.WORKPATH, "err", name, kErrorFileTitle,
                                       kErrorFileFrame);
    if (name.size() == 1 && name[0] == KEY_ESC) return Changed::no;  // cancelled
    if (r > -1) {
        // The file is opened under the name the selector found in the folder, so an
        // error list named BOM.ERR imports like bom.err.
        std::string path = m_file_selector.chosen_real_path();
        if (path.empty()) path = m_system_file.WORKPATH + name + ".err";
        m_import_full = false;
        if (load_error_list(path)) {
            result = Changed::yes;
            redraw_list();
            // A partial import must not pass unnoticed.
            if (m_import_full) message(message_text::kSymbolOver);
        } else {
            // Chosen but not readable (too large, no regular file, the system refused):
            // the message of a missing error list, and the notice says why.
            m_keys.notify("error list not read: " + path + ": " + m_tokens.refusal().reason);
            message(message_text::kFileNotFound);
        }
    } else {
        message(message_text::kFileNotFound);
    }
    return result;
}

bool LibraryScreen::load_error_list(const std::string& path) {
    TokenReader& tok = m_tokens;
    if (!tok.open_token_file(path)) return false;

    std::string s;
    int16_t tc = 0;
    int16_t sw = 0;
    // The end token is the one whose text is the character 26: a word that names a library
    // entry of the kind EOFSYM comes back with that kind too, and must not end the import.
    bool at_end = false;
    const bool long_list = tok.size() > kLongList;
    if (long_list) {
        m_frames.open_notice(icon::MESSAGE_FRAME, message_text::kErrorListReading);
        m_keys.keep_window_alive();
    }
    unsigned tokens = 0;
    long added = 0;
    auto next = [&] {
        SYMBOL_SET kind = tok.next_token(s, tc, sw);
        at_end = kind == EOFSYM && s == std::string(1, '\x1A');
        if (long_list && ++tokens % kTokensPerTurn == 0) m_keys.keep_window_alive();
    };
    next();  // the first token is not looked at
    while (!at_end) {
        next();
        if (at_end || s != "ERROR") continue;
        next();
        if (at_end || s != "PARTS") continue;
        next();
        if (at_end || s != ":") continue;
        next();  // the part name
        if (at_end) continue;
        std::string name = s.substr(0, SYMLENGTH);
        if (name_in_library(name)) continue;  // every name is added at most once
        SYMREC e;
        e.WOD = name;
        e.PAT = -1;
        e.TYP = CAMPAT;
        // A full library takes no more entries; the file is still read to its end.
        if (m_library.add_entry(e) == -1) {
            m_import_full = true;
        } else {
            ++added;
        }
    }
    tok.close_token_file();
    if (long_list) m_frames.close_notice();
    m_keys.notify(added_notice(added));
    return true;
}

}  // namespace korv
