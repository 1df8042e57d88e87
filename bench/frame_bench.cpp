// The whole screen from the four planes to ARGB, beside the physical reference: a
// memcpy of the same 1,024,000 bytes of output. The window converts once per changed
// frame; the aim is at most three times the copy.
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <random>
#include <vector>

#include "platform/frame_convert.h"

namespace {

constexpr std::size_t kOutBytes = 640 * 400 * 4;  // 1,024,000

constexpr std::array<uint16_t, 16> kPalette = {0x0000, 0x0007, 0x0070, 0x0077, 0x0700, 0x0707,
                                               0x0770, 0x0777, 0x0444, 0x000F, 0x00F0, 0x00FF,
                                               0x0F00, 0x0F0F, 0x0FF0, 0x0FFF};

void BM_MemcpyScreenArgb(benchmark::State& state) {
    std::vector<uint32_t> src(kOutBytes / 4, 0x11223344);
    std::vector<uint32_t> dst(kOutBytes / 4);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), kOutBytes);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kOutBytes);
}
BENCHMARK(BM_MemcpyScreenArgb);

void BM_ConvertPlanesToArgb(benchmark::State& state) {
    std::array<std::vector<uint8_t>, 4> planes;
    std::mt19937 rng(640);
    for (auto& p : planes) {
        p.resize(32768);
        for (auto& b : p) b = static_cast<uint8_t>(rng());
    }
    const uint8_t* ptrs[4] = {planes[0].data(), planes[1].data(), planes[2].data(),
                              planes[3].data()};
    korv::FrameConverter conv;
    conv.set_palette(kPalette.data());
    std::vector<uint32_t> out(kOutBytes / 4);
    for (auto _ : state) {
        conv.convert(ptrs, out.data(), 640);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kOutBytes);
}
BENCHMARK(BM_ConvertPlanesToArgb);

}  // namespace
