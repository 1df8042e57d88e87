#include "platform/printer_ports.h"

#include <cstdlib>
#include <cstring>

#ifdef KORV_HAVE_CUPS
#include <cups/cups.h>
#endif

namespace korv {

PrinterChoice parse_printer_choice(const char* value) {
    PrinterChoice c;
    if (value == nullptr || value[0] == '\0') return c;
    if (std::strncmp(value, "file:", 5) == 0 && value[5] != '\0') {
        c.kind = PrinterChoice::Kind::File;
        c.path = value + 5;
        return c;
    }
    c.kind = PrinterChoice::Kind::None;
    return c;
}

std::string cups_queue_from_env(const char* lpdest, const char* printer) {
    if (lpdest != nullptr && lpdest[0] != '\0') return lpdest;
    // "lp" is the traditional placeholder many profiles set; lp itself ignores it.
    if (printer != nullptr && printer[0] != '\0' && std::strcmp(printer, "lp") != 0) return printer;
    return {};
}

std::unique_ptr<PrinterPort> make_printer_port(const char* korvanex_printer, const char* lpdest,
                                               const char* printer) {
    PrinterChoice c = parse_printer_choice(korvanex_printer);
    switch (c.kind) {
        case PrinterChoice::Kind::File:
            return std::make_unique<FilePrinterPort>(c.path);
        case PrinterChoice::Kind::None:
            return std::make_unique<NullPrinterPort>();
        case PrinterChoice::Kind::Cups:
            break;
    }
#ifdef KORV_HAVE_CUPS
    return std::make_unique<CupsPrinterPort>(cups_queue_from_env(lpdest, printer));
#else
    (void)lpdest;
    (void)printer;
    return std::make_unique<NullPrinterPort>();
#endif
}

std::unique_ptr<PrinterPort> make_printer_port_from_env() {
    return make_printer_port(std::getenv("KORVANEX_PRINTER"), std::getenv("LPDEST"),
                             std::getenv("PRINTER"));
}

// ---- file ----

FilePrinterPort::~FilePrinterPort() {
    if (m_file != nullptr) std::fclose(m_file);
}

bool FilePrinterPort::ready() {
    if (!m_checked) {
        m_checked = true;
        m_file = std::fopen(m_path.c_str(), "ab");
        m_ok = m_file != nullptr;
    }
    return m_ok;
}

void FilePrinterPort::put(uint8_t byte) {
    if (!ready()) return;
    m_taken = true;
    if (std::fputc(byte, m_file) == EOF) m_ok = false;
}

bool FilePrinterPort::end_job() {
    bool ok = m_ok || !m_taken;
    if (m_file != nullptr) {
        if (std::fclose(m_file) != 0 && m_taken) ok = false;
        m_file = nullptr;
    }
    m_checked = false;
    m_ok = false;
    m_taken = false;
    return ok;
}

// ---- CUPS ----

#ifdef KORV_HAVE_CUPS

namespace {

// Gives up at the first timeout instead of waiting again: a server that does not
// answer within a few seconds counts as no printer.
int give_up(http_t*, void*) {
    return 0;
}

struct HttpConnection {
    http_t* http = nullptr;
    ~HttpConnection() {
        if (http != nullptr) httpClose(http);
    }
};

bool connect_to_server(const std::string& server, HttpConnection& conn) {
    // Re-read the usual choice each job, so a changed CUPS_SERVER is honoured.
    cupsSetServer(server.empty() ? nullptr : server.c_str());
    conn.http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                             CupsPrinterPort::kTimeoutMs, nullptr);
    if (conn.http == nullptr) return false;
    httpSetTimeout(conn.http, CupsPrinterPort::kTimeoutMs / 1000.0, give_up, nullptr);
    return true;
}

struct Dest {
    cups_dest_t* dest = nullptr;
    ~Dest() {
        if (dest != nullptr) cupsFreeDests(1, dest);
    }
};

}  // namespace

CupsPrinterPort::CupsPrinterPort(std::string queue, std::string server)
    : m_queue(std::move(queue)), m_server(std::move(server)) {}

bool CupsPrinterPort::ready() {
    if (!m_checked) {
        m_checked = true;
        m_ready = probe();
    }
    if (m_ready && m_data.size() >= kMaxJobBytes) m_ready = false;
    return m_ready;
}

void CupsPrinterPort::put(uint8_t byte) {
    if (!ready()) return;
    m_data.push_back(static_cast<char>(byte));
}

bool CupsPrinterPort::probe() {
    m_dest.clear();
    m_instance.clear();
    HttpConnection conn;
    if (!connect_to_server(m_server, conn)) return false;

    std::string name = m_queue;
    std::string instance;
    if (auto slash = name.find('/'); slash != std::string::npos) {
        instance = name.substr(slash + 1);
        name.resize(slash);
    }
    Dest d;
    d.dest = cupsGetNamedDest(conn.http, name.empty() ? nullptr : name.c_str(),
                              instance.empty() ? nullptr : instance.c_str());
    if (d.dest == nullptr) return false;
    const char* accepting =
        cupsGetOption("printer-is-accepting-jobs", d.dest->num_options, d.dest->options);
    if (accepting != nullptr && std::strcmp(accepting, "true") != 0) return false;
    m_dest = d.dest->name;
    if (d.dest->instance != nullptr) m_instance = d.dest->instance;
    return true;
}

bool CupsPrinterPort::submit() {
    HttpConnection conn;
    if (!connect_to_server(m_server, conn)) return false;

    // The destination's own options (those of an instance from lpoptions among them)
    // go with the job, as lp sends them.
    Dest d;
    d.dest = cupsGetNamedDest(conn.http, m_dest.c_str(),
                              m_instance.empty() ? nullptr : m_instance.c_str());
    if (d.dest == nullptr) return false;

    int job = cupsCreateJob(conn.http, m_dest.c_str(), "KORVANEX listing", d.dest->num_options,
                            d.dest->options);
    if (job <= 0) return false;
    if (cupsStartDocument(conn.http, m_dest.c_str(), job, "listing", CUPS_FORMAT_TEXT, 1) !=
        HTTP_STATUS_CONTINUE) {
        cupsCancelJob2(conn.http, m_dest.c_str(), job, 1);
        return false;
    }
    bool ok = cupsWriteRequestData(conn.http, m_data.data(), m_data.size()) == HTTP_STATUS_CONTINUE;
    // The request is finished even after a failed write, so its answer is read.
    ipp_status_t st = cupsFinishDocument(conn.http, m_dest.c_str());
    ok = ok && st <= IPP_STATUS_OK_EVENTS_COMPLETE;
    if (!ok) cupsCancelJob2(conn.http, m_dest.c_str(), job, 1);
    return ok;
}

bool CupsPrinterPort::end_job() {
    bool ok = true;
    // What was taken is handed over even when the job stopped at an error.
    if (!m_data.empty()) ok = submit();
    m_data.clear();
    m_checked = false;
    m_ready = false;
    return ok;
}

#endif  // KORV_HAVE_CUPS

}  // namespace korv
