// Moving the unit list cursor down through the 1,000 slots, a unit on every slot, so that
// every move erases one preview, repaints the 16 rows (from row 16 on the list scrolls)
// and draws the next preview. Beside it, in the same run, the references: a full-screen
// fill_box and a memset of the 128,000 visible plane bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "beside.h"
#include "list_rig.h"

namespace {

using korv::System;

struct ListRig {
    korv::bench::KeyScriptPlatform platform;
    std::unique_ptr<System> sys = std::make_unique<System>(platform);

    ListRig() {
        korv::bench::start_screens(*sys);
        korv::bench::fill_every_slot(sys->units);
        korv::bench::draw_working_screen(*sys);
    }
};

void BM_UnitListMoveThroughAllSlots(benchmark::State& state) {
    ListRig rig;
    constexpr int kMoves = 999;  // slot 0 to slot 999
    for (auto _ : state) {
        rig.platform.play(std::vector<korv::KeyEntry>(kMoves, {korv::keycode::DOWN, 0}));
        benchmark::DoNotOptimize(rig.sys->unit_editor.visit());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kMoves);
    state.counters["per_move"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kMoves,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UnitListMoveThroughAllSlots)->Unit(benchmark::kMillisecond);

void BM_FullScreenFillBox(benchmark::State& state) {
    ListRig rig;
    int colour = 0;
    for (auto _ : state) {
        rig.sys->planes.fill_box(0, 0, 639, 399, colour);
        colour = (colour + 1) & 15;
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 128000);
}
BENCHMARK(BM_FullScreenFillBox);

void BM_MemsetVisiblePlanes(benchmark::State& state) {
    std::vector<uint8_t> planes(4 * 32768);
    int value = 0;
    for (auto _ : state) {
        for (int k = 0; k < 4; ++k) std::memset(planes.data() + k * 32768, value, 32000);
        value ^= 0xFF;
        benchmark::DoNotOptimize(planes.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 128000);
}
BENCHMARK(BM_MemsetVisiblePlanes);

}  // namespace

KORV_BESIDE(BM_UnitListMoveThroughAllSlots, BM_FullScreenGboxfill);
