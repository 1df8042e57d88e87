// The entries of korvlib-catalogue.so: the PDF through cairo, printing through CUPS.
#include "catalogue/catalogue.h"
#include "catalogue/pdf_module.h"
#include "catalogue/print.h"

extern "C" int korv_catalogue_pdf(const korv::Catalogue* catalogue, int letter, std::string* pdf) {
    *pdf = korv::catalogue_pdf(*catalogue, letter != 0 ? korv::Paper::letter : korv::Paper::a4);
    return pdf->empty() ? 1 : 0;
}

extern "C" int korv_catalogue_print(const std::string* pdf, std::string* why) {
    return korv::print_catalogue(*pdf, *why) ? 0 : 1;
}
