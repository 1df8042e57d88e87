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
#include "temp_dir.h"

namespace {

using namespace korv;
using bench::InTempDir;

std::string field(long v, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%*ld", width, v);
    return buf;
}

constexpr int kUnits = 1000;
constexpr int kParts = 1948;

// The largest data set in folder data/: 1,000 units of 12 pins (32,000 of the store's
// 32,768 bytes) and 1,948 parts, each bound to a unit.
void write_largest() {
    std::filesystem::create_directories("data");
    auto put = [](const char* name, const std::string& bytes) {
        std::FILE* f = std::fopen((std::string("data/") + name).c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    };
    put("tezo.sys", "KORVANEX BENCH\r\nboard\\\r\nerr\\\r\nnet\\\r\n");
    std::string lib = field(50 + kParts, 8) + "\r\n";
    for (int i = 1; i <= 49; ++i)
        lib += field(27, 8) + field(i, 8) + "     W" + std::to_string(i) + "\r\n";
    for (int i = 0; i < kParts; ++i)
        lib += field(28, 8) + field(i % kUnits, 8) + "     P" + std::to_string(i) + "\r\n";
    put("tezo.lib", lib);
    std::string unt = field(kUnits, 5) + "\r\n";
    std::string nam = field(kUnits, 5) + "\r\n";
    for (int s = 0; s < kUnits; ++s) {
        auto num = [](int v) { return (v >= 100 ? " " : "") + field(v, 3); };
        std::string line = num(12) + num(0) + num(s) + num(0) + num(0) + num(0) + num(0) + num(0);
        for (int k = 0; k < 12; ++k)
            line += num((k * 7 + s) % 35) + num((k * 3 + s) % 39 / 3 * 3 + k % 3);
        unt += line + "\r\n";
        nam += field(s, 5) + "\r\nDIP" + std::to_string(s) + "\r\n";
    }
    put("tezo.unt", unt);
    put("tezo.nam", nam);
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
