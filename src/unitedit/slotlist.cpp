/*
 * Builds the fixed-width text of one unit slot's list row: the in-use test picks the unit's name
 * or the hyphen template, and the slot number then goes over the front of either.
 */
#include "unitedit/slotlist.h"

#include <cstdio>

#include "shell/system.h"

namespace korv {

namespace {
const std::string kEmptyRow = "    -------------- ";  // 4 blanks, 14 hyphens, 1 blank
}  // namespace

bool unit_slot_in_use(const System& sys, int slot) {
    // The range is tested first, so slot -1 or UINXMAX never indexes UNITNAME.
    return slot >= 0 && slot < UINXMAX &&
           sys.unitlib.UNITNAME[static_cast<std::size_t>(slot)].TYP != -1;
}

std::string unit_slot_row_text(const System& sys, int slot) {
    std::string text;
    if (unit_slot_in_use(sys, slot)) {
        text.assign(19, ' ');
        // The name from character 5, at most 12 characters (ending at character 16).
        SETSTR(sys.unitlib.UNITNAME[static_cast<std::size_t>(slot)].SYM.substr(0, SYMNAME_MAX),
               text, 5);
    } else {
        text = kEmptyRow;
    }
    char number[16];
    std::snprintf(number, sizeof number, "%3d", slot);
    // Characters 1 to 3 are still blank in both forms here; slot 7 fills them with "  7".
    SETSTR(number, text, 1);
    return text;
}

}  // namespace korv
