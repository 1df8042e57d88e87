// Reaching the far end of the big lists: slot 999 in the unit picker (every slot in use)
// and entry 1,500 of a full library (1,948 entries), by the keys there were before (cursor
// down, ROLL UP) and by the new ones (End, FIND). Each benchmark counts the keys typed and
// measures the program's own time to answer them; the operator's time is set by the
// keyboard's repeat rate (README, Performance). The full-screen fill_box of
// unitedit_bench.cpp is the physical reference of the same run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "libedit/unit_picker.h"
#include "list_rig.h"

namespace {

using korv::KeyEntry;
using korv::System;

std::string named(const char* stem, int i) {
    std::string name = stem;
    name += std::to_string(i);
    return name;
}

struct Rig {
    korv::bench::KeyScriptPlatform platform;
    std::unique_ptr<System> sys = std::make_unique<System>(platform);

    explicit Rig(int library_entries) {
        System& s = *sys;
        korv::bench::start_screens(s);
        korv::bench::fill_every_slot(s.units);
        s.library.cut_at(1);
        for (int i = 1; i < 50; ++i) {
            s.library.add_entry(
                korv::SYMREC{korv::CAMCOM, static_cast<int16_t>(i), named("RSV", i)});
        }
        for (int i = 0; i < library_entries; ++i) {
            s.library.add_entry(
                korv::SYMREC{korv::CAMPAT, static_cast<int16_t>(i % 1000), named("PART", i)});
        }
        korv::bench::draw_working_screen(s);
    }

    // The picker as the library editor makes one, run on the keys; the slot chosen.
    int16_t pick(const std::vector<KeyEntry>& keys) {
        platform.play(keys);
        System& s = *sys;
        korv::UnitPicker picker = korv::UnitPicker::with_find(s.kit, s.units);
        return picker.pick();
    }
};

KeyEntry special(uint8_t code) {
    return {code, 0};
}
KeyEntry chr(char c) {
    return {0x20, static_cast<uint8_t>(c)};
}

std::vector<KeyEntry> repeat(KeyEntry k, int n) {
    return std::vector<KeyEntry>(n, k);
}

std::vector<KeyEntry> operator+(std::vector<KeyEntry> a, const std::vector<KeyEntry>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<KeyEntry> find_text(const std::string& text) {
    std::vector<KeyEntry> keys{chr('F')};
    for (char c : text) keys.push_back(chr(c));
    keys.push_back(chr('\r'));
    return keys;
}

// Slot 999 in the picker by the keys given (RETURN chooses it and is counted too).
void reach_slot_999(benchmark::State& state, const std::vector<KeyEntry>& keys) {
    Rig rig(1);
    const std::vector<KeyEntry> script = keys + std::vector<KeyEntry>{chr('\r')};
    for (auto _ : state) {
        if (rig.pick(script) != 999) {
            state.SkipWithError("slot 999 was not reached");
            return;
        }
    }
    state.counters["keys"] = static_cast<double>(keys.size());  // RETURN to choose not counted
}

void BM_PickerSlot999ByCursorDown(benchmark::State& state) {
    reach_slot_999(state, repeat(special(korv::keycode::DOWN), 999));
}
BENCHMARK(BM_PickerSlot999ByCursorDown)->Unit(benchmark::kMillisecond);

void BM_PickerSlot999ByRollUp(benchmark::State& state) {
    reach_slot_999(state, repeat(special(korv::keycode::ROLL_UP), 62));
}
BENCHMARK(BM_PickerSlot999ByRollUp)->Unit(benchmark::kMillisecond);

void BM_PickerSlot999ByEnd(benchmark::State& state) {
    reach_slot_999(state, {special(korv::keycode::HELP)});
}
BENCHMARK(BM_PickerSlot999ByEnd)->Unit(benchmark::kMillisecond);

void BM_PickerSlot999ByFind(benchmark::State& state) {
    reach_slot_999(state, find_text("999"));
}
BENCHMARK(BM_PickerSlot999ByFind)->Unit(benchmark::kMillisecond);

// Entry 1,500 of a full library by the keys given (those are counted). Then SELECT UNIT
// binds slot 0 to the entry under the cursor, which shows that it was entry 1,500; the
// binding is undone for the next run.
void reach_entry_1500(benchmark::State& state, const std::vector<KeyEntry>& keys) {
    Rig rig(1948);
    const int n = 1500 + 49;  // shown as 1,500
    const std::vector<KeyEntry> script = keys + std::vector<KeyEntry>{chr('U'), chr('\r')};
    for (auto _ : state) {
        rig.platform.play(script);
        benchmark::DoNotOptimize(rig.sys->library_editor.visit());
        korv::SYMREC r;
        rig.sys->library.get_entry(n, r);
        if (r.PAT != 0) {
            state.SkipWithError("entry 1,500 was not reached");
            return;
        }
        r.PAT = 1499 % 1000;
        rig.sys->library.put_entry(n, r);
    }
    state.counters["keys"] = static_cast<double>(keys.size());
}

void BM_LibraryEntry1500ByRollUpAndCursor(benchmark::State& state) {
    // From the top: 93 pages put entry 1,504 in the last row (K = 1,488); 4 cursor ups.
    reach_entry_1500(
        state, repeat(special(korv::keycode::ROLL_UP), 93) + repeat(special(korv::keycode::UP), 4));
}
BENCHMARK(BM_LibraryEntry1500ByRollUpAndCursor)->Unit(benchmark::kMillisecond);

void BM_LibraryEntry1500ByLastAndRollDown(benchmark::State& state) {
    // From the end: L, 27 pages back put entry 1,501 in row 1; one cursor up scrolls.
    reach_entry_1500(state, std::vector<KeyEntry>{chr('L')} +
                                repeat(special(korv::keycode::ROLL_DOWN), 27) +
                                std::vector<KeyEntry>{special(korv::keycode::UP)});
}
BENCHMARK(BM_LibraryEntry1500ByLastAndRollDown)->Unit(benchmark::kMillisecond);

void BM_LibraryEntry1500ByFindNumber(benchmark::State& state) {
    reach_entry_1500(state, find_text("1500"));
}
BENCHMARK(BM_LibraryEntry1500ByFindNumber)->Unit(benchmark::kMillisecond);

void BM_LibraryEntry1500ByFindName(benchmark::State& state) {
    reach_entry_1500(state, find_text("PART1499"));
}
BENCHMARK(BM_LibraryEntry1500ByFindName)->Unit(benchmark::kMillisecond);

}  // namespace
