// Moving the unit list cursor down through the 1,000 slots, a unit on every slot, so that
// every move erases one preview, repaints the 16 rows (from row 16 on the list scrolls)
// and draws the next preview. Beside it, in the same run, the references: a full-screen
// GBOXFILL and a memset of the 128,000 visible plane bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "shell/system.h"

namespace {

using korv::System;

// A platform that types cursor-down a given number of times, then ESC, and presents
// nothing: the time measured is the program's own.
class DownKeyPlatform : public korv::Platform {
  public:
    int downs_left = 0;

    bool open_display() override { return true; }
    void close_display() override {}
    void wait_input(int) override {
        if (!keyboard.empty()) return;
        if (downs_left > 0) {
            --downs_left;
            keyboard.push(korv::keycode::DOWN, 0);
        } else {
            keyboard.push(0, 27);
        }
    }
    void delay_ms(int) override {}
    uint64_t now_ms() override { return 0; }
    void console_write(const std::string&) override {}
    void console_clear() override {}
    korv::PrinterPort& printer() override { return m_printer; }

  private:
    korv::MemoryPrinterPort m_printer;
};

struct ListRig {
    DownKeyPlatform platform;
    std::unique_ptr<System> sys = std::make_unique<System>(platform);

    ListRig() {
        System& s = *sys;
        s.planes.GRAPH98INIT();
        s.pointer.OPENMOUSE();
        s.pointer.MOUSESETMIKKYDOT(8);
        s.pointer.INIT_MOUSE();
        s.icons.SETUPICON(korv::CADICON.data(), 0, 199);
        s.units.UNITINIT();
        s.units.UNAMEINIT();
        // 1,000 units of 4 pins (16,000 bytes of the store), each a different shape.
        for (int slot = 0; slot < 1000; ++slot) {
            korv::UNITREC r{};
            r.NUM = 4;
            for (int k = 0; k < 4; ++k) {
                r.LOC[k] = {static_cast<uint8_t>((slot + 3 * k) % 30),
                            static_cast<uint8_t>((slot / 30 + k) % 30)};
            }
            s.units.PUTUNIT(static_cast<int16_t>(slot), korv::unitrec_to_bytes(r));
            s.units.UNITNAME[slot] = {"U" + std::to_string(slot), 0};
        }
        s.units.UNITCTR = 1000;
        s.planes.GCLS(0);
        s.work_screen.INITSCREEN(korv::ON);
        s.title.STATBOX();
    }
};

void BM_UnitListMoveThroughAllSlots(benchmark::State& state) {
    ListRig rig;
    constexpr int kMoves = 999;  // slot 0 to slot 999
    for (auto _ : state) {
        rig.platform.downs_left = kMoves;
        benchmark::DoNotOptimize(rig.sys->unit_editor.UNITSELECT());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kMoves);
    state.counters["per_move"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kMoves,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UnitListMoveThroughAllSlots)->Unit(benchmark::kMillisecond);

void BM_FullScreenGboxfill(benchmark::State& state) {
    ListRig rig;
    int colour = 0;
    for (auto _ : state) {
        rig.sys->planes.GBOXFILL(0, 0, 639, 399, colour);
        colour = (colour + 1) & 15;
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 128000);
}
BENCHMARK(BM_FullScreenGboxfill);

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
