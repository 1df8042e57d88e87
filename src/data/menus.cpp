// The program's menu tables: title plate, items, frame, each pointing into the icon table.
#include "ui/menu_tables.h"

namespace korv {

const std::array<MENUREC, 7> WEMMENU_INIT = {{
    {10, 8, 1, 1},
    {11, 8, 1, 1},
    {12, 8, 1, 1},
    {13, 8, 1, 1},
    {14, 8, 1, 1},
    {15, 8, 1, 1},
    {16, 8, 1, 1},
}};

// The pin editor's menu: MOVE and BLOCK start disabled; never drawn.
const std::array<MENUREC, 6> EDITMENU_INIT = {{
    {94, 8, 1, 1},
    {95, 8, 1, 0},
    {96, 8, 1, 0},
    {97, 8, 1, 1},
    {98, 8, 1, 1},
    {99, 8, 1, 1},
}};

}  // namespace korv
