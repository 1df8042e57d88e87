// The whole screen from the four planes to ARGB, beside the physical reference: a
// memcpy of the same 1,024,000 bytes of output. The window converts once per changed
// frame; the aim is at most three times the copy. Then the window's whole path of a frame
// in sharp mode on a full screen (planes to ARGB, the pointer, the one-pass scaling to the
// final size), beside a memcpy of the final picture's bytes; and the rectangle a page of a
// list changes scaled again, beside a memcpy of the destination rectangle's bytes.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "beside.h"
#include "platform/frame_convert.h"
#include "platform/window_fit.h"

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

// Full screens of 1,920 x 1,080 and 2,560 x 1,440, square pixels.
korv::PictureFit full_screen(const benchmark::State& state) {
    return korv::fit_picture(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                             korv::ScaleMode::sharp, korv::Aspect::square);
}

void BM_MemcpyFinalPicture(benchmark::State& state) {
    const korv::PictureFit fit = full_screen(state);
    const std::size_t n = static_cast<std::size_t>(fit.w) * static_cast<std::size_t>(fit.h);
    std::vector<uint32_t> src(n, 0x11223344), dst(n);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), n * 4);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * n * 4));
}
BENCHMARK(BM_MemcpyFinalPicture)->Args({1920, 1080})->Args({2560, 1440});

void BM_FramePathSharpOnePass(benchmark::State& state) {
    const korv::PictureFit fit = full_screen(state);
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
    std::vector<uint32_t> picture(kOutBytes / 4);
    std::vector<uint32_t> out(static_cast<std::size_t>(fit.w) * static_cast<std::size_t>(fit.h));
    uint8_t arrow[64];
    for (auto& b : arrow) b = 0xF0;
    korv::SharpScaler scaler;
    if (!scaler.set_size(fit.w, fit.h, fit.factor_x, fit.factor_y)) std::abort();
    for (auto _ : state) {
        conv.convert(ptrs, picture.data(), 640);
        korv::draw_pointer(picture.data(), 640, 300, 200, 0, 0, arrow);
        scaler.scale(picture.data(), 640, out.data(), static_cast<std::size_t>(fit.w));
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * out.size() * 4));
}
BENCHMARK(BM_FramePathSharpOnePass)->Args({1920, 1080})->Args({2560, 1440});

// A page of a list: the names' column changes (rows 64 to 374, columns 16 to 101 of the
// picture), the frame around it stays. The window scales that rectangle again over the last
// picture and sends the destination rectangle; the reference copies that many bytes.
constexpr int kPageTop = 64, kPageBottom = 374, kPageLeft = 16, kPageRight = 101;

void BM_ScaleChangedPage(benchmark::State& state) {
    const korv::PictureFit fit = full_screen(state);
    std::vector<uint32_t> picture(kOutBytes / 4, 0xFF000000u);
    std::mt19937 rng(374);
    for (auto& px : picture) px = 0xFF000000u | (rng() & 0x00FFFFFFu);
    std::vector<uint32_t> out(static_cast<std::size_t>(fit.w) * static_cast<std::size_t>(fit.h));
    korv::SharpScaler scaler;
    if (!scaler.set_size(fit.w, fit.h, fit.factor_x, fit.factor_y)) std::abort();
    scaler.scale(picture.data(), 640, out.data(), static_cast<std::size_t>(fit.w));
    korv::SharpScaler::Area area;
    for (auto _ : state) {
        area = scaler.scale_area(picture.data(), 640, out.data(), static_cast<std::size_t>(fit.w),
                                 kPageTop, kPageBottom, kPageLeft, kPageRight);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            (area.right - area.left + 1) * (area.bottom - area.top + 1) * 4);
}
BENCHMARK(BM_ScaleChangedPage)->Args({1920, 1080})->Args({2560, 1440});

void BM_MemcpyChangedPage(benchmark::State& state) {
    const korv::PictureFit fit = full_screen(state);
    korv::SharpScaler scaler;
    if (!scaler.set_size(fit.w, fit.h, fit.factor_x, fit.factor_y)) std::abort();
    int left = 0, right = -1;
    scaler.columns_from(kPageLeft, kPageRight, left, right);
    const std::size_t row_bytes = static_cast<std::size_t>(right - left + 1) * 4;
    const int rows = (kPageBottom - kPageTop + 1) * fit.h / 400;
    const std::size_t pitch = static_cast<std::size_t>(fit.w);
    std::vector<uint32_t> src(pitch * static_cast<std::size_t>(fit.h), 0x11223344), dst(src.size());
    for (auto _ : state) {
        for (int y = 0; y < rows; ++y)
            std::memcpy(dst.data() + static_cast<std::size_t>(y) * pitch,
                        src.data() + static_cast<std::size_t>(y) * pitch, row_bytes);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * rows *
                            static_cast<int64_t>(row_bytes));
}
BENCHMARK(BM_MemcpyChangedPage)->Args({1920, 1080})->Args({2560, 1440});

}  // namespace

KORV_BESIDE(BM_ScaleChangedPage, BM_MemcpyChangedPage);
KORV_BESIDE(BM_ConvertPlanesToArgb, BM_MemcpyScreenArgb);
KORV_BESIDE(BM_FramePathSharpOnePass, BM_MemcpyFinalPicture);
