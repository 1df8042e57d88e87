// Listings and printer output: the library list and the unit list, printed as plain
// text lines of fixed columns, one byte at a time through the printer port, while a
// notice asks the operator to wait. The port access is the part of module PRTLIBN.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "store/library.h"
#include "store/unit_store.h"
#include "ui/frames.h"
#include "ui/pointer.h"
#include "ui/pointer_placement.h"

namespace korv {

// PRTLIBN, and SYMLIST, UNITLIST and WRITEPRT of the main module: the printed
// lists.
class Listings {
  public:
    Listings(Platform& platform, Pointer& pointer, PointerPlacement& placement, Frames& frames,
             const Library& library, const UnitStore& units)
        : m_platform(platform),
          m_pointer(pointer),
          m_placement(placement),
          m_frames(frames),
          m_library(library),
          m_units(units) {}

    // --- PRTLIBN --------------------------------------------------------------------------
    // Printer states. Declared for the family; the listings only tell ready from not ready.
    enum STATPRT : uint8_t {
        PRT_READY = 0,
        PRT_BUSY = 1,
        PRT_TOUT = 2,
        PRT_SELE = 3,
        PRT_PAPER = 4,
        PRT_OFF = 5,
    };
    static constexpr int READY = 0;
    static constexpr int BUSY = 1;
    static constexpr int TIMEOUT = 2;
    static constexpr int OFFLINE = 3;
    static constexpr int NOPAPER = 4;
    static constexpr int POWEROFF = 5;
    static constexpr int PRT_BIOS = 0x1A;
    // Polls of the readiness test before a byte is given up.
    static constexpr int kReadyPolls = 10000;
    static constexpr std::size_t PRTERR_MAX = 80;

    // Text of the printer error frame (icon entry 6).
    std::string PRTERR = "PRINTER NOT READY... ENTER ANYKEY";

    // Waits (up to kReadyPolls readiness tests) and sends one byte: false when the printer
    // did not become ready.
    bool put_byte(uint8_t c);  // PUTPRT
    // 4 when the printer can take a byte, 0 otherwise (bit 2 of the old status port).
    uint16_t printer_status();  // PRTSTAT
    // Puts one byte out without waiting.
    void send_byte(uint8_t data);  // PRTPUT

    // --- listings -------------------------------------------------------------------------
    // Sends the characters of S in order: false after a printer error, which has then
    // been shown (the rest of S is not sent).
    bool write_text(const std::string& s);  // WRITEPRT
    // The library listing: entries 50 to next_entry() - 1.
    void print_library_list();  // SYMLIST
    // The unit listing: the slots in use, in ascending order.
    void print_unit_list();  // UNITLIST

    // The lines as they are sent (each with its CR LF; the footer with its form feed), built
    // by listtext/ from the stores alone.
    static std::string symlist_header();
    static std::string unitlist_header();
    std::string symlist_line(int n) const;
    std::string unitlist_line(int s) const;
    std::string symlist_footer() const;
    std::string unitlist_footer() const;

  private:
    // The printer error frame: the pointer on its button, a key or a click closes it.
    void show_printer_error();
    // Hands the job to the printer; shows the error frame when that fails and no error
    // has been shown for this listing yet.
    void finish_job(bool error_shown);
    // The notice after a listing: where it went, or why it did not reach the printer and
    // how else to have it.
    void tell_outcome(bool printed);
    // Prints a listing of the given lines as the job job_name, the notice up while the
    // lines are sent.
    template <typename Lines>
    void print_listing(const char* job_name, const std::string& header, const char* notice,
                       Lines&& lines, const std::string& footer);

    Platform& m_platform;  // its printer port
    Pointer& m_pointer;
    PointerPlacement& m_placement;
    Frames& m_frames;
    const Library& m_library;
    const UnitStore& m_units;
};

}  // namespace korv
