#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace guiint_bench {

// The table of a user's global locale that the preset jobs run under as
// "<job><suffix>".
struct LocaleTable {
    const char* suffix; // ".de_DE"
    const char* name;   // "de_DE", in the column headers
    const char* heading;
};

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
    // One job's throughput on eight threads divided by its throughput on one
    // thread, for the library, the straightforward formatter and the limit.
    struct Scaling {
        std::string job;
        std::optional<double> speedup[3];
    };
    // job -> "library", "straightforward", "limit" -> (bytes, ns per call)
    // for each size the form ran at, smallest first.
    using Growth = std::map<std::string, std::map<std::string, std::vector<std::pair<double, double>>>>;

    std::optional<double> ShortTime(const std::string& job, const char* impl, long long threads = 1) const;
    std::vector<Scaling> EightThreadScaling() const;
    Growth LongTextGrowth() const;
    std::optional<double> FastestPeer(const std::string& job) const;

    // The tables of the summary, in the order they are printed.
    void ShortTable(std::ostream& out) const;
    void EightThreadTable(std::ostream& out) const;
    void LongTable(std::ostream& out) const;
    void GrowthTable(std::ostream& out) const;
    void PeersTable(std::ostream& out) const;
    void UserLocaleTable(std::ostream& out, const LocaleTable& locale) const;
    void TargetsTable(std::ostream& out) const;

    std::map<Key, Times> times_;
};

} // namespace guiint_bench
