// Sending the catalogue's PDF to the printer the listings print on (KORVANEX_PRINTER: the
// desktop's printer through CUPS, a file, or none).
#pragma once

#include <string>

namespace korv {

inline constexpr char kCatalogueJobName[] = "KORVANEX unit catalogue";

// Hands pdf to the printer as one job of that name; false, with why set, when the printer
// is not ready or did not take the whole job.
bool print_catalogue(const std::string& pdf, std::string& why);

}  // namespace korv
