// Each benchmark's figure beside its physical reference, in the same run: a benchmark
// names the one whose time is its reference (a memcpy, a plain read, a loop with the same
// system calls), and the run ends with a table of every such pair, their times and the
// ratio. Instances pair by their arguments (BM_Load/library_1998 with
// BM_PlainRead/library_1998), else with the reference's instance without arguments; with
// --benchmark_repetitions the medians are compared.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace korv_bench {

inline std::vector<std::pair<std::string, std::string>>& reference_pairs() {
    static std::vector<std::pair<std::string, std::string>> pairs;
    return pairs;
}

struct Beside {
    Beside(const char* figure, const char* reference) {
        reference_pairs().emplace_back(figure, reference);
    }
};

}  // namespace korv_bench

#define KORV_BESIDE_CAT2(a, b) a##b
#define KORV_BESIDE_CAT(a, b) KORV_BESIDE_CAT2(a, b)
// KORV_BESIDE(BM_Figure, BM_Reference): the figure of BM_Figure is shown beside BM_Reference's.
#define KORV_BESIDE(figure, reference) \
    static const korv_bench::Beside KORV_BESIDE_CAT(korv_beside_, __LINE__)(#figure, #reference)
