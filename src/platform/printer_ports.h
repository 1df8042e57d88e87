// The printer ports of today's machines: the desktop's printer through CUPS, a file
// that collects the byte stream, and no printer at all. A port decides once per job
// whether it can take data (the first readiness test of a job asks the destination;
// later tests only repeat the answer), so the listings' poll loop never waits on a
// slow server.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/printer_port.h"

namespace korv {

// What KORVANEX_PRINTER asks for.
struct PrinterChoice {
    enum class Kind { Cups, File, None };
    Kind kind = Kind::Cups;
    std::string path;  // File: where the bytes are appended
};

// Unset or empty: CUPS; "file:PATH": that file; "none" and anything not understood:
// no printer (a mistyped setting must not send a listing somewhere unexpected).
PrinterChoice parse_printer_choice(const char* value);

// The queue lp would print to: LPDEST, else PRINTER (except the placeholder "lp"),
// else empty for the desktop's default destination. May carry "/instance".
std::string cups_queue_from_env(const char* lpdest, const char* printer);

std::unique_ptr<PrinterPort> make_printer_port(const char* korvanex_printer, const char* lpdest,
                                               const char* printer);

// No printer: never ready, so the first byte of a listing shows the error frame.
class NullPrinterPort : public PrinterPort {
  public:
    NullPrinterPort() { m_problem = "no printer is chosen (KORVANEX_PRINTER=none)"; }
    bool ready() override { return false; }
    void put(uint8_t) override {}
};

// Appends the bytes to a file, in order and unchanged. Ready when the file can be
// opened for appending and no write has failed in this job.
class FilePrinterPort : public PrinterPort {
  public:
    explicit FilePrinterPort(std::string path) : m_path(std::move(path)) {}
    ~FilePrinterPort() override;
    FilePrinterPort(const FilePrinterPort&) = delete;
    FilePrinterPort& operator=(const FilePrinterPort&) = delete;

    bool ready() override;
    void put(uint8_t byte) override;
    bool end_job() override;
    std::string destination_text() const override { return "appended to " + m_path; }

    const std::string& path() const { return m_path; }

  private:
    std::string m_path;
    std::FILE* m_file = nullptr;
    bool m_checked = false;  // the file was tried in this job
    bool m_ok = false;       // opened and every write so far succeeded
    bool m_taken = false;    // bytes were taken in this job
};

// The destination named by the "Default" line of an lpoptions file's text ("name" or
// "name/instance"), empty when it names none.
std::string lpoptions_default(const std::string& text);
// The default destination the desktop's lpoptions set: the user's file
// (home/.cups/lpoptions) over the system's (serverroot/lpoptions, /etc/cups when
// serverroot is empty). Empty when neither sets one.
std::string lpoptions_default_from_files(const char* home, const char* serverroot);

#ifdef KORV_HAVE_CUPS
// The desktop's printer: the bytes of a job are collected and handed to the CUPS
// scheduler as one text/plain job when the job ends. Ready when the destination exists
// and accepts jobs. The port speaks IPP on a connection of its own whose every wait is
// bounded by kTimeoutMs (the library's convenience calls open their own connection that
// waits a minute for a server that does not answer).
class CupsPrinterPort : public PrinterPort {
  public:
    // queue: "name" (an "/instance" suffix is dropped), empty for the default
    // destination; server: a host[:port] or socket path, empty for the usual choice
    // (CUPS_SERVER, client.conf, the local scheduler).
    explicit CupsPrinterPort(std::string queue, std::string server = {});

    bool ready() override;
    void put(uint8_t byte) override;
    bool end_job() override;

    // The destination found by the last readiness test (empty when none).
    const std::string& destination() const { return m_dest; }
    std::string destination_text() const override { return "sent to " + m_dest; }

    static constexpr int kTimeoutMs = 3000;
    // A job larger than this is refused rather than held in memory without bound.
    static constexpr std::size_t kMaxJobBytes = 16u << 20;

  private:
    bool probe();
    bool submit();

    std::string m_queue;
    std::string m_server;
    std::string m_dest;      // the destination's name
    std::string m_resource;  // its resource on the server: /printers/NAME or /classes/NAME
    std::string m_data;
    bool m_checked = false;
    bool m_ready = false;
};
#endif

}  // namespace korv
