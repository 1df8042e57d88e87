/*
 * Runs the main menu as a poll loop around a cursor row: pointer moves, wheel steps and keys
 * change CY, MOVECURSOL brings the highlight from OY to it, and a click or RETURN runs that row's
 * item through select(). The editors' results land in the two change flags, which drive both the
 * window title and the questions asked on leaving. ESCAPE ends the polling, but the menu is left
 * only once exit_questions() reports no failed save; otherwise polling starts again.
 */
#include "shell/mainmenu.h"

#include <filesystem>

#include "ui/poll.h"

namespace korv {

namespace {
constexpr int kItems = 5;  // items 1 .. 5; entry 6 is the frame

// The name of the current folder ("/" for the root); empty when it cannot be told.
std::string current_folder_name() {
    std::error_code ec;
    const std::filesystem::path cwd = std::filesystem::current_path(ec);
    if (ec) return {};
    const std::string name = cwd.filename().string();
    return name.empty() ? cwd.string() : name;
}

}  // namespace

void MainMenu::note_change() {
    m_changed = true;
    update_title();
}

void MainMenu::update_title() {
    const TitleDetail detail{m_folder, m_changed || LIBRARYFLAG != -1 || UNITFLAG != -1};
    // m_title_given lets the first detail through even when it equals the default m_title_shown.
    if (m_title_given && detail == m_title_shown) return;
    m_title_shown = detail;
    m_title_given = true;
    m_platform.set_title_detail(detail.folder, detail.modified);
}

// MOVECURSOL may wrap CY, so the pointer is placed afterwards from the wrapped row: a step of -1
// from row 1 gives 0, which becomes 5.
void MainMenu::cursor_key(int step) {
    CY += step;
    MOVECURSOL();
    m_placement.SETMOUSESTEP(0, CY, 5);
}

void MainMenu::init_screen() {
    ErasedPointer hidden(m_pointer);
    m_work.INITSCREEN(ON);
}

// SW 1 draws the entry highlighted. EN picks the colour pair: with EN 1 it is CR plain and 3
// highlighted, otherwise CN plain and 7 highlighted.
void MainMenu::MENUDSP(int T, int SW) {
    MENUREC r;
    m_menus.GETMENU(T, r);
    int colour;
    if (r.EN == 1) {
        colour = SW == 1 ? 3 : r.CR;
    } else {
        colour = SW == 1 ? 7 : r.CN;
    }
    m_icons.DISPCOLORPLATE(r.ICON, colour);
}

// The plain drawing comes first, so MENUBAR(CY, CY) leaves the row highlighted.
void MainMenu::MENUBAR(int T, int L) {
    MENUDSP(T, 0);
    MENUDSP(L, 1);
}

void MainMenu::MENUDISP() {
    MENUREC r;
    m_menus.GETMENU(WEMEND, r);
    m_icons.FRAMEFILL(r.ICON);
    m_menus.GETMENU(WEMTOP, r);
    m_icons.DISPPLATE(r.ICON);
    for (int i = 1; i <= kItems; ++i) MENUDSP(i, 0);
}

// Rows 0 and below wrap to item 5, rows 6 and above to item 1, and the pointer is moved along. OY
// must still hold the highlighted row here, since it tells which one to draw plain.
void MainMenu::MOVECURSOL() {
    if (CY == OY) return;
    if (CY <= 0) {
        CY = kItems;
        MENUBAR(OY, kItems);
        m_placement.SETMOUSESTEP(0, kItems, 4);
    } else if (CY >= kItems + 1) {
        CY = 1;
        MENUBAR(OY, 1);
        m_placement.SETMOUSESTEP(0, 1, 4);
    } else {
        MENUBAR(OY, CY);
    }
    OY = CY;
}

void MainMenu::message(const std::string& text) {
    SavedPointer saved_pointer(m_pointer);
    m_placement.MOUSESETON(icon::MESSAGE_BUTTON);
    m_frames.WAITFRAME(icon::MESSAGE_FRAME, text, 10);
}

// The pointer is put on the YES button for the question; exit_questions() takes an answer of 0 as
// YES.
int MainMenu::question(const std::string& text) {
    SavedPointer saved_pointer(m_pointer);
    m_placement.MOUSESETON(icon::YES_BUTTON);
    return m_frames.ANSERFRAME(icon::QUESTION_FRAME, text, 15);
}

int16_t MainMenu::EXECSELECT(int Y) {
    int16_t result = 0;
    switch (Y) {
        case WEMLIBEDIT:
            // The flag is only ever raised here, so a later visit that returns -1 does not cancel
            // an earlier change.
            if (m_library_editor.LIBRARYSELECT() != -1) LIBRARYFLAG = 1;
            break;
        case WEMUNITEDIT:
            if (m_unit_editor.UNITSELECT() != -1) UNITFLAG = 1;
            break;
        case WEMLIBLIST:
            if (m_library.SYMCTRM > 50) {
                m_listings.SYMLIST();
            } else {
                message("LIBRARY NOT FOUND... ENTER ANYKEY");
            }
            break;
        case WEMUNITLIST:
            if (m_units.UNITCOUNT() > 0) {
                m_listings.UNITLIST();
            } else {
                message("UNIT NOT FOUND... ENTER ANYKEY");
            }
            break;
        case WEMFINE:
            result = -1;
            break;
        default:
            break;
    }
    m_title.STATBOX();
    return result;
}

void MainMenu::select() {
    EXT = EXECSELECT(CY);
    update_title();
    init_screen();
    // FIRSTONE has to be set before STATBOX, because init_screen() has redrawn the screen and the
    // whole band is needed, not only its counters.
    m_title.FIRSTONE = true;
    m_title.STATBOX();
    MENUDISP();
    MENUBAR(CY, CY);
    if (EXT == -1) ESCAPE = true;
}

// The questions at the end, in their order, and the saves in theirs: tezo.lib, then
// tezo.nam and tezo.unt. A save that fails is reported and the run goes on, so the
// operator can make room or fix the folder and leave again; the old file is whole.
bool MainMenu::exit_questions() {
    m_keys.asking_exit = true;
    bool ok = true;
    if (LIBRARYFLAG != -1 && question("REPLACE LIBRARY FILE  [Y] or [N]") == 0) {
        ++yes_answers;
        ok = m_library.LIBSAVEM();
    }
    // After a failed library save the unit question is skipped. An answer other than YES leaves ok
    // true, so the operator leaves without that save.
    if (ok && UNITFLAG != -1 && question("REPLACE UNIT FILE  [Y] or [N]") == 0) {
        ++yes_answers;
        // The unit file is written only when the name file was saved.
        ok = m_units.UNAMESAVE() && m_units.UNITSAVE(IDSTR);
    }
    m_keys.asking_exit = false;
    if (!ok) {
        // The run goes on: a pending close request is dropped so that the message waits.
        m_platform.set_quit_requested(false);
        message("ERROR FILE WRITE... ENTER ANYKEY");
    }
    return ok;
}

int16_t MainMenu::WEMMAINMENU() {
    UNITFLAG = -1;
    LIBRARYFLAG = -1;
    EXT = -1;
    m_changed = false;
    m_folder = data_folder.empty() ? current_folder_name() : data_folder;
    update_title();
    SavedPointer saved_pointer(m_pointer);
    m_pointer.MOUSEOFF();
    CY = 1;
    OY = 1;

    m_menus.INITMENU(m_menus.WEMMENU);
    m_planes.GCLS(0);
    init_screen();
    m_title.FIRSTONE = true;
    m_title.STATBOX();

    m_placement.SETMOUSEERIASTEP(0, 0, 0, kItems + 1);
    m_placement.SETMOUSESTEP(0, CY, 5);
    m_pointer.clear_event();

    MENUDISP();
    MENUBAR(CY, CY);

    for (;;) {
        // Cleared on each round, or polling would end at once after a failed save.
        ESCAPE = false;
        poll_until(
            m_pointer, m_keys, [&] { return ESCAPE; },
            [&](const PollEvent&) {
                // Read as it stands after each step: select() runs the editors.
                if (m_pointer.MSSIGTYPE & MOUSESIGMOVE) {
                    // Rows are 12 high: position 30 gives row 2, position 5 gives row 0, which
                    // wraps to item 5.
                    CY = m_pointer.MSSIGCURPOSY / 12;
                    MOVECURSOL();
                }
                wheel_steps(m_pointer.MSSIGTYPE, m_pointer.MSSIGWHEEL,
                            [&](int step) { cursor_key(step); });
                // Tested after the move, so a click arriving with a move runs the row just
                // reached.
                if (m_pointer.MSSIGTYPE & MOUSESIGLBUTTONPUSH) select();
            },
            [&](uint16_t code) {
                switch (code) {
                    case KEY_RETURN:
                        select();
                        break;
                    case KEY_UP:
                        cursor_key(-1);
                        break;
                    case KEY_DOWN:
                        cursor_key(1);
                        break;
                    case KEY_ESC:
                    case KEY_ESC2:
                        ESCAPE = true;
                        break;
                    default:
                        break;
                }
            },
            [&] {
                if (on_poll) on_poll();
            });
        if (exit_questions()) break;
    }
    return EXT;
}

}  // namespace korv
