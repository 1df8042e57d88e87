// ERROR ADD on the longest error lists the import reads (ERROR_LIST_MAX), on 1 MiB (aim:
// within 0.1 s) and on a list of ordinary length, beside a plain read of the same bytes in
// the same run. Every report
// names a part not yet in the library, so after the library is full each name is still
// looked up: the slowest list of its length.
//
// And the footprint reader with the pattern each footprint gives, on every footprint of
// KiCad's stock library held in memory (scripts/setup-deps.sh kicad), beside one pass over
// the same bytes that counts their brackets.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include "base/careful_read.h"
#include "beside.h"
#include "kicad/kicad_import.h"
#include "kicad/kicad_mod.h"
#include "platform/scripted/scripted_platform.h"
#include "shell/system.h"
#include "store/disk_copy.h"
#include "store/folder.h"
#include "temp_dir.h"

namespace {

using namespace korv;
using bench::InTempDir;

// Reports "ERROR PARTS : Rn" one to a line, up to size bytes.
std::string error_list(std::size_t size) {
    std::string list = "CHECK\r\n";
    char line[64];
    for (long n = 0;; ++n) {
        const int len = std::snprintf(line, sizeof line, "ERROR PARTS : R%ld\r\n", n);
        if (list.size() + static_cast<std::size_t>(len) > size) break;
        list.append(line, static_cast<std::size_t>(len));
    }
    return list;
}

void write_plain(const char* name, const std::string& bytes) {
    std::FILE* f = std::fopen(name, "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

void BM_PlainRead(benchmark::State& state) {
    InTempDir tmp;
    const std::string list = error_list(static_cast<std::size_t>(state.range(0)));
    write_plain("list.err", list);
    std::string bytes;
    for (auto _ : state) {
        if (!read_regular_file("list.err", ERROR_LIST_MAX, bytes)) std::abort();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * list.size()));
}

void BM_Import(benchmark::State& state) {
    InTempDir tmp;
    const std::string list = error_list(static_cast<std::size_t>(state.range(0)));
    write_plain("list.err", list);
    std::string lib = "      50\r\n";
    for (int n = 1; n < 50; ++n) lib += "      27       0            RSV\r\n";
    write_plain("tezo.lib", lib);
    ScriptedPlatform platform;
    // A long list turns the window between its steps; here nobody types meanwhile.
    platform.set_idle_limit(std::numeric_limits<int>::max());
    auto sys = std::make_unique<System>(platform);
    if (start_devices(*sys) != nullptr) std::abort();
    sys->icons.load(CADICON.data(), 0, 199);
    for (auto _ : state) {
        state.PauseTiming();
        if (!sys->data.load_library()) std::abort();
        state.ResumeTiming();
        if (!sys->library_editor.load_error_list("list.err")) std::abort();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * list.size()));
}

BENCHMARK(BM_PlainRead)
    ->Arg(64 << 10)
    ->Arg(1 << 20)
    ->Arg(ERROR_LIST_MAX)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Import)
    ->Arg(64 << 10)
    ->Arg(1 << 20)
    ->Arg(ERROR_LIST_MAX)
    ->Unit(benchmark::kMillisecond);

// Every footprint file of the stock library, read once for every benchmark that uses them.
const std::vector<std::string>& stock_footprints() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> all;
        const std::filesystem::path root = "/usr/share/kicad/footprints";
        std::error_code ec;
        for (const auto& e : std::filesystem::recursive_directory_iterator(root, ec)) {
            if (e.path().extension() != ".kicad_mod") continue;
            std::string bytes;
            if (read_regular_file(e.path().string(), KICAD_MOD_MAX, bytes)) {
                all.push_back(std::move(bytes));
            }
        }
        return all;
    }();
    return texts;
}

int64_t bytes_of(const std::vector<std::string>& texts) {
    int64_t n = 0;
    for (const std::string& t : texts) n += static_cast<int64_t>(t.size());
    return n;
}

void BM_ReadStockFootprints(benchmark::State& state) {
    const std::vector<std::string>& texts = stock_footprints();
    if (texts.empty()) state.SkipWithError("no stock library: scripts/setup-deps.sh kicad");
    for (auto _ : state) {
        std::size_t accepted = 0;
        for (const std::string& t : texts) {
            std::string error;
            const auto fp = read_kicad_footprint(t, error);
            // The pitch of a new data set, 1.27 mm.
            if (fp) accepted += footprint_pattern(*fp, 1.27).accepted() ? 1 : 0;
        }
        benchmark::DoNotOptimize(accepted);
    }
    state.SetBytesProcessed(state.iterations() * bytes_of(texts));
}

void BM_CountStockFootprintBrackets(benchmark::State& state) {
    const std::vector<std::string>& texts = stock_footprints();
    if (texts.empty()) state.SkipWithError("no stock library: scripts/setup-deps.sh kicad");
    for (auto _ : state) {
        std::size_t brackets = 0;
        for (const std::string& t : texts)
            brackets += static_cast<std::size_t>(std::count(t.begin(), t.end(), '('));
        benchmark::DoNotOptimize(brackets);
    }
    state.SetBytesProcessed(state.iterations() * bytes_of(texts));
}

BENCHMARK(BM_ReadStockFootprints)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountStockFootprintBrackets)->Unit(benchmark::kMillisecond);

}  // namespace

KORV_BESIDE(BM_Import, BM_PlainRead);
KORV_BESIDE(BM_ReadStockFootprints, BM_CountStockFootprintBrackets);
