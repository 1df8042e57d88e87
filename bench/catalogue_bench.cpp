// korvlib catalogue of the largest data set (1,948 parts, the unit store full with 1,000
// units of 12 pins) as PDF and as one web page, as the command runs it (the data set
// loaded, checked, drawn and written), beside a reference in the same run: cairo alone
// writing a PDF of the same number of pages, each with a line of text and twelve pads.
#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "cli/cli.h"
#include "pattern_data_set.h"
#include "temp_dir.h"

namespace {

using namespace korv;
using bench::InTempDir;
using bench::write_pattern_data_set;

constexpr int kUnits = 1000;
constexpr int kParts = 1948;

// The largest data set in folder data/: 1,000 units of 12 pins (32,000 of the store's
// 32,768 bytes) and 1,948 parts, each bound to a unit.
void write_largest() {
    write_pattern_data_set(kUnits, kParts, "DIP");
}

void run_catalogue(const char* output) {
    const Command cmd = parse_command_line({"catalogue", "data", "-o", output});
    std::ostringstream out, err;
    if (run_command(cmd, out, err) != 0) std::abort();
}

void BM_CataloguePdf(benchmark::State& state) {
    InTempDir tmp;
    write_largest();
    for (auto _ : state) run_catalogue("catalogue.pdf");
    // The pages the reference writes: as many as the catalogue has.
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size("catalogue.pdf"));
}

void BM_CatalogueHtml(benchmark::State& state) {
    InTempDir tmp;
    write_largest();
    for (auto _ : state) run_catalogue("catalogue.html");
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size("catalogue.html"));
}

cairo_status_t discard(void*, const unsigned char*, unsigned int) {
    return CAIRO_STATUS_SUCCESS;
}

// The reference: cairo alone, state.range(0) A4 pages, each a line of text and 12 pads.
void BM_CairoSamePages(benchmark::State& state) {
    const int pages = static_cast<int>(state.range(0));
    for (auto _ : state) {
        cairo_surface_t* s = cairo_pdf_surface_create_for_stream(discard, nullptr, 595.28, 841.89);
        cairo_t* cr = cairo_create(s);
        for (int p = 0; p < pages; ++p) {
            cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                                   CAIRO_FONT_WEIGHT_NORMAL);
            cairo_set_font_size(cr, 12);
            cairo_move_to(cr, 42, 60);
            cairo_show_text(cr, ("Page " + std::to_string(p)).c_str());
            for (int k = 0; k < 12; ++k) {
                cairo_new_sub_path(cr);
                cairo_arc(cr, 60 + k * 20, 120, 5, 0, 2 * M_PI);
            }
            cairo_fill(cr);
            cairo_show_page(cr);
        }
        cairo_destroy(cr);
        cairo_surface_finish(s);
        cairo_surface_destroy(s);
    }
}

}  // namespace

BENCHMARK(BM_CataloguePdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CatalogueHtml)->Unit(benchmark::kMillisecond);
// A cover, 1,000 unit pages and the library's 58 pages of 34 rows.
BENCHMARK(BM_CairoSamePages)->Arg(1 + kUnits + (kParts + 33) / 34)->Unit(benchmark::kMillisecond);
