// The benchmarks' main: Google Benchmark's console report, then each figure beside its
// reference (beside.h).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <ostream>
#include <string>

#include "beside.h"

namespace {

// Prints the usual console report while keeping one time per benchmark name, then adds a table of
// figures against their references. The library calls ReportRuns as results arrive and Finalize
// once at the end, so pairing waits until all times are known, and a reference may run before or
// after its figure. The three maps share the run name as key. Pairs come from reference_pairs(),
// filled during static initialization before main starts.
class BesideReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& reports) override {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            // Mean, deviation and other aggregates are dropped. Plain runs and the median share
            // one run name, so they land on the same key.
            if (run.run_type == Run::RT_Aggregate && !median) continue;
            const std::string name = run.run_name.str();
            // With repetitions the median stands for all of them.
            if (!median && m_median.count(name) != 0) continue;
            if (median) m_median[name] = true;
            // The adjusted time is in the run's own unit, so 2.5 in milliseconds is divided by
            // 1000 and stored as 0.0025 seconds.
            m_seconds[name] =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            // emplace leaves an existing name alone, so repetitions keep the first position and
            // the indices stay dense from 0.
            m_order.emplace(name, m_order.size());
        }
    }

    void Finalize() override {
        std::ostream& out = GetOutputStream();
        bool heading = false;
        for (const auto& [figure_name, figure_seconds] : sorted()) {
            for (const auto& [figure, reference] : korv_bench::reference_pairs()) {
                if (figure_name.compare(0, figure.size(), figure) != 0) continue;
                const std::string args = figure_name.substr(figure.size());
                if (!args.empty() && args[0] != '/') continue;  // another function's prefix
                // The same arguments are tried first: "/1920/1080" is appended to the reference's
                // name. Failing that, the instance without arguments serves.
                auto ref = m_seconds.find(reference + args);
                if (ref == m_seconds.end()) ref = m_seconds.find(reference);
                // A zero time is skipped because it is the divisor of the ratio.
                if (ref == m_seconds.end() || ref->second <= 0) continue;
                if (!heading) {
                    out << "\nBeside its reference, in this run:\n";
                    heading = true;
                }
                char line[512];
                std::snprintf(line, sizeof line, "%-52s %10s   %-40s %10s   %8.2f x\n",
                              figure_name.c_str(), time_text(figure_seconds).c_str(),
                              ref->first.c_str(), time_text(ref->second).c_str(),
                              figure_seconds / ref->second);
                out << line;
            }
        }
        ConsoleReporter::Finalize();
    }

  private:
    // Picks the largest unit that gives at least 1, so 0.0025 becomes "2.5 ms"; anything below a
    // microsecond is shown in ns.
    static std::string time_text(double seconds) {
        char text[32];
        if (seconds >= 1.0) {
            std::snprintf(text, sizeof text, "%.3g s", seconds);
        } else if (seconds >= 1e-3) {
            std::snprintf(text, sizeof text, "%.3g ms", seconds * 1e3);
        } else if (seconds >= 1e-6) {
            std::snprintf(text, sizeof text, "%.3g us", seconds * 1e6);
        } else {
            std::snprintf(text, sizeof text, "%.3g ns", seconds * 1e9);
        }
        return text;
    }

    // The figures in the order they ran.
    std::vector<std::pair<std::string, double>> sorted() const {
        // Sized up front because the dense indices fill every slot exactly once.
        std::vector<std::pair<std::string, double>> out(m_order.size());
        for (const auto& [name, index] : m_order) out[index] = {name, m_seconds.at(name)};
        return out;
    }

    std::map<std::string, double> m_seconds;
    std::map<std::string, bool> m_median;
    std::map<std::string, std::size_t> m_order;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows; anything left over ends the program before a
    // benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    BesideReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
