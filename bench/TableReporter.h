#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace guiint_bench {

// The console output as usual, then a Markdown summary of the medians (or of
// the single runs without --benchmark_repetitions): every job with its
// library, straightforward and limit times and their ratios, the scaling from
// one thread to eight, the growth with text length, and the targets
// with the figures that meet or miss them.
class TableReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& reports) override;
    void Finalize() override;

private:
    struct Key {
        std::string job;    // "SampleRate.FormatValue.Int64.off"
        long long size = 0; // text length of the long jobs, 0 otherwise
        long long threads = 1;
        auto operator<=>(const Key&) const = default;
    };
    struct Times {
        std::map<std::string, double> median; // "library", "straightforward", "limit" -> ns per call
        std::map<std::string, bool> fromAggregate;
    };
    std::map<Key, Times> times_;
};

} // namespace guiint_bench
