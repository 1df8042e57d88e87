// The paged list that every list screen is (the library list, the unit list, the unit
// picker, the file selector): the jumps, going to an entry, the cursor keys, Home/End,
// ROLL UP/DOWN, the wheel and the pointer, with one table of navigation keys. A screen
// derives from it and keeps its painting, its preview and its commands.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "ui/keyboard.h"
#include "ui/list_commands.h"
#include "ui/paging_cursor.h"
#include "ui/pointer.h"
#include "ui/poll.h"

namespace korv {

// What a navigation key does to the cursor.
enum class ListMove { up, down, page_forward, page_back, top, last, find, find_again };

struct NavigationKey {
    uint16_t code;
    ListMove move;
    bool jump_letter;  // T or L: a list without jump letters leaves them to its commands
};

// The navigation keys of every list.
inline constexpr NavigationKey kNavigationKeys[] = {
    {KEY_UP, ListMove::up, false},
    {KEY_DOWN, ListMove::down, false},
    {KEY_ROLLUP, ListMove::page_forward, false},
    {KEY_ROLLDOWN, ListMove::page_back, false},
    {KEY_HOME, ListMove::top, false},
    {KEY_HELP, ListMove::last, false},  // End
    {'T', ListMove::top, true},
    {'t', ListMove::top, true},
    {'L', ListMove::last, true},
    {'l', ListMove::last, true},
    {'F', ListMove::find, false},
    {'f', ListMove::find, false},
    {KEY_F3, ListMove::find_again, false},  // the text looked for last
};

// The first two items of every list's function menu.
constexpr int kJumpTopItem = 0;   // JUMP  TOP
constexpr int kJumpLastItem = 1;  // JUMP  LAST

// The cursor of a paged list and the steps every list takes; the screen paints.
// The entries are counted from 0; row r (1 to page_rows) shows entry first_entry + r - 1.
class PagedList : protected PagingCursor {
  public:
    // How a list meets the pointer and the keys.
    struct Layout {
        int row_height_px;       // the pointer's y div this is the cursor row
        int key_pointer_offset;  // after a cursor key the pointer goes this far into the row
        bool jump_letters;       // T and L jump to the top and the last entry
    };

  protected:
    PagedList(Pointer& pointer, Layout layout) : m_pointer(pointer), m_layout(layout) {}
    ~PagedList() = default;
    // A copy is a fresh visit of the same screen.
    PagedList(const PagedList&) = default;
    PagedList& operator=(const PagedList&) = delete;

    // The state a visit starts with: 16 rows, the first entry in row 1 under the bar.
    void start_at_top();
    // The poll loop of a list, until LEAVING: the pointer and the wheel move the cursor,
    // then ON_BUTTONS acts on the event's presses; a key goes to ON_KEY; ON_PASS runs first
    // at every pass.
    template <class OnButtons, class OnKey, class OnPass = poll_detail::NoPass>
    void poll_list(Keyboard& keys, const bool& leaving, OnButtons on_buttons, OnKey on_key,
                   OnPass on_pass = {}) {
        poll_until(
            m_pointer, keys, [&] { return leaving; },
            [&](const PollEvent& event) {
                follow_pointer(event);
                on_buttons(event);
            },
            on_key, on_pass);
    }
    // Acts on a navigation key of the table; false for any other key.
    bool navigate(uint16_t code);
    // A key of an editor's list: a navigation key; Ctrl+Z or Ctrl+Y (and Ctrl+Shift+Z)
    // calls UNDO with whether it is a redo; RETURN calls MENU (the function menu); any
    // other key calls RUN with the row of COMMANDS it runs (-1 when none).
    template <class Commands, std::size_t N, class Undo, class Menu, class Run>
    void answer_editor_key(uint16_t code, const std::array<ListCommand<Commands>, N>& commands,
                           Undo undo, Menu menu, Run run) {
        if (navigate(code)) return;
        if (code == KEY_UNDO || code == KEY_REDO) {
            undo(code == KEY_REDO);
        } else if (code == KEY_RETURN) {
            menu();
        } else {
            run(command_for_key(commands, code));
        }
    }
    // Runs row ITEM of COMMANDS, the item chosen in the list's function menu (-1:
    // cancelled, nothing): a jump, SCREEN's command (CHANGED set when it changed
    // something), or EXIT, which calls LEAVE.
    template <class Commands, std::size_t N, class Leave>
    void run_menu_item(int item, Commands& screen,
                       const std::array<ListCommand<Commands>, N>& commands, bool& changed,
                       Leave leave) {
        if (item < 0 || item >= static_cast<int>(N)) return;
        const ListCommand<Commands>& command = commands[static_cast<std::size_t>(item)];
        switch (command.action) {
            case ListAction::jump_to_top:
                jump_to_top();
                break;
            case ListAction::jump_to_last:
                jump_to_last();
                break;
            case ListAction::command:
                if ((screen.*command.run)() == Changed::yes) changed = true;
                break;
            case ListAction::leave:
                leave();
                break;
        }
    }
    // The pointer moved (its row follows), or the wheel turned (a cursor key a notch).
    void follow_pointer(const PollEvent& event);
    // Cursor up (STEP -1) or down (1): the cursor moves and the pointer is put into the
    // new row, so that pointer and keys agree.
    void cursor_key(int step);
    // After `row` changed: scrolls at the edges, moves the bar and the preview.
    void move_cursor();  // MOVECURSOL, LIBCURSOR, UNITCURSOR, PARTCURSOR
    // The jumps; each repaints the page, the bar and the preview and puts the pointer on
    // the cursor row. Nothing on an empty list; a page on from the last entry and a page
    // back from the first do nothing.
    void jump_to_top();     // TOPCURSOL
    void jump_to_last();    // LASTCURSOL
    void page_on();         // ROLLUPCURSOL
    void page_back_jump();  // ROLLDOWNCURSOL
    // The cursor onto ENTRY: on the page shown the bar and the preview move as with the
    // cursor keys; otherwise the page starts at the entry (or is the last page) and is
    // repainted as by a jump.
    void go_to_entry(int entry);
    // The pointer into the cursor row, OFFSET pixels right of and below its corner.
    void put_pointer_on_row(int offset);
    // The pointer kept to rows 0 to LAST_ROW of the list's column.
    void limit_pointer_to_rows(int last_row);
    // The steps that end every jump: page, bar, preview, pointer; also after the entries
    // changed under the cursor (an undo), as the page must be drawn again.
    void finish_jump();

    Pointer& m_pointer;

    // The screen's part.
    virtual int entry_count() const = 0;
    virtual int rows_shown() const = 0;  // the rows that show an entry
    virtual void paint_rows() = 0;       // every row of the page
    // The page after a jump: the rows, and whatever else the screen draws again then.
    virtual void paint_page() { paint_rows(); }
    virtual void paint_bar() = 0;  // row bar_row plain, the cursor row highlighted
    // Draws (or, drawn again, erases) the preview of ENTRY; lists without one draw nothing.
    virtual void preview(int /*entry*/) {}
    // FIND (AGAIN: the text looked for last); lists that cannot find do nothing.
    virtual void find(bool /*again*/) {}

  private:
    Layout m_layout;
};

}  // namespace korv
