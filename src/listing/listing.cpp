#include "listing/listing.h"

#include "listtext/listtext.h"
#include "ui/dialogs.h"

namespace korv {

namespace {

constexpr int kFrameEntry = icon::PRINTER_FRAME;
constexpr int kNoticeEntry = icon::MESSAGE_FRAME;  // the wait notice
constexpr int kMessageColour = 10;
// The print system's names of the two jobs: one each, so that a PDF printer, which names
// its files after the job, keeps both.
constexpr const char* kLibraryJob = "KORVANEX library listing";
constexpr const char* kUnitJob = "KORVANEX unit listing";

}  // namespace

// ---- PRTLIBN ----

uint16_t Listings::printer_status() {
    return m_platform.printer().ready() ? 4 : 0;
}

void Listings::send_byte(uint8_t data) {
    m_platform.printer().put(data);
}

bool Listings::put_byte(uint8_t c) {
    // The ports decide their readiness once per job, so these polls cost nothing when
    // the printer is missing.
    for (int i = 0; i < kReadyPolls; ++i) {
        if (printer_status() != 0) {
            send_byte(c);
            return true;
        }
    }
    return false;
}

// ---- listings ----

void Listings::show_printer_error() {
    show_message(m_pointer, m_placement, m_frames, PRTERR.substr(0, PRTERR_MAX), kFrameEntry,
                 kMessageColour);
}

bool Listings::write_text(const std::string& s) {
    for (char c : s) {
        if (!put_byte(static_cast<uint8_t>(c))) {
            show_printer_error();
            return false;
        }
    }
    return true;
}

void Listings::finish_job(bool error_shown) {
    // A job whose bytes did not reach the printer is reported like a printer that is
    // not ready; a listing that stopped at an error has said so already.
    const bool handed_over = m_platform.printer().end_job();
    if (!handed_over && !error_shown) show_printer_error();
    tell_outcome(handed_over && !error_shown);
}

void Listings::tell_outcome(bool printed) {
    const PrinterPort& port = m_platform.printer();
    if (printed) {
        const std::string where = port.destination_text();
        m_platform.notify(port.job_name() + " printed" + (where.empty() ? "" : ": " + where));
        return;
    }
    const std::string why = port.problem().empty() ? "the printer is not ready" : port.problem();
    m_platform.notify(port.job_name() + " not printed: " + why +
                      ". KORVANEX_PRINTER=file:PATH prints into a file; korvlib list shows "
                      "the listing in a terminal");
}

std::string Listings::symlist_header() {
    return korv::symlist_header();
}

std::string Listings::unitlist_header() {
    return korv::unitlist_header();
}

std::string Listings::symlist_line(int n) const {
    return korv::symlist_line(m_library, m_units, n);
}

std::string Listings::unitlist_line(int s) const {
    return korv::unitlist_line(m_units, s);
}

std::string Listings::symlist_footer() const {
    return korv::symlist_footer(m_library);
}

std::string Listings::unitlist_footer() const {
    return korv::unitlist_footer(m_units);
}

template <typename Lines>
void Listings::print_listing(const char* job_name, const std::string& header, const char* notice,
                             Lines&& lines, const std::string& footer) {
    m_platform.printer().name_job(job_name);
    // The three header lines go out before the notice, one at a time: a printer that is
    // off shows its error at the first byte, with no notice up.
    std::size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        std::size_t end = header.find('\n', start) + 1;
        if (!write_text(header.substr(start, end - start))) {
            finish_job(true);
            return;
        }
        start = end;
    }

    m_frames.open_notice(kNoticeEntry, notice);
    bool error = false;
    std::string line;
    while (!error && lines(line)) error = !write_text(line);
    if (!error) error = !write_text(footer);
    // Handed over while the notice is still up: a print server may take a moment.
    finish_job(error);
    m_frames.close_notice();
}

void Listings::print_library_list() {
    int n = SYSTEMSYM;
    const int end = m_library.next_entry();
    auto next = [&](std::string& line) {
        if (n >= end) return false;
        line = symlist_line(n++);
        return true;
    };
    print_listing(kLibraryJob, symlist_header(), "LIBRARY LIST PRINT OUT... JUST MORMENT", next,
                  symlist_footer());
}

void Listings::print_unit_list() {
    int s = 0;
    auto next = [&](std::string& line) {
        s = next_listed_slot(m_units, s);
        if (s >= UINXMAX) return false;
        line = unitlist_line(s++);
        return true;
    };
    print_listing(kUnitJob, unitlist_header(), "UNIT LIST PRINT OUT... JUST MORMENT", next,
                  unitlist_footer());
}

}  // namespace korv
