// The program's icon table: every rectangle the screens draw or point at. Entries that
// no screen of this tool uses are left empty (USE = 0).
#include <array>

#include "ui/icon_table.h"
#include "ui/list_commands.h"

namespace korv {

namespace {

ICONREC entry(int tx, int ty, int ex, int ey, int prc, int opt1, int opt2, int opt3, int rcl,
              int fcl, int bcl, const char* msg) {
    ICONREC r;
    r.TX = static_cast<int16_t>(tx);
    r.TY = static_cast<int16_t>(ty);
    r.EX = static_cast<int16_t>(ex);
    r.EY = static_cast<int16_t>(ey);
    r.USE = ICONUSE;
    r.PRC = static_cast<uint8_t>(prc);
    r.OPT1 = static_cast<uint8_t>(opt1);
    r.OPT2 = static_cast<uint8_t>(opt2);
    r.OPT3 = static_cast<uint8_t>(opt3);
    r.RCL = static_cast<uint8_t>(rcl);
    r.FCL = static_cast<uint8_t>(fcl);
    r.BCL = static_cast<uint8_t>(bcl);
    r.MSG = msg;
    return r;
}

std::array<ICONREC, ICONMAX> make_cadicon() {
    std::array<ICONREC, ICONMAX> t{};

    // Message frames and their buttons.
    t[6] = entry(150, 150, 600, 200, 8, 1, 0, 0, 10, 15, 0, "");  // printer error
    t[7] = entry(160, 160, 200, 190, 8, 1, 0, 0, 0, 15, 9, "PUSH");
    t[8] = entry(150, 150, 600, 200, 8, 1, 0, 0, 10, 15, 0, "");  // general message
    t[9] = entry(160, 160, 200, 190, 8, 1, 0, 0, 0, 15, 9, "PUSH");

    // Main menu.
    t[10] = entry(8, 40, 128, 58, 2, 0, 0, 5, 0, 15, 9, "  MAIN  MENU  ");
    t[11] = entry(8, 60, 128, 80, 2, 1, 0, 0, 4, 15, 8, "EDIT  LIBRARY ");
    t[12] = entry(8, 82, 128, 102, 2, 2, 0, 0, 4, 15, 8, "EDIT  UNIT    ");
    t[13] = entry(8, 104, 128, 124, 2, 3, 0, 0, 4, 15, 8, "LIST  LIBRARY ");
    t[14] = entry(8, 126, 128, 146, 2, 4, 0, 0, 4, 15, 8, "LIST  UNIT    ");
    t[15] = entry(8, 148, 128, 170, 2, 0, 0, 0, 0, 15, 6, "=====EXIT=====");
    t[16] = entry(0, 32, 136, 179, 6, 6, 0, 0, 6, 14, 0, "");

    // Library editor function menu, from the list's command table.
    put_function_menu_icons(t, kLibraryMenuPlace, kLibraryCommands);

    // Yes/no question and name prompt.
    t[33] = entry(150, 150, 600, 205, 6, 2, 2, 0, 4, 15, 0, "");
    t[34] = entry(160, 155, 200, 175, 8, 1, 0, 0, 0, 15, 9, "YES");
    t[35] = entry(160, 180, 200, 200, 8, 1, 1, 0, 0, 15, 9, "N O");
    t[39] = entry(150, 150, 600, 230, 6, 2, 0, 0, 4, 15, 0, "");

    // Library list: title, 16 rows, frame.
    t[40] = entry(8, 40, 300, 58, 6, 0, 0, 0, 15, 15, 9, "LIBRARY SELECT");
    for (int k = 1; k <= 16; ++k) {
        t[40 + k] = entry(8, 40 + 20 * k, 300, 58 + 20 * k, k <= 2 ? 6 : 2, 0, 0, 0, 15, 15, 8, "");
    }
    t[69] = entry(0, 32, 308, 386, 2, 6, 0, 0, 4, 12, 0, "");

    // Unit picker: title, 16 rows, frame.
    t[70] = entry(138, 40, 300, 58, 2, 0, 0, 36, 15, 15, 9, "UNIT MENU");
    for (int k = 1; k <= 16; ++k) {
        t[70 + k] = entry(138, 40 + 20 * k, 300, 58 + 20 * k, 2, 0, 0, 0, 15, 15, 1, "");
    }
    t[93] = entry(130, 32, 308, 386, 6, 6, 0, 0, 4, 9, 0, "");

    // Unit list: title, 16 rows, frame.
    t[100] = entry(8, 40, 188, 58, 2, 0, 0, 0, 15, 15, 4, "UNIT SELECT ");
    for (int k = 1; k <= 16; ++k) {
        t[100 + k] = entry(8, 40 + 20 * k, 188, 58 + 20 * k, 2, 0, 0, 0, 15, 15, 8, "");
    }
    t[129] = entry(0, 32, 196, 386, 6, 6, 0, 0, 4, 9, 0, "");

    // Unit list function menu, from its command table.
    put_function_menu_icons(t, kUnitListMenuPlace, kUnitListCommands);

    // File selector: title, 16 rows, frame.
    t[150] = entry(8, 40, 188, 58, 2, 0, 0, 0, 15, 15, 4, "ERROR FILE  ");
    for (int k = 1; k <= 16; ++k) {
        t[150 + k] = entry(8, 40 + 20 * k, 188, 58 + 20 * k, 2, 0, 0, 0, 15, 15, 8, "");
    }
    t[171] = entry(0, 32, 196, 386, 6, 6, 0, 0, 4, 9, 0, "");

    return t;
}

}  // namespace

const std::array<ICONREC, ICONMAX> CADICON = make_cadicon();

}  // namespace korv
