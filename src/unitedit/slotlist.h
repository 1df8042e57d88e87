// The list of the 1,000 unit slots that the unit list screen and the library editor's
// unit picker both show: every slot, used or empty, one row each.
#pragma once

#include <string>

namespace korv {

struct System;

// Slot SLOT is one of the 1,000 and holds a unit (its TYP is not -1). False for any
// number outside 0 to 999.
bool unit_slot_in_use(const System& sys, int slot);

// The 19-character row text of slot SLOT: its number right-aligned in characters 1 to 3,
// then from character 5 the unit's name (at most 12 characters) for a slot in use, or
// the hyphens of the template "    -------------- " for an empty one.
std::string unit_slot_row_text(const System& sys, int slot);

}  // namespace korv
