/*
 * Sends a finished PDF byte by byte to a printer port chosen from three environment variables. The
 * job's name and format are set before any data, ready() is asked before each byte, and end_job()
 * has the last word on success. Only a false return sets why.
 */
#include "catalogue/print.h"

#include <cstdlib>
#include <memory>

#include "platform/printer_ports.h"

namespace korv {

bool print_catalogue(const std::string& pdf, std::string& why) {
    const std::unique_ptr<PrinterPort> port = make_printer_port(
        std::getenv("KORVANEX_PRINTER"), std::getenv("LPDEST"), std::getenv("PRINTER"));
    port->name_job(kCatalogueJobName);
    port->set_document_format("application/pdf");
    if (!port->ready()) {
        why = "no printer is ready (KORVANEX_PRINTER, LPDEST or the desktop's default)";
        return false;
    }
    for (const char ch : pdf) {
        if (!port->ready()) {
            // The job is ended here too, but the result stays a failure whatever end_job()
            // returns.
            port->end_job();
            why = "the printer stopped taking the job";
            return false;
        }
        port->put(static_cast<uint8_t>(ch));
    }
    if (!port->end_job()) {
        why = "the printer did not take the job";
        return false;
    }
    return true;
}

}  // namespace korv
