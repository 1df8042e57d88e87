#include "listing/listing.h"

#include <cstdio>

#include "base/text.h"

namespace korv {

namespace {

constexpr char kLineEnd[] = "\r\n";
constexpr char kFormFeed = 12;
constexpr int kFrameEntry = icon::PRINTER_FRAME;
constexpr int kFrameButton = icon::PRINTER_BUTTON;
constexpr int kNoticeEntry = icon::MESSAGE_FRAME;  // the wait notice
constexpr int kMessageColour = 10;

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

// ---- PRTLIBN ----

uint16_t Listings::PRTSTAT() {
    return m_platform.printer().ready() ? 4 : 0;
}

void Listings::PRTPUT(uint8_t DATA) {
    m_platform.printer().put(DATA);
}

int16_t Listings::PUTPRT(uint8_t C) {
    // The ports decide their readiness once per job, so these polls cost nothing when
    // the printer is missing.
    for (int i = 0; i < kReadyPolls; ++i) {
        if (PRTSTAT() != 0) {
            PRTPUT(C);
            return 0;
        }
    }
    return -1;
}

// ---- listings ----

void Listings::show_printer_error() {
    SavedPointer saved_pointer(m_pointer);
    m_placement.MOUSESETON(kFrameButton);
    m_frames.WAITFRAME(kFrameEntry, PRTERR.substr(0, PRTERR_MAX), kMessageColour);
}

int16_t Listings::WRITEPRT(const std::string& S) {
    for (char c : S) {
        if (PUTPRT(static_cast<uint8_t>(c)) == -1) {
            show_printer_error();
            return -1;
        }
    }
    return 0;
}

void Listings::finish_job(bool error_shown) {
    // A job whose bytes did not reach the printer is reported like a printer that is
    // not ready; a listing that stopped at an error has said so already.
    if (!m_platform.printer().end_job() && !error_shown) show_printer_error();
}

std::string Listings::symlist_header() {
    return header_lines("KORVANEX Master Library  Symbol List    ",
                        "Lib No. Library Name  Unit No. Unit Name");
}

std::string Listings::unitlist_header() {
    return header_lines("KORVANEX    Unit List                   ", "UnitNo.  PIN Unit Name");
}

std::string Listings::symlist_line(int n) const {
    SYMREC r;
    r.PAT = -1;
    m_library.SYMGETMASTER(static_cast<int16_t>(n), r);

    std::string line(30, ' ');
    SETSTR(number_field(n - (SYSTEMSYM - 1), 6), line, 1);
    SETSTR(printable(r.WOD), line, 8);
    SETSTR(number_field(r.PAT, 6), line, 24);
    // From column 31 the unit's name: it may run past column 40 and lengthen the line.
    // A unit number the commands never make (outside -1 to 999) has no name to show.
    if (r.PAT == -1) {
        line += std::string(14, '-');
    } else if (r.PAT >= 0 && r.PAT < UINXMAX) {
        line +=
            printable(m_units.UNITNAME[static_cast<std::size_t>(r.PAT)].SYM.substr(0, SYMNAME_MAX));
    }
    if (line.size() < 40) line.resize(40, ' ');
    return line + kLineEnd;
}

std::string Listings::unitlist_line(int s) const {
    // A slot named in the name table without a record in the store prints 0 pins.
    const uint8_t* rec = m_units.UNITADRS(static_cast<int16_t>(s));
    int pins = rec != nullptr ? rec[0] : 0;

    std::string line(28, ' ');
    SETSTR(number_field(s, 6), line, 1);
    SETSTR(number_field(pins, 6), line, 7);
    SETSTR(printable(m_units.UNITNAME[static_cast<std::size_t>(s)].SYM.substr(0, SYMNAME_MAX)),
           line, 14);
    return line + kLineEnd;
}

std::string Listings::symlist_footer() const {
    return footer_lines(static_cast<long>(m_library.SYMCTRM) - SYSTEMSYM, "   SYMBOLS");
}

std::string Listings::unitlist_footer() const {
    return footer_lines(m_units.UNITCTR, "   UNITS");
}

template <typename Lines>
void Listings::print_listing(const std::string& header, const char* notice, Lines&& lines,
                             const std::string& footer) {
    // The three header lines go out before the notice, one at a time: a printer that is
    // off shows its error at the first byte, with no notice up.
    std::size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        std::size_t end = header.find('\n', start) + 1;
        if (WRITEPRT(header.substr(start, end - start)) == -1) {
            finish_job(true);
            return;
        }
        start = end;
    }

    m_frames.OPENFRAME(kNoticeEntry, notice);
    bool error = false;
    std::string line;
    while (!error && lines(line)) error = WRITEPRT(line) == -1;
    if (!error) error = WRITEPRT(footer) == -1;
    // Handed over while the notice is still up: a print server may take a moment.
    finish_job(error);
    m_frames.CLOSEFRAME();
}

void Listings::SYMLIST() {
    int n = SYSTEMSYM;
    const int end = m_library.SYMCTRM;
    auto next = [&](std::string& line) {
        if (n >= end) return false;
        line = symlist_line(n++);
        return true;
    };
    print_listing(symlist_header(), "LIBRARY LIST PRINT OUT... JUST MORMENT", next,
                  symlist_footer());
}

void Listings::UNITLIST() {
    int s = 0;
    auto next = [&](std::string& line) {
        while (s < UINXMAX && m_units.UNITNAME[static_cast<std::size_t>(s)].TYP == -1) ++s;
        if (s >= UINXMAX) return false;
        line = unitlist_line(s++);
        return true;
    };
    print_listing(unitlist_header(), "UNIT LIST PRINT OUT... JUST MORMENT", next,
                  unitlist_footer());
}

}  // namespace korv
