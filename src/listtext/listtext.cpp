#include "listtext/listtext.h"

#include <cstdio>

#include "base/text.h"

namespace korv {

namespace {

constexpr char kLineEnd[] = "\r\n";
constexpr char kFormFeed = 12;

// A decimal number right-aligned in a field of width characters.
std::string number_field(long value, int width) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%*ld", width, value);
    return buf;
}

std::string header_lines(const char* title, const char* columns) {
    return std::string(title) + kLineEnd + columns + kLineEnd + std::string(53, '=') + kLineEnd;
}

// A name as it is printed: a control code (0 to 31, or 127) would reach the printer as a
// command (an ESC sequence in a name sets the printer up anew), so each is printed as a
// question mark instead. Every other byte goes as it is, double-byte characters included.
constexpr char kControlStandIn = '?';
std::string printable(std::string name) {
    for (char& c : name) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 32 || code == 127) c = kControlStandIn;
    }
    return name;
}

std::string footer_lines(long total, const char* what) {
    return std::string(5, ' ') + kLineEnd + "     TOTAL " + number_field(total, 6) + what +
           kLineEnd + kFormFeed;
}

}  // namespace

std::string symlist_header() {
    return header_lines("KORVANEX Master Library  Symbol List    ",
                        "Lib No. Library Name  Unit No. Unit Name");
}

std::string unitlist_header() {
    return header_lines("KORVANEX    Unit List                   ", "UnitNo.  PIN Unit Name");
}

std::string symlist_line(const Library& library, const UnitStore& units, int n) {
    SYMREC r;
    r.PAT = -1;
    library.get_entry(static_cast<int16_t>(n), r);

    std::string line(30, ' ');
    write_over(number_field(n - (SYSTEMSYM - 1), 6), line, 1);
    write_over(printable(r.WOD), line, 8);
    write_over(number_field(r.PAT, 6), line, 24);
    // From column 31 the unit's name: it may run past column 40 and lengthen the line.
    // A unit number the commands never make (outside -1 to 999) has no name to show.
    if (r.PAT == -1) {
        line += std::string(14, '-');
    } else if (r.PAT >= 0 && r.PAT < UINXMAX) {
        line += printable(units.slot_name(r.PAT).substr(0, SYMNAME_MAX));
    }
    if (line.size() < 40) line.resize(40, ' ');
    return line + kLineEnd;
}

std::string unitlist_line(const UnitStore& units, int s) {
    // A slot named in the name table without a record in the store prints 0 pins.
    const uint8_t* rec = units.record_of_slot(static_cast<int16_t>(s));
    int pins = rec != nullptr ? rec[0] : 0;

    std::string line(28, ' ');
    write_over(number_field(s, 6), line, 1);
    write_over(number_field(pins, 6), line, 7);
    write_over(printable(units.slot_name(s).substr(0, SYMNAME_MAX)), line, 14);
    return line + kLineEnd;
}

std::string symlist_footer(const Library& library) {
    return footer_lines(static_cast<long>(library.next_entry()) - SYSTEMSYM, "   SYMBOLS");
}

std::string unitlist_footer(const UnitStore& units) {
    return footer_lines(units.unit_count(), "   UNITS");
}

int next_listed_slot(const UnitStore& units, int from) {
    int s = from < 0 ? 0 : from;
    while (s < UINXMAX && !units.slot_in_use(s)) ++s;
    return s;
}

std::string symlist_text(const Library& library, const UnitStore& units) {
    std::string text = symlist_header();
    for (int n = SYSTEMSYM; n < library.next_entry(); ++n) text += symlist_line(library, units, n);
    return text + symlist_footer(library);
}

std::string unitlist_text(const UnitStore& units) {
    std::string text = unitlist_header();
    for (int s = next_listed_slot(units, 0); s < UINXMAX; s = next_listed_slot(units, s + 1)) {
        text += unitlist_line(units, s);
    }
    return text + unitlist_footer(units);
}

}  // namespace korv
