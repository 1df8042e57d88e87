// The catalogue's PDF and its printing, built as a module of their own
// (korvlib-catalogue.so, with cairo, fontconfig and CUPS) that `korvlib catalogue` loads
// only when it writes or prints a PDF: the other subcommands, and the catalogue's SVG and
// web page, start without those libraries.
#pragma once

#include <string>

namespace korv {
struct Catalogue;
}

extern "C" {
// The catalogue as a PDF (letter: 1 for US letter, 0 for A4) into pdf; 0 done, 1 cairo
// could not make it.
int korv_catalogue_pdf(const korv::Catalogue* catalogue, int letter, std::string* pdf);
// Hands the PDF to the listings' printer as one job; 0 printed, 1 not (why says why).
int korv_catalogue_print(const std::string* pdf, std::string* why);
}

namespace korv {
using CataloguePdf = decltype(&korv_catalogue_pdf);
using CataloguePrint = decltype(&korv_catalogue_print);
constexpr const char* kCatalogueModule = "korvlib-catalogue.so";
constexpr const char* kCataloguePdfEntry = "korv_catalogue_pdf";
constexpr const char* kCataloguePrintEntry = "korv_catalogue_print";
}  // namespace korv
