#include "shell/main_menu.h"

#include <filesystem>

#include "base/quote.h"
#include "store/discarded.h"
#include "store/disk_copy.h"
#include "ui/dialogs.h"
#include "ui/messages.h"
#include "ui/poll.h"

namespace korv {

namespace {
constexpr int kItems = 5;  // items 1 .. 5; entry 6 is the frame

// The last name of the data folder ("/" for the root).
std::string folder_name(const DataFolder& folder) {
    const std::filesystem::path path(folder.absolute());
    const std::string name = path.filename().string();
    return name.empty() ? path.string() : name;
}
const char* const kAskLibrary = "REPLACE LIBRARY FILE  [Y] or [N]";
const char* const kAskUnits = "REPLACE UNIT FILE  [Y] or [N]";
// Asked after YES when the file on disk is no longer the one loaded: another program, or
// another copy of this one, saved it meanwhile.
const char* const kAskLibraryChanged = "LIBRARY FILE CHANGED  REPLACE [Y] or [N]";
const char* const kAskUnitsChanged = "UNIT FILE CHANGED  REPLACE [Y] or [N]";
const char* const kFileWriteError = message_text::kFileWrite;

// After an editor's visit that changed something: whether its file now differs from what
// was saved. Only a Ctrl+S during the visit makes the history the judge; otherwise the
// visit's word stands.
template <class History>
bool changed_since_save(bool saved_in_visit, const History* history) {
    return !saved_in_visit || history == nullptr || history->modified();
}

}  // namespace

void MainMenu::note_change() {
    m_changed = true;
    update_title();
}

void MainMenu::note_undo(bool library, bool modified) {
    (library ? library_changed : units_changed) = modified ? 1 : -1;
    if (modified) (library ? m_library_saved : m_units_saved) = false;
    // The flags say it all from here: the editor reports a new change as it comes.
    m_changed = false;
    update_title();
}

void MainMenu::update_title() {
    const TitleDetail detail{m_folder, m_changed || library_changed != -1 || units_changed != -1};
    if (m_title_given && detail == m_title_shown) return;
    m_title_shown = detail;
    m_title_given = true;
    m_platform.set_title_detail(detail.folder, detail.modified);
}

void MainMenu::init_screen() {
    ErasedPointer hidden(m_pointer);
    m_work.draw(ON);
}

void MainMenu::message(const std::string& text) {
    show_message(m_pointer, m_placement, m_frames, text);
}

int MainMenu::question(const std::string& text) {
    return ask_question(m_pointer, m_placement, m_frames, text, icon::YES_BUTTON);
}

bool MainMenu::run_item(int y) {
    bool exit_chosen = false;
    switch (y) {
        case WEMLIBEDIT:
            m_library_saved_in_visit = false;
            if (m_library_editor.visit() == Changed::yes &&
                changed_since_save(m_library_saved_in_visit, library_history)) {
                library_changed = 1;
                m_library_saved = false;
            }
            break;
        case WEMUNITEDIT:
            m_units_saved_in_visit = false;
            if (m_unit_editor.visit() == Changed::yes &&
                changed_since_save(m_units_saved_in_visit, unit_history)) {
                units_changed = 1;
                m_units_saved = false;
            }
            break;
        case WEMLIBLIST:
            if (m_library.next_entry() > 50) {
                m_listings.print_library_list();
            } else {
                message("LIBRARY NOT FOUND... ENTER ANYKEY");
            }
            break;
        case WEMUNITLIST:
            if (m_units.units_in_use() > 0) {
                m_listings.print_unit_list();
            } else {
                message("UNIT NOT FOUND... ENTER ANYKEY");
            }
            break;
        case WEMFINE:
            exit_chosen = true;
            break;
        default:
            break;
    }
    m_title.draw();
    return exit_chosen;
}

void MainMenu::select() {
    m_exit_chosen = run_item(m_highlight.row);
    update_title();
    init_screen();
    m_title.repaint_all = true;
    m_title.draw();
    m_highlight.paint_menu();
    m_highlight.paint_highlight(m_highlight.row, m_highlight.row);
    if (m_exit_chosen) m_leaving = true;
}

MainMenu::Saved MainMenu::save_library(SaveReport& report) {
    if (m_data.library_changed_on_disk() && question(kAskLibraryChanged) != 0) {
        return Saved::other_version_kept;
    }
    if (!m_data.save_library(&report)) return Saved::failed;
    m_library_saved = true;
    if (library_history != nullptr) library_history->mark_saved();
    return Saved::yes;
}

MainMenu::Saved MainMenu::save_units(SaveReport& report) {
    if (m_data.units_changed_on_disk() && question(kAskUnitsChanged) != 0) {
        return Saved::other_version_kept;
    }
    if (!m_data.save_units(&report)) return Saved::failed;
    m_units_saved = true;
    if (unit_history != nullptr) unit_history->mark_saved();
    return Saved::yes;
}

void MainMenu::save_now() {
    // Changed: as the exit question would ask, or, during a visit, as the history says.
    const bool library = (library_changed != -1 && !m_library_saved) ||
                         (library_history != nullptr && library_history->modified());
    const bool units = (units_changed != -1 && !m_units_saved) ||
                       (unit_history != nullptr && unit_history->modified());
    if (!library && !units) {
        m_platform.notify("nothing to save");
        return;
    }
    SaveReport report;
    Saved outcome = Saved::yes;
    std::string written;
    if (library) {
        outcome = save_library(report);
        if (outcome == Saved::yes) {
            library_changed = -1;
            m_library_saved_in_visit = true;
            written = m_data.saved_files(true, false).front();
        }
    }
    if (outcome == Saved::yes && units) {
        outcome = save_units(report);
        if (outcome == Saved::yes) {
            units_changed = -1;
            m_units_saved_in_visit = true;
            for (const std::string& f : m_data.saved_files(false, true))
                written += (written.empty() ? "" : ", ") + f;
        }
    }
    if (outcome == Saved::yes) m_changed = false;
    update_title();
    if (outcome == Saved::failed) {
        tell_failed_save(report);
        m_platform.notify("not saved: " + report.failed +
                          (report.reason.empty() ? "" : " (" + report.reason + ")"));
        return;
    }
    if (outcome == Saved::other_version_kept) {
        m_platform.notify("not saved: the file on disk was changed by another program");
        return;
    }
    m_platform.notify("saved: " + written);
}

// The questions at the end, in their order, and the saves in theirs: tezo.lib, then
// tezo.nam and tezo.unt as one save. A save that fails is reported and the run goes on, so
// the operator can make room or fix the folder and leave again; the old files are whole. A
// file that another program saved since it was loaded is replaced only when the operator
// says so again; otherwise the run goes on with the changes in memory and the flags kept.
// A session lost meanwhile ends in recovery files instead.
bool MainMenu::exit_questions() {
    if (m_platform.session_lost()) return rescue();
    m_keys.asking_exit = true;
    Saved outcome = Saved::yes;
    SaveReport report;
    bool discarded = false;  // a question answered N: those changes are given up
    if (library_changed != -1) {
        if (question(kAskLibrary) == 0) {
            ++yes_answers;
            outcome = save_library(report);
        } else {
            discarded = true;
        }
    }
    if (outcome == Saved::yes && units_changed != -1) {
        if (question(kAskUnits) == 0) {
            ++yes_answers;
            outcome = save_units(report);
        } else {
            discarded = true;
        }
    }
    m_keys.asking_exit = false;
    if (m_platform.session_lost()) return rescue();
    if (outcome == Saved::yes) {
        if (discarded) keep_discarded();
        return true;
    }
    // The run goes on: a pending close request is dropped so that the menu waits.
    m_platform.set_quit_requested(false);
    if (outcome == Saved::failed) tell_failed_save(report);
    return false;
}

void MainMenu::tell_failed_save(const SaveReport& report) {
    // Old bytes that could not be put back into their file are named on the console.
    if (!report.kept.empty()) {
        m_platform.console_write("[ ERROR ]  Old File Kept .. " + quoted_for_terminal(report.kept) +
                                 "\n");
    }
    rescue_failed_save(report);
    message(kFileWriteError);
}

// Changes that no save wrote go to recovery files beside the data files, under a suffix
// that no file there has yet (recovery_suffix), and the console names each one. Where the
// folder takes no new file, they go to the backup folder instead, so that nothing is lost.
bool MainMenu::rescue() {
    const bool library = library_changed != -1 && !m_library_saved;
    const bool units = units_changed != -1 && !m_units_saved;
    if (!library && !units) return true;
    m_rescued.clear();
    auto tell = [&](bool written, const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            if (written) m_rescued.push_back(m_data.folder.full_path(name));
            m_platform.console_write((written ? "[ NOTICE ]  Recovery File Written .. "
                                              : "[ ERROR ]  Recovery File Not Written .. ") +
                                     quoted_for_terminal(name) + "\n");
        }
    };
    // The files of one session share a suffix that is free in the folder they go to.
    auto suffix_in = [&](const std::string& folder) {
        return m_data.recovery_suffix(library, units, folder);
    };
    const std::string suffix = suffix_in(std::string());
    std::string elsewhere;  // the backup folder, once it is needed
    std::string suffix_there;
    auto fall_back = [&] {
        if (elsewhere.empty()) {
            elsewhere = make_backup_folder();
            if (!elsewhere.empty()) suffix_there = suffix_in(elsewhere);
        }
        return !elsewhere.empty();
    };
    if (library) {
        std::vector<std::string> names;
        bool written = m_data.save_library_recovery(suffix, names);
        if (!written && fall_back()) {
            tell(false, names);
            written = m_data.save_library_recovery(suffix_there, names, elsewhere);
        }
        tell(written, names);
    }
    if (units) {
        std::vector<std::string> names;
        bool written = m_data.save_units_recovery(suffix, names);
        if (!written && fall_back()) {
            tell(false, names);
            written = m_data.save_units_recovery(suffix_there, names, elsewhere);
        }
        tell(written, names);
    }
    return true;
}

void MainMenu::look_at_data_files() {
    // A save that a kill cut short is finished first, then its leftovers go.
    m_data.finish_saves();
    remove_incomplete_discarded_sets();
    for (const std::string& name : m_data.recovery_files()) {
        m_platform.console_write("[ NOTICE ]  Recovery File Found .. " + quoted_for_terminal(name) +
                                 "\n");
    }
    tell_read_only();
}

void MainMenu::run() {
    look_at_data_files();
    units_changed = -1;
    library_changed = -1;
    m_library_saved = false;
    m_units_saved = false;
    m_exit_chosen = false;
    m_changed = false;
    m_folder = data_folder.empty() ? folder_name(m_data.folder) : data_folder;
    update_title();
    SavedPointer saved_pointer(m_pointer);
    m_pointer.hide();
    m_highlight.start(kItems);

    m_menus.make_current(m_menus.WEMMENU);
    m_planes.clear(0);
    init_screen();
    m_title.repaint_all = true;
    m_title.draw();

    m_placement.limit_pointer_steps(0, 0, 0, kItems + 1);
    m_placement.pointer_to_step(0, m_highlight.row, 5);
    m_pointer.clear_event();

    m_highlight.paint_menu();
    m_highlight.paint_highlight(m_highlight.row, m_highlight.row);

    for (;;) {
        m_leaving = false;
        poll_until(
            m_pointer, m_keys, [&] { return m_leaving; },
            [&](const PollEvent& event) {
                m_highlight.follow_pointer(event);
                // Read as it stands after each step: select() runs the editors.
                if (m_pointer.event_bits & MOUSESIGLBUTTONPUSH) select();
            },
            [&](uint16_t code) {
                if (code == KEY_CTRL_S) {
                    save_now();
                    return;
                }
                switch (m_highlight.answer_key(code)) {
                    case HighlightMenu::KeyAnswer::choose:
                        select();
                        break;
                    case HighlightMenu::KeyAnswer::leave:
                        m_leaving = true;
                        break;
                    case HighlightMenu::KeyAnswer::moved:
                    case HighlightMenu::KeyAnswer::other:
                        break;
                }
            },
            [&] {
                if (on_poll) on_poll();
            });
        if (exit_questions()) break;
    }
}

}  // namespace korv
