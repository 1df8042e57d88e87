// The printer port as the listings see it: a readiness test and a byte output, plus
// the end of a job (today's printing wants whole jobs; the old port had no such thing).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace korv {

class PrinterPort {
  public:
    virtual ~PrinterPort() = default;
    virtual bool ready() = 0;
    virtual void put(uint8_t byte) = 0;
    // Called when a listing ends or stops: hands what was sent so far to the printer.
    // False when bytes that were taken could not be handed over (the operator must
    // be told: the listing did not reach the printer).
    virtual bool end_job() { return true; }

    // Names the job that starts: the print system shows the name, and a PDF printer
    // names its file after it, so each listing has its own. Kept until the next job is
    // named.
    void name_job(const std::string& name) { m_job_name = name; }
    const std::string& job_name() const { return m_job_name; }
    // The kind of document the bytes of a job are, as the print system names it: the
    // listings' plain text unless a job says otherwise (the catalogue is a PDF).
    void set_document_format(const std::string& format) { m_document_format = format; }
    const std::string& document_format() const { return m_document_format; }

    // Why the port was not ready or the last job did not reach the printer, in words for
    // the operator ("no printer named office"); empty when it does not know.
    const std::string& problem() const { return m_problem; }
    // Where a job that ended well went ("sent to office"); empty when it does not say.
    virtual std::string destination_text() const { return {}; }

  protected:
    std::string m_job_name = "KORVANEX listing";
    std::string m_document_format = "text/plain";
    std::string m_problem;
};

// A port that keeps the bytes in memory; tests use it, and it can be told to stop
// being ready after a number of bytes.
class MemoryPrinterPort : public PrinterPort {
  public:
    bool ready() override {
        return m_ready && (m_fail_after < 0 || static_cast<long>(bytes.size()) < m_fail_after);
    }
    void put(uint8_t byte) override { bytes.push_back(byte); }
    bool end_job() override {
        ++jobs;
        job_names.push_back(m_job_name);
        return true;
    }
    void set_ready(bool r) { m_ready = r; }
    // Not ready once n bytes have been taken (-1: never).
    void fail_after(long n) { m_fail_after = n; }

    std::vector<uint8_t> bytes;
    int jobs = 0;
    std::vector<std::string> job_names;  // the name of each job, as it ended

  private:
    bool m_ready = true;
    long m_fail_after = -1;
};

// The printer of this machine, chosen by KORVANEX_PRINTER: unset or empty, the
// desktop's printer through CUPS (the queue of LPDEST or PRINTER when set, as lp
// does); "file:PATH" appends the bytes to PATH; "none" means no printer.
std::unique_ptr<PrinterPort> make_printer_port_from_env();

}  // namespace korv
