// diff of the largest data sets: a full unit store (1,000 units, 32,000 bytes of records)
// and a library of 487, 974 and 1,948 parts (the last one full), against a copy with every
// library and unit name changed, beside the identical case and beside a reference in the
// same run: one pass over both sides that only compares each entry's and each unit's name
// with its counterpart, the least any comparison does. The complexity fits show each
// growing linearly with the parts.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "inspect/diff.h"

namespace {

using namespace korv;

// A data set of parts parts bound to the 1,000 units in turn; names prefixed with prefix.
std::unique_ptr<DataSet> make_set(int parts, const std::string& prefix) {
    auto set = std::make_unique<DataSet>();
    Library& lib = set->library;
    TextReader in;
    in.open_bytes("       1\r\n");
    lib.lib_load_from(in);
    for (int i = 1; i < SYSTEMSYM; ++i) {
        lib.add_entry(SYMREC{CAMCOM, static_cast<int16_t>(i), "RSV" + std::to_string(i)});
    }
    for (int i = 0; i < parts; ++i) {
        lib.add_entry(
            SYMREC{CAMPAT, static_cast<int16_t>(i % UINXMAX), prefix + "P" + std::to_string(i)});
    }
    UnitStore& units = set->units;
    units.clear_units();
    units.clear_names();
    for (int slot = 0; slot < UINXMAX; ++slot) {
        UNITREC r{};
        r.NUM = 12;
        for (int k = 0; k < r.NUM; ++k) {
            r.LOC[k] = {static_cast<uint8_t>((slot + 3 * k) % 30),
                        static_cast<uint8_t>((slot / 30 + k) % 30)};
        }
        units.put_unit(static_cast<int16_t>(slot), unitrec_to_bytes(r));
        units.UNITNAME[static_cast<std::size_t>(slot)] = {prefix + "U" + std::to_string(slot), 0};
    }
    units.UNITCTR = UINXMAX;
    return set;
}

const std::vector<DataFile> kAll = {DataFile::system, DataFile::library, DataFile::units,
                                    DataFile::names};

const std::vector<DataFile> kLibrary = {DataFile::library};

void run_diff(benchmark::State& state, bool renamed, const std::vector<DataFile>& kinds = kAll) {
    const int parts = static_cast<int>(state.range(0));
    const auto a = make_set(parts, "");
    const auto b = make_set(parts, renamed ? "N" : "");
    std::size_t changes = 0;
    for (auto _ : state) {
        const std::vector<Change> found = data_changes(*a, *b, kinds);
        changes = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["changes"] = static_cast<double>(changes);
    state.SetComplexityN(parts);
}

void BM_DiffIdentical(benchmark::State& state) {
    run_diff(state, false);
}
void BM_DiffEveryNameChanged(benchmark::State& state) {
    run_diff(state, true);
}

// The library alone (tezo.lib against tezo.lib), where the parts are all that grows.
void BM_DiffLibraryIdentical(benchmark::State& state) {
    run_diff(state, false, kLibrary);
}
void BM_DiffLibraryEveryNameChanged(benchmark::State& state) {
    run_diff(state, true, kLibrary);
}

// The reference: each entry's and each unit's name compared with its counterpart.
void BM_ReferenceCompareNames(benchmark::State& state) {
    const int parts = static_cast<int>(state.range(0));
    const auto a = make_set(parts, "");
    const auto b = make_set(parts, "N");
    for (auto _ : state) {
        std::size_t differ = 0;
        const std::vector<SYMREC> xs = library_entries(a->library);
        const std::vector<SYMREC> ys = library_entries(b->library);
        for (std::size_t k = 0; k < xs.size(); ++k) differ += xs[k].WOD != ys[k].WOD;
        for (int s = 0; s < UINXMAX; ++s) {
            differ += a->units.UNITNAME[static_cast<std::size_t>(s)].SYM !=
                      b->units.UNITNAME[static_cast<std::size_t>(s)].SYM;
        }
        benchmark::DoNotOptimize(differ);
    }
    state.SetComplexityN(parts);
}

// Each at the three sizes, with a linear fit.
const bool registered = [] {
    for (const auto& [name, run] :
         {std::pair{"BM_ReferenceCompareNames", &BM_ReferenceCompareNames},
          {"BM_DiffIdentical", &BM_DiffIdentical},
          {"BM_DiffLibraryIdentical", &BM_DiffLibraryIdentical},
          {"BM_DiffLibraryEveryNameChanged", &BM_DiffLibraryEveryNameChanged},
          {"BM_DiffEveryNameChanged", &BM_DiffEveryNameChanged}}) {
        benchmark::RegisterBenchmark(name, run)
            ->Arg(487)
            ->Arg(974)
            ->Arg(1948)
            ->Unit(benchmark::kMillisecond)
            ->Complexity(benchmark::oN);
    }
    return true;
}();

}  // namespace
