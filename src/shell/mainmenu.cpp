#include "shell/mainmenu.h"

#include <cstdio>

#include "shell/system.h"

namespace korv {

namespace {
constexpr int kItems = 5;  // items 1 .. 5; entry 6 is the frame

std::string right_aligned(long value, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%*ld", width, value);
    return buf;
}
}  // namespace

void MainMenu::STATBOX() {
    WEMSCREN& scr = m_sys.wemscren;
    FONTLIB& font = m_sys.font;
    m_sys.mousen.PUSHERASE();
    if (scr.FIRSTONE) {
        m_sys.gfx.GBOXFILL(0, 0, 639, 31, 1);
        font.FONTXY(scr.TITLE, 0, 0, 13, 1);
        font.FONTXY(scr.TITLE0, 0, 16, 13, 1);
        font.FONTXY(scr.TITLE1, 200, 0, 15, 1);
        font.FONTXY(scr.TITLE2, 200, 16, 15, 1);
        scr.FIRSTONE = false;
    }
    font.FONTXY(right_aligned(static_cast<int16_t>(m_sys.symbol.SYMCTRM - 50), 5), 288, 0, 15, 1);
    font.FONTXY(right_aligned(m_sys.unitlib.UNITCTR, 5), 288, 16, 15, 1);
    font.FONTXY(right_aligned(m_sys.unitlib.UNITTOTAL, 5), 456, 0, 15, 1);
    m_sys.mousen.POPERASE();
}

void MainMenu::MENUDSP(int T, int SW) {
    MENUREC r;
    m_sys.menus.GETMENU(T, r);
    int colour;
    if (r.EN == 1) {
        colour = SW == 1 ? 3 : r.CR;
    } else {
        colour = SW == 1 ? 7 : r.CN;
    }
    m_sys.iconlib.DISPCOLORPLATE(r.ICON, colour);
}

void MainMenu::MENUBAR(int T, int L) {
    MENUDSP(T, 0);
    MENUDSP(L, 1);
}

void MainMenu::MENUDISP() {
    MENUREC r;
    m_sys.menus.GETMENU(WEMEND, r);
    m_sys.iconlib.FRAMEFILL(r.ICON);
    m_sys.menus.GETMENU(WEMTOP, r);
    m_sys.iconlib.DISPPLATE(r.ICON);
    for (int i = 1; i <= kItems; ++i) MENUDSP(i, 0);
}

void MainMenu::MOVECURSOL() {
    if (CY == OY) return;
    if (CY <= 0) {
        CY = kItems;
        MENUBAR(OY, kItems);
        m_sys.wemscren.SETMOUSESTEP(0, kItems, 4);
    } else if (CY >= kItems + 1) {
        CY = 1;
        MENUBAR(OY, 1);
        m_sys.wemscren.SETMOUSESTEP(0, 1, 4);
    } else {
        MENUBAR(OY, CY);
    }
    OY = CY;
}

void MainMenu::message(const std::string& text) {
    m_sys.mousen.PUSHMOUSE();
    m_sys.wemscren.MOUSESETON(9);
    m_sys.frames.WAITFRAME(8, text, 10);
    m_sys.mousen.POPMOUSE();
}

int MainMenu::question(const std::string& text) {
    m_sys.mousen.PUSHMOUSE();
    m_sys.wemscren.MOUSESETON(34);
    int res = m_sys.frames.ANSERFRAME(33, text, 15);
    m_sys.mousen.POPMOUSE();
    return res;
}

int16_t MainMenu::EXECSELECT(int Y) {
    int16_t result = 0;
    switch (Y) {
        case WEMLIBEDIT:
            if (m_sys.libeditor.LIBRARYSELECT() != -1) LIBRARYFLAG = 1;
            break;
        case WEMUNITEDIT:
            if (m_sys.uniteditor.UNITSELECT() != -1) UNITFLAG = 1;
            break;
        case WEMLIBLIST:
            if (m_sys.symbol.SYMCTRM > 50) {
                m_sys.listings.SYMLIST();
            } else {
                message("LIBRARY NOT FOUND... ENTER ANYKEY");
            }
            break;
        case WEMUNITLIST:
            if (m_sys.unitlib.UNITCOUNT() > 0) {
                m_sys.listings.UNITLIST();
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
    STATBOX();
    return result;
}

void MainMenu::select() {
    EXT = EXECSELECT(CY);
    m_sys.wemgrapn.INITSCREEN(ON);
    m_sys.wemscren.FIRSTONE = true;
    STATBOX();
    MENUDISP();
    MENUBAR(CY, CY);
    if (EXT == -1) ESCAPE = true;
}

// The questions at the end, in their order, and the saves in theirs: tezo.lib, then
// tezo.nam and tezo.unt. A save that fails is reported and the run goes on, so the
// operator can make room or fix the folder and leave again; the old file is whole.
bool MainMenu::exit_questions() {
    m_sys.asking_exit = true;
    bool ok = true;
    if (LIBRARYFLAG != -1 && question("REPLACE LIBRARY FILE  [Y] or [N]") == 0) {
        ++yes_answers;
        ok = m_sys.symbol.LIBSAVEM();
    }
    if (ok && UNITFLAG != -1 && question("REPLACE UNIT FILE  [Y] or [N]") == 0) {
        ++yes_answers;
        ok = m_sys.unitlib.UNAMESAVE() && m_sys.unitlib.UNITSAVE(IDSTR);
    }
    m_sys.asking_exit = false;
    if (!ok) {
        // The run goes on: a pending close request is dropped so that the message waits.
        m_sys.platform.set_quit_requested(false);
        message("ERROR FILE WRITE... ENTER ANYKEY");
    }
    return ok;
}

int16_t MainMenu::WEMMAINMENU() {
    UNITFLAG = -1;
    LIBRARYFLAG = -1;
    EXT = -1;
    m_sys.mousen.PUSHMOUSE();
    m_sys.mousen.MOUSEOFF();
    CY = 1;
    OY = 1;

    m_sys.menus.INITMENU(m_sys.menus.WEMMENU);
    m_sys.gfx.GCLS(0);
    m_sys.wemgrapn.INITSCREEN(ON);
    m_sys.wemscren.FIRSTONE = true;
    STATBOX();

    m_sys.wemscren.SETMOUSEERIASTEP(0, 0, 0, kItems + 1);
    m_sys.wemscren.SETMOUSESTEP(0, CY, 5);
    m_sys.mousen.clear_event();

    MENUDISP();
    MENUBAR(CY, CY);

    for (;;) {
        ESCAPE = false;
        while (!ESCAPE) {
            if (on_poll) on_poll();
            MOUSEN& ms = m_sys.mousen;
            if (ms.MSSIGTYPE > 0) {
                if (ms.MSSIGTYPE & MOUSESIGMOVE) {
                    CY = ms.MSSIGCURPOSY / 12;
                    MOVECURSOL();
                }
                if (ms.MSSIGTYPE & MOUSESIGLBUTTONPUSH) select();
                ms.clear_event();
            }
            if (ESCAPE) continue;  // no key is taken once the exit item was chosen
            uint16_t code = m_sys.keylib.INKEY();
            if (code == 0) continue;
            m_sys.keylib.KEYCLEAR();
            switch (code) {
                case 13:
                    select();
                    break;
                case KEY_UP:
                    --CY;
                    MOVECURSOL();
                    m_sys.wemscren.SETMOUSESTEP(0, CY, 5);
                    break;
                case KEY_DOWN:
                    ++CY;
                    MOVECURSOL();
                    m_sys.wemscren.SETMOUSESTEP(0, CY, 5);
                    break;
                case 27:
                case KEY_ESC2:
                    ESCAPE = true;
                    break;
                default:
                    break;
            }
        }
        if (exit_questions()) break;
    }

    m_sys.mousen.POPMOUSE();
    return EXT;
}

}  // namespace korv
