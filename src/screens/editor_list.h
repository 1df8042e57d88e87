// What both editor lists (the library list, the unit list) do alike: a visit on a fresh copy
// of the screen, the poll loop with the command keys of the list's table, the function menu,
// the change flag that the window's title hears of at once, and undo and redo through the
// list's history.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

#include "screens/title_band.h"
#include "store/history.h"
#include "ui/function_menu.h"
#include "ui/keyboard.h"
#include "ui/list_commands.h"
#include "ui/menu_tables.h"

namespace korv {

// How an editor list reaches the rest of the program.
template <class History>
struct EditorLinks {
    // The edit history, the same for every visit (undo reaches back across visits); none:
    // Ctrl+Z and Ctrl+Y do nothing.
    History* history = nullptr;
    // Called once in a visit, as soon as a command has changed something, so that the
    // window's title can say so before the operator leaves.
    std::function<void()> on_change;
    // Called after an undo or a redo: whether the data still differ from what was loaded or
    // last saved.
    std::function<void(bool modified)> on_history;
    // Ctrl+S: the changed files are written now, as the exit's YES writes them; none: the
    // key does nothing.
    std::function<void()> on_save;
};

// LIST is the paged list the screen is; COMMANDS the command interface its table calls.
template <class List, class Commands, class History, std::size_t N>
class EditorList : public List, public Commands {
  public:
    using Table = std::array<ListCommand<Commands>, N>;

  protected:
    template <class... ListArgs>
    EditorList(const Table& commands, Keyboard& keys, FunctionMenu& function_menu, TitleBand& title,
               EditorLinks<History> links, ListArgs&&... list_args)
        : List(std::forward<ListArgs>(list_args)...),
          m_commands(commands),
          m_keys(keys),
          m_menu(function_menu),
          m_title(title),
          m_links(std::move(links)) {}
    EditorList(const EditorList&) = default;
    EditorList& operator=(const EditorList&) = delete;
    ~EditorList() = default;

    // The menu table of the list's function menu.
    virtual MenuTable function_menu_table() = 0;
    // EXIT: ends the visit (the screen erases what it must first).
    virtual void leave() { m_leaving = true; }
    // After an undo or a redo of DONE: the cursor onto what it changed (before finish_jump
    // draws the page again).
    virtual void place_after_undo(const HistoryMove& done) = 0;
    // After a command: true when it took back steps of its own with Ctrl+Z or Ctrl+Y (the
    // pin editor does), so that whether it changed anything is for the history to say.
    virtual bool took_back_steps() { return false; }

    // Whether a command changed something during the visit.
    Changed visit_result() const { return m_changed ? Changed::yes : Changed::no; }

    // The state every visit starts from.
    void begin_visit() {
        m_changed = false;
        m_leaving = false;
        m_change_reported = false;
        if (m_links.history != nullptr) m_links.history->sync();
    }

    // The visit's poll loop: ON_BUTTONS answers the buttons of a pointer event (after the
    // list followed the pointer), the keys run the table's commands.
    template <class OnButtons>
    void poll_visit(OnButtons on_buttons) {
        this->poll_list(
            m_keys, m_leaving, on_buttons, [&](uint16_t code) { on_key(code); },
            [&] { report_change_once(); });
    }

    // Opens the function menu and runs the item chosen.
    void open_function_menu() { run_item(m_menu.choose(function_menu_table())); }

    // Runs row ITEM of the table (-1: nothing); what it changed becomes one step of the
    // history, named by the row.
    void run_item(int item) {
        this->run_menu_item(item, static_cast<Commands&>(*this), m_commands, m_changed,
                            [&] { leave(); });
        const bool took_back = took_back_steps();
        if (m_links.history == nullptr) return;
        const bool listed = item >= 0 && item < static_cast<int>(N);
        m_links.history->record(listed ? m_commands[static_cast<std::size_t>(item)].history_label
                                       : "");
        // Every step it made may have been taken back, the data left as they were.
        if (took_back) follow_history();
    }

    // Ctrl+Z (REDO false) or Ctrl+Y: the step taken back or made again, the cursor onto
    // what it changed, the list drawn as after a jump, the title told.
    void undo_step(bool redo) {
        History* history = m_links.history;
        if (history == nullptr) return;
        // The preview goes first, while what it shows is still the one drawn.
        this->preview(this->entry_under_bar());
        const HistoryMove done = redo ? history->redo() : history->undo();
        if (!done.done) {
            this->preview(this->entry_under_bar());
            m_keys.notify(redo ? "nothing to redo" : "nothing to undo");
            return;
        }
        place_after_undo(done);
        this->finish_jump();
        m_title.draw();
        m_keys.notify((redo ? "redone: " : "undone: ") + done.label);
        follow_history();
    }

    // After the history moved: back where the data were loaded or last saved, nothing is
    // left to save, so the visit's change flag follows the history.
    void follow_history() {
        const bool modified = m_links.history->modified();
        m_changed = modified;
        m_change_reported = modified;
        if (m_links.on_history) m_links.on_history(modified);
    }

    const Table& m_commands;
    Keyboard& m_keys;
    FunctionMenu& m_menu;
    TitleBand& m_title;
    EditorLinks<History> m_links;

    bool m_changed = false;  // EXT: set once a command changed something
    bool m_leaving = false;  // ESCAPE

  private:
    void on_key(uint16_t code) {
        if (code == KEY_CTRL_S) {
            if (m_links.on_save) m_links.on_save();
            return;
        }
        this->answer_editor_key(
            code, m_commands, [&](bool redo) { undo_step(redo); }, [&] { open_function_menu(); },
            [&](int item) { run_item(item); });
    }
    // The first pass after a command changed something tells on_change, once a visit.
    void report_change_once() {
        if (!m_changed || m_change_reported) return;
        m_change_reported = true;
        if (m_links.on_change) m_links.on_change();
    }

    bool m_change_reported = false;
};

}  // namespace korv
