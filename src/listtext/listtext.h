// The text of the printed lists: the library listing and the unit listing, line by line in
// fixed columns, exactly as the printer gets them. Only the stores are needed, so the
// printed listing and the command line's `list` build the same bytes.
#pragma once

#include <string>

#include "store/library.h"
#include "store/unit_store.h"

namespace korv {

// Each line with its CR LF; a footer ends with the form feed and no line end.
std::string symlist_header();
std::string unitlist_header();
// The line of library entry n (50 to next_entry() - 1), shown as n - 49.
std::string symlist_line(const Library& library, const UnitStore& units, int n);
// The line of slot s, which is in use.
std::string unitlist_line(const UnitStore& units, int s);
std::string symlist_footer(const Library& library);
std::string unitlist_footer(const UnitStore& units);

// The first slot from `from` on that the unit listing prints (in use), or UINXMAX.
int next_listed_slot(const UnitStore& units, int from);

// The whole stream of a listing: header, one line per entry or slot, footer.
std::string symlist_text(const Library& library, const UnitStore& units);
std::string unitlist_text(const UnitStore& units);

}  // namespace korv
