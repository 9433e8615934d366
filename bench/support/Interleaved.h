#pragma once

// Two sides of a ratio benchmark run in turns: A, B, A, B, ... for a number of
// rounds, each round a benchmark run of its own. The ratio is taken of the
// medians of the rounds, so one busy moment on a shared machine moves one
// round of one side, not the figure.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace bench {

using Body = std::function<void(benchmark::State&)>;

// Registers `rounds` pairs named "<a>/round:N" and "<b>/round:N", in turn.
// `configure` sets the units and minimum time of each run.
inline void registerInterleaved(const std::string& a, Body bodyA, const std::string& b, Body bodyB, int rounds,
                                const std::function<void(benchmark::internal::Benchmark*)>& configure) {
    for (int i = 0; i < rounds; ++i) {
        configure(benchmark::RegisterBenchmark((a + "/round:" + std::to_string(i)).c_str(), bodyA));
        configure(benchmark::RegisterBenchmark((b + "/round:" + std::to_string(i)).c_str(), bodyB));
    }
}

inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Keeps the time of every run by the name before "/round:".
class RoundsReporter : public benchmark::ConsoleReporter {
public:
    RoundsReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
            std::string name = run.benchmark_name();
            const size_t cut = name.find("/round:");
            if (cut != std::string::npos) name = name.substr(0, cut);
            times[name].push_back(run.GetAdjustedRealTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double medianOf(const std::string& name) const {
        auto it = times.find(name);
        return it == times.end() ? 0 : median(it->second);
    }
    std::map<std::string, std::vector<double>> times;
};

}  // namespace bench
