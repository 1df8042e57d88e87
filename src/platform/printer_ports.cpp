/*
 * Turns the printer setting and the usual print variables into one of three ports: CUPS, an
 * appended file, or none. For the file and CUPS ports a job follows one path: the first ready()
 * tries the destination and caches the answer, put() asks ready() again before it takes a byte,
 * and end_job() delivers and clears the cached state so the next job tries afresh. The file port
 * writes as bytes come. The CUPS port collects them in memory, and probe() finds the destination
 * that submit() later prints to over a second connection.
 */
#include "platform/printer_ports.h"

#include <strings.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#ifdef KORV_HAVE_CUPS
#include <cups/cups.h>
#endif

namespace korv {

// Matching is exact and case-sensitive. "file:/tmp/out" gives File with path "/tmp/out", while
// "file:" with nothing after it fails the value[5] test and ends as None.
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

// The first variable that is set and not empty wins. The exclusion of "lp" applies to PRINTER
// alone; an LPDEST of "lp" is taken as a real queue name.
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
        // Leaves the switch rather than returning, because the build decides below whether a CUPS
        // port exists at all.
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
    // Closes the file of a job that was begun but not ended; end_job() leaves a null pointer, so
    // nothing is closed twice.
    if (m_file != nullptr) std::fclose(m_file);
}

bool FilePrinterPort::ready() {
    if (!m_checked) {
        m_checked = true;
        // Append mode keeps what earlier jobs wrote and creates a missing file. Opening waits for
        // the first test of a job, so constructing the port touches no file.
        m_file = std::fopen(m_path.c_str(), "ab");
        m_ok = m_file != nullptr;
        m_problem = m_ok ? "" : m_path + ": " + std::strerror(errno);
    }
    return m_ok;
}

void FilePrinterPort::put(uint8_t byte) {
    if (!ready()) return;
    m_taken = true;
    if (std::fputc(byte, m_file) == EOF) {
        // Clearing m_ok while m_checked stays true makes the port unready for the rest of the job,
        // since ready() will not open the file again before end_job().
        m_ok = false;
        m_problem = m_path + ": " + std::strerror(errno);
    }
}

bool FilePrinterPort::end_job() {
    // A job that took no bytes counts as ended well even if the file could not be opened: nothing
    // was lost, and ready() has already reported the problem.
    bool ok = m_ok || !m_taken;
    if (m_file != nullptr) {
        // Closing flushes what stdio still buffers, so a full disk may show up only here; the
        // result must count before the job is called good.
        if (std::fclose(m_file) != 0 && m_taken) {
            ok = false;
            m_problem = m_path + ": " + std::strerror(errno);
        }
        m_file = nullptr;
    }
    m_checked = false;
    m_ok = false;
    m_taken = false;
    return ok;
}

// ---- lpoptions ----

std::string lpoptions_default(const std::string& text) {
    // Overwritten by each matching line, so the last "Default" line in the text wins.
    std::string found;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        std::size_t a = line.find_first_not_of(" \t");
        if (a == std::string::npos) continue;
        std::size_t b = line.find_first_of(" \t\r", a);
        if (b == std::string::npos) continue;
        // The length test is needed because strncasecmp compares only b - a characters: "def"
        // would otherwise match as a prefix of "default".
        if (strncasecmp(line.c_str() + a, "default", b - a) != 0 || b - a != 7) continue;
        std::size_t c = line.find_first_not_of(" \t", b);
        if (c == std::string::npos) continue;
        std::size_t d = line.find_first_of(" \t\r", c);
        // For "Default office/draft sides=two", a is 0, b is 7, c is 8 and d is 20, which gives
        // "office/draft". The instance is kept here; probe() cuts it off.
        found = line.substr(c, d == std::string::npos ? std::string::npos : d - c);
    }
    return found;
}

namespace {
// A file that cannot be opened reads as empty text, so a missing lpoptions file is treated like
// one that names no default.
std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

std::string lpoptions_default_from_files(const char* home, const char* serverroot) {
    if (home != nullptr && home[0] != '\0') {
        std::string user = lpoptions_default(file_text(std::string(home) + "/.cups/lpoptions"));
        if (!user.empty()) return user;
    }
    std::string root = serverroot != nullptr && serverroot[0] != '\0' ? serverroot : "/etc/cups";
    return lpoptions_default(file_text(root + "/lpoptions"));
}

// ---- CUPS ----

#ifdef KORV_HAVE_CUPS

namespace {

// Gives up at the first timeout instead of waiting again: a server that does not
// answer within a few seconds counts as no printer.
int give_up(http_t*, void*) {
    return 0;
}

// Never ask the operator for a password on the console the program does not show.
const char* no_password(const char*, http_t*, const char*, const char*, void*) {
    return nullptr;
}

// Closes the connection on every way out of a function. Pass it by reference: a copy would close
// the same connection a second time.
struct HttpConnection {
    http_t* http = nullptr;
    ~HttpConnection() {
        if (http != nullptr) httpClose(http);
    }
};

// Owns only the answer. The request needs no such holder, because cupsDoRequest and
// cupsDoIORequest free it themselves.
struct Response {
    ipp_t* ipp = nullptr;
    ~Response() {
        if (ipp != nullptr) ippDelete(ipp);
    }
};

bool connect_to_server(const std::string& server, HttpConnection& conn) {
    // Re-read the usual choice each job, so a changed CUPS_SERVER is honoured.
    cupsSetServer(server.empty() ? nullptr : server.c_str());
    cupsSetPasswordCB2(no_password, nullptr);
    // The server must be set before this call, since cupsServer() and cupsEncryption() are read
    // here. The timeout bounds connecting alone; httpSetTimeout below bounds the later reads and
    // writes, in seconds (3000 / 1000.0 = 3.0).
    conn.http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                             CupsPrinterPort::kTimeoutMs, nullptr);
    if (conn.http == nullptr) return false;
    httpSetTimeout(conn.http, CupsPrinterPort::kTimeoutMs / 1000.0, give_up, nullptr);
    return true;
}

std::string printer_uri(const std::string& resource) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "%s", resource.c_str());
    return uri;
}

// Reads the library's status of the latest request, so call it before another request is sent. The
// comparison also accepts the success codes above plain OK, such as attributes ignored or
// substituted.
bool ipp_ok() {
    return cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

// The server's default destination (CUPS-Get-Default), empty when it has none.
std::string server_default(http_t* http) {
    ipp_t* req = ippNewRequest(IPP_OP_CUPS_GET_DEFAULT);
    static const char* const attrs[] = {"printer-name"};
    ippAddStrings(req, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 1, nullptr,
                  attrs);
    Response resp;
    resp.ipp = cupsDoRequest(http, req, "/");
    if (resp.ipp == nullptr || !ipp_ok()) return {};
    ipp_attribute_t* name = ippFindAttribute(resp.ipp, "printer-name", IPP_TAG_NAME);
    const char* text = name != nullptr ? ippGetString(name, 0, nullptr) : nullptr;
    // The text belongs to the response; the returned string copies it before resp is destroyed.
    return text != nullptr ? text : "";
}

}  // namespace

CupsPrinterPort::CupsPrinterPort(std::string queue, std::string server)
    : m_queue(std::move(queue)), m_server(std::move(server)) {
    // The server knows queues without instances, so "office/draft" is cut to "office".
    if (auto slash = m_queue.find('/'); slash != std::string::npos) m_queue.resize(slash);
}

bool CupsPrinterPort::ready() {
    if (!m_checked) {
        m_checked = true;
        m_ready = probe();
    }
    // put() comes through here for each byte, so collecting stops at 16 << 20 = 16777216 bytes,
    // and the port stays unready until end_job() resets it.
    if (m_ready && m_data.size() >= kMaxJobBytes) m_ready = false;
    return m_ready;
}

void CupsPrinterPort::put(uint8_t byte) {
    if (!ready()) return;
    m_data.push_back(static_cast<char>(byte));
}

bool CupsPrinterPort::probe() {
    m_dest.clear();
    m_resource.clear();
    HttpConnection conn;
    // Each step stores its failure message beforehand, so a plain return false leaves the right
    // reason; success clears it.
    m_problem = "the print server does not answer";
    if (!connect_to_server(m_server, conn)) return false;

    // The destination lp would choose: the queue asked for, else the desktop's
    // default from lpoptions, else the server's default.
    std::string name = m_queue;
    if (name.empty()) {
        name = lpoptions_default_from_files(std::getenv("HOME"), std::getenv("CUPS_SERVERROOT"));
        if (auto slash = name.find('/'); slash != std::string::npos) name.resize(slash);
    }
    if (name.empty()) name = server_default(conn.http);
    m_problem = "no default printer is set";
    if (name.empty()) return false;
    m_problem = "no printer named " + name;

    static const char* const attrs[] = {"printer-name", "printer-is-accepting-jobs"};
    // A name may be a printer or a class, which live under different paths: "office" is tried as
    // /printers/office, then as /classes/office.
    for (const char* kind : {"/printers/", "/classes/"}) {
        const std::string resource = kind + name;
        ipp_t* req = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
        ippAddString(req, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                     printer_uri(resource).c_str());
        ippAddStrings(req, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr,
                      attrs);
        Response resp;
        resp.ipp = cupsDoRequest(conn.http, req, "/");
        if (resp.ipp != nullptr && ipp_ok()) {
            ipp_attribute_t* acc =
                ippFindAttribute(resp.ipp, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
            // Only an explicit "no" refuses the printer; an answer without the attribute counts as
            // accepting jobs.
            if (acc != nullptr && !ippGetBoolean(acc, 0)) {
                m_problem = "the printer " + name + " does not take jobs now";
                return false;
            }
            m_problem.clear();
            m_dest = name;
            m_resource = resource;
            return true;
        }
        // Only "no such printer" sends us on to the classes; anything else (a timeout,
        // a refusal) means no printer now.
        if (cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND) {
            m_problem = "the printer " + name + ": " + cupsLastErrorString();
            return false;
        }
    }
    // Reached when both paths were not found; m_problem still says that no printer has this name.
    return false;
}

bool CupsPrinterPort::submit() {
    if (m_resource.empty()) return false;
    // The document goes with a Print-Job request from an unlinked temporary file (the
    // library sends a file with its length; the job is queued whole or not at all).
    std::FILE* doc = std::tmpfile();
    if (doc == nullptr) return false;
    struct Closer {
        std::FILE* f;
        ~Closer() { std::fclose(f); }
    } closer{doc};
    // The flush matters because the library reads through the file descriptor and would miss bytes
    // left in the stdio buffer.
    if (std::fwrite(m_data.data(), 1, m_data.size(), doc) != m_data.size() ||
        std::fflush(doc) != 0) {
        return false;
    }
    // Writing left the position at the end; without this the request would carry an empty
    // document.
    std::rewind(doc);

    HttpConnection conn;
    if (!connect_to_server(m_server, conn)) return false;
    ipp_t* req = ippNewRequest(IPP_OP_PRINT_JOB);
    ippAddString(req, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 printer_uri(m_resource).c_str());
    ippAddString(req, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(req, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, m_job_name.c_str());
    ippAddString(req, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
                 m_document_format.c_str());
    Response resp;
    resp.ipp = cupsDoIORequest(conn.http, req, m_resource.c_str(), fileno(doc), -1);
    const bool ok = resp.ipp != nullptr && ipp_ok();
    if (!ok) m_problem = "the printer " + m_dest + ": " + cupsLastErrorString();
    return ok;
}

bool CupsPrinterPort::end_job() {
    bool ok = true;
    // What was taken is handed over even when the job stopped at an error.
    if (!m_data.empty()) ok = submit();
    // Cleared after a failed submission too, so the next job does not start with these bytes.
    // m_dest is kept, because destination_text() is asked about the job that has just ended.
    m_data.clear();
    m_checked = false;
    m_ready = false;
    return ok;
}

#endif  // KORV_HAVE_CUPS

}  // namespace korv
