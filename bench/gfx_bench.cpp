// The plane primitives beside the physical reference of the same run: a memset of the
// bytes they cover. A whole-screen fill should cost at most twice the memset of the
// 128,000 visible plane bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "beside.h"
#include "platform/scripted/scripted_platform.h"
#include "shell/system.h"

namespace {

using korv::ScriptedPlatform;
using korv::System;

// Times box fills, a horizontal line and a row of text drawn into a System's planes, along with
// memsets over comparable byte ranges. Each drawing benchmark builds its own Rig before the timed
// loop, so set-up is not counted, and ClobberMemory makes the compiler treat the stores as needed.
// The memset loops use a private buffer with planes 32768 bytes apart, of which the first 640 *
// 400 / 8 = 32000 are visible.
constexpr int kVisible = 32000;  // bytes of one plane on the screen

// The platform must be declared before sys, which is constructed from it; destruction runs in
// reverse, so sys goes first.
struct Rig {
    ScriptedPlatform platform;
    std::unique_ptr<System> sys = std::make_unique<System>(platform);
};

void BM_MemsetVisiblePlanes(benchmark::State& state) {
    std::vector<uint8_t> planes(4 * 32768);
    int v = 0;
    for (auto _ : state) {
        for (int k = 0; k < 4; ++k) std::memset(planes.data() + k * 32768, v, kVisible);
        // Alternates 0 and 0xFF, so each pass changes every byte it writes.
        v ^= 0xFF;
        benchmark::DoNotOptimize(planes.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 4 * kVisible);
}
BENCHMARK(BM_MemsetVisiblePlanes);

void BM_FillBoxWholeScreen(benchmark::State& state) {
    Rig rig;
    int color = 0;
    for (auto _ : state) {
        rig.sys->planes.fill_box(0, 0, 639, 399, color);
        // Steps 0, 5, 10, 15, 4 and so on; 5 shares no factor with 16, so all sixteen colours come
        // up before one repeats.
        color = (color + 5) & 15;
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 4 * kVisible);
}
BENCHMARK(BM_FillBoxWholeScreen);

// Ends inside words: every row takes the masked word path.
void BM_FillBoxScreenMaskedEnds(benchmark::State& state) {
    Rig rig;
    int color = 0;
    for (auto _ : state) {
        rig.sys->planes.fill_box(3, 0, 636, 399, color);
        color = (color + 5) & 15;
        benchmark::ClobberMemory();
    }
    // Still the full 128,000 bytes: columns 3 and 636 lie in bytes 0 and 79, so the box spans all
    // 80 bytes of a row.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 4 * kVisible);
}
BENCHMARK(BM_FillBoxScreenMaskedEnds);

void BM_MemsetOneRowOfPlanes(benchmark::State& state) {
    std::vector<uint8_t> planes(4 * 32768);
    int v = 0;
    for (auto _ : state) {
        // Row 200 starts at byte 80 * 200 = 16000 of each plane; a pass writes 4 * 80 = 320 bytes.
        for (int k = 0; k < 4; ++k) std::memset(planes.data() + k * 32768 + 80 * 200, v, 80);
        v ^= 0xFF;
        benchmark::DoNotOptimize(planes.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemsetOneRowOfPlanes);

void BM_HlineAcrossTheScreen(benchmark::State& state) {
    Rig rig;
    // The drawing mode is the benchmark's argument and is set once, outside the timing.
    rig.sys->planes.set_mode(static_cast<uint16_t>(state.range(0)));
    for (auto _ : state) {
        rig.sys->planes.hline(0, 639, 200, 9);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_HlineAcrossTheScreen)->Arg(korv::GSET)->Arg(korv::GXOR);

// 80 cells of 16 rows in four planes.
void BM_MemsetEightyCells(benchmark::State& state) {
    std::vector<uint8_t> planes(4 * 32768);
    int v = 0;
    for (auto _ : state) {
        // Row by row, 64 calls of 80 bytes, 5120 bytes in a pass.
        for (int k = 0; k < 4; ++k)
            for (int r = 0; r < 16; ++r) std::memset(planes.data() + k * 32768 + 80 * r, v, 80);
        v ^= 0xFF;
        benchmark::DoNotOptimize(planes.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemsetEightyCells);

void BM_TextEightyCharacters(benchmark::State& state) {
    Rig rig;
    std::string text;
    // Runs from the space to 'o' (32 + 79 = 111), all printable; the modulo would wrap only past
    // 95 characters.
    for (int i = 0; i < 80; ++i) text += static_cast<char>(' ' + i % 95);
    const int x = static_cast<int>(state.range(0));
    for (auto _ : state) {
        rig.sys->font.text(text, x, 100, 15, 1);
        benchmark::ClobberMemory();
    }
}
// Start column 0 lies on a byte boundary and 3 does not, as a byte holds eight pixels.
BENCHMARK(BM_TextEightyCharacters)->Arg(0)->Arg(3);

}  // namespace

KORV_BESIDE(BM_GboxfillWholeScreen, BM_MemsetVisiblePlanes);
KORV_BESIDE(BM_GboxfillScreenMaskedEnds, BM_MemsetVisiblePlanes);
// The reference takes no arguments, so the instances for both drawing modes are set against the
// same row memset.
KORV_BESIDE(BM_HlineAcrossTheScreen, BM_MemsetOneRowOfPlanes);
KORV_BESIDE(BM_FontxyEightyCharacters, BM_MemsetEightyCells);
