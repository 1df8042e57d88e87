// The edit histories after every command (and every key of the unit list): comparing a full
// store with the history's copy, against a plain copy of the same store's bytes measured in
// the same run. A key's answer should stay far below one frame (16 ms).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "beside.h"
#include "store/history.h"

namespace {

using namespace korv;

// A full library: the reserved words and entries up to SYMCTRM_MAX.
std::unique_ptr<Library> full_library() {
    auto lib = std::make_unique<Library>();
    lib->cut_at(1);
    SYMREC r;
    r.TYP = CAMPAT;
    r.PAT = 0;
    while (lib->next_entry() < SYMCTRM_MAX) {
        r.WOD = "PART" + std::to_string(lib->next_entry());
        lib->add_entry(r);
    }
    return lib;
}

// A unit store with every slot in use, the records filling most of the buffer.
std::unique_ptr<UnitStore> full_units() {
    auto units = std::make_unique<UnitStore>();
    units->clear_units();
    UNITREC rec{};
    rec.NUM = 12;
    for (int k = 0; k < 12; ++k)
        rec.LOC[k] = {static_cast<uint8_t>(k % 2), static_cast<uint8_t>(k / 2)};
    for (int s = 0; s < UINXMAX; ++s) {
        units->create_unit(static_cast<int16_t>(s), "U" + std::to_string(s), unitrec_to_bytes(rec));
    }
    return units;
}

void BM_MemcpyLibraryStorage(benchmark::State& state) {
    auto lib = full_library();
    std::vector<uint8_t> copy(SYMBUFF_SIZE);
    for (auto _ : state) {
        std::memcpy(copy.data(), lib->record_storage().data(), SYMBUFF_SIZE);
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyLibraryStorage);

void BM_LibraryRecordNothingChanged(benchmark::State& state) {
    auto lib = full_library();
    LibraryHistory history(*lib);
    history.reset();
    for (auto _ : state) history.record("RENAME");
}
BENCHMARK(BM_LibraryRecordNothingChanged)->Unit(benchmark::kMicrosecond);

void BM_LibraryDeleteRecordUndo(benchmark::State& state) {
    auto lib = full_library();
    LibraryHistory history(*lib);
    history.reset();
    for (auto _ : state) {
        lib->erase_entry(SYSTEMSYM);
        history.record("DELETE");
        history.undo();
    }
}
BENCHMARK(BM_LibraryDeleteRecordUndo)->Unit(benchmark::kMicrosecond);

void BM_MemcpyUnitStorage(benchmark::State& state) {
    auto units = full_units();
    std::vector<uint8_t> copy(UNITMAX);
    for (auto _ : state) {
        std::memcpy(copy.data(), units->record_storage().data(), UNITMAX);
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyUnitStorage);

void BM_UnitRecordNothingChanged(benchmark::State& state) {
    auto units = full_units();
    UnitHistory history(*units);
    history.reset();
    for (auto _ : state) history.record();
}
BENCHMARK(BM_UnitRecordNothingChanged)->Unit(benchmark::kMicrosecond);

}  // namespace

KORV_BESIDE(BM_LibraryRecordNothingChanged, BM_MemcpyLibraryStorage);
KORV_BESIDE(BM_LibraryDeleteRecordUndo, BM_MemcpyLibraryStorage);
KORV_BESIDE(BM_UnitRecordNothingChanged, BM_MemcpyUnitStorage);
