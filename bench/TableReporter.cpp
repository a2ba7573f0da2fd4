#include "TableReporter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <limits>
#include <optional>
#include <set>
#include <sstream>

namespace guiint_bench {
namespace {

constexpr const char* kLibrary = "library";
constexpr const char* kStraightforward = "straightforward";
constexpr const char* kLimit = "limit";

std::string Fixed(double value, int decimals)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

// Three significant digits, without exponent notation for the sizes here.
std::string Short(double value)
{
    if (!std::isfinite(value))
        return "-";
    const double magnitude = std::fabs(value);
    if (magnitude >= 100)
        return Fixed(value, 0);
    if (magnitude >= 10)
        return Fixed(value, 1);
    if (magnitude >= 1)
        return Fixed(value, 2);
    return Fixed(value, 3);
}

std::string Size(long long bytes)
{
    if (bytes >= (1LL << 20))
        return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes >> 10) + " KiB";
}

std::optional<double> Get(const std::map<std::string, double>& times, const char* impl)
{
    const auto found = times.find(impl);
    if (found == times.end())
        return std::nullopt;
    return found->second;
}

std::string Ratio(std::optional<double> numerator, std::optional<double> denominator)
{
    if (!numerator || !denominator || *denominator <= 0)
        return "-";
    return Short(*numerator / *denominator) + "×";
}

// The least-squares slope of log(time) over log(size): 1 for a linear cost,
// 2 for a quadratic one.
std::optional<double> GrowthExponent(const std::vector<std::pair<double, double>>& points)
{
    if (points.size() < 2)
        return std::nullopt;
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const auto& [size, time] : points) {
        const double x = std::log(size);
        const double y = std::log(time);
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    const auto n = static_cast<double>(points.size());
    return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

} // namespace

void TableReporter::ReportRuns(const std::vector<Run>& reports)
{
    ConsoleReporter::ReportRuns(reports);
    for (const Run& run : reports) {
        if (run.error_occurred)
            continue;
        const bool aggregate = run.run_type == Run::RT_Aggregate;
        if (aggregate && run.aggregate_name != "median")
            continue;
        const std::string& name = run.run_name.function_name;
        const auto lastSlash = name.rfind('/');
        if (lastSlash == std::string::npos)
            continue;
        const std::string impl = name.substr(lastSlash + 1);
        Key key;
        key.job = name.substr(0, lastSlash);
        key.threads = run.threads;
        if (const auto sizeSlash = key.job.rfind('/'); sizeSlash != std::string::npos) {
            key.size = std::stoll(key.job.substr(sizeSlash + 1));
            key.job.erase(sizeSlash);
        }
        Times& times = times_[key];
        // The median of the repetitions wins over the single repetitions.
        if (aggregate || !times.fromAggregate[impl]) {
            times.median[impl] = run.GetAdjustedRealTime();
            times.fromAggregate[impl] = aggregate;
        }
    }
}

void TableReporter::Finalize()
{
    ConsoleReporter::Finalize();
    std::ostringstream out;

    out << "\n## Short texts (median ns per call)\n\n";
    out << "| job | threads | library | straightforward | limit | straightforward ÷ library | library ÷ limit |\n";
    out << "|---|---:|---:|---:|---:|---:|---:|\n";
    for (const auto& [key, times] : times_) {
        if (key.size != 0)
            continue;
        const auto library = Get(times.median, kLibrary);
        const auto straightforward = Get(times.median, kStraightforward);
        const auto limit = Get(times.median, kLimit);
        out << "| " << key.job << " | " << key.threads << " | " << (library ? Short(*library) : "-") << " | "
            << (straightforward ? Short(*straightforward) : "-") << " | " << (limit ? Short(*limit) : "-") << " | "
            << Ratio(straightforward, library) << " | " << Ratio(library, limit) << " |\n";
    }

    // Eight threads on one shared formatter: throughput against one thread.
    // With real time, a run of N threads reports the wall time per call of
    // all threads together, so the speed-up is time(1) / time(8).
    out << "\n## Eight threads sharing one formatter (throughput ÷ one thread's)\n\n";
    out << "| job | library | straightforward | limit | library's ÷ limit's |\n|---|---:|---:|---:|---:|\n";
    std::optional<double> worstLibrarySpeedup;
    std::optional<double> worstJobLimitSpeedup;
    std::string worstJob;
    std::vector<double> librarySpeedups;
    std::vector<double> limitSpeedups;
    for (const auto& [key, times] : times_) {
        if (key.size != 0 || key.threads != 1)
            continue;
        const auto eight = times_.find(Key{key.job, 0, 8});
        if (eight == times_.end())
            continue;
        out << "| " << key.job;
        std::optional<double> speedups[3];
        int column = 0;
        for (const char* impl : {kLibrary, kStraightforward, kLimit}) {
            const auto one = Get(times.median, impl);
            const auto many = Get(eight->second.median, impl);
            out << " | " << Ratio(one, many);
            if (one && many && *many > 0)
                speedups[column] = *one / *many;
            ++column;
        }
        out << " | " << Ratio(speedups[0], speedups[2]) << " |\n";
        if (speedups[0]) {
            librarySpeedups.push_back(*speedups[0]);
            if (!worstLibrarySpeedup || *speedups[0] < *worstLibrarySpeedup) {
                worstLibrarySpeedup = speedups[0];
                worstJobLimitSpeedup = speedups[2];
                worstJob = key.job;
            }
        }
        if (speedups[2])
            limitSpeedups.push_back(*speedups[2]);
    }

    out << "\n## Long texts (median ns per byte)\n\n";
    out << "| job | size | library | straightforward | limit | library ÷ limit |\n|---|---:|---:|---:|---:|---:|\n";
    std::map<std::string, std::map<std::string, std::vector<std::pair<double, double>>>> growth;
    for (const auto& [key, times] : times_) {
        if (key.size == 0)
            continue;
        const auto bytes = static_cast<double>(key.size);
        const auto perByte = [&](const char* impl) -> std::string {
            const auto time = Get(times.median, impl);
            if (!time)
                return "-";
            growth[key.job][impl].emplace_back(bytes, *time);
            return Short(*time / bytes);
        };
        const std::string library = perByte(kLibrary);
        const std::string straightforward = perByte(kStraightforward);
        const std::string limit = perByte(kLimit);
        out << "| " << key.job << " | " << Size(key.size) << " | " << library << " | " << straightforward << " | "
            << limit << " | " << Ratio(Get(times.median, kLibrary), Get(times.median, kLimit)) << " |\n";
    }
    out << "\nGrowth exponent (slope of log time over log size; 1 is linear, 2 quadratic):\n\n";
    out << "| job | library | straightforward (sizes it runs at) | limit |\n|---|---:|---:|---:|\n";
    for (const auto& [job, impls] : growth) {
        out << "| " << job;
        for (const char* impl : {kLibrary, kStraightforward, kLimit}) {
            const auto found = impls.find(impl);
            const auto exponent = found == impls.end() ? std::nullopt : GrowthExponent(found->second);
            out << " | " << (exponent ? Fixed(*exponent, 2) : "-");
        }
        out << " |\n";
    }

    // The targets of the issue, each with its figure.
    const auto shortTime = [&](const std::string& job, const char* impl) -> std::optional<double> {
        const auto found = times_.find(Key{job, 0, 1});
        return found == times_.end() ? std::nullopt : Get(found->second.median, impl);
    };
    const auto verdict = [](bool met) { return met ? "met" : "MISSED"; };
    out << "\n## Targets\n\n| target | measured | |\n|---|---:|---|\n";
    const auto ratioTarget = [&](const std::string& label, const std::string& job, const char* numerator,
                                 const char* denominator, double bound, bool atLeast) {
        const auto a = shortTime(job, numerator);
        const auto b = shortTime(job, denominator);
        if (!a || !b)
            return;
        const double ratio = *a / *b;
        out << "| " << label << " | " << Short(ratio) << "× | " << verdict(atLeast ? ratio >= bound : ratio <= bound)
            << " |\n";
    };
    ratioTarget("sample-rate FormatValue(Int64): straightforward ÷ library ≥ 500", "SampleRate.FormatValue.Int64.off",
                kStraightforward, kLibrary, 500, true);
    ratioTarget("sample-rate FormatValue(Int64): library ÷ limit ≤ 3", "SampleRate.FormatValue.Int64.off", kLibrary,
                kLimit, 3, false);
    ratioTarget("bit-rate FormatValue(Int64): library ÷ limit ≤ 4", "BitRate.FormatValue.Int64.off", kLibrary, kLimit,
                4, false);
    ratioTarget("bit-rate Parse(Int64): library ÷ limit ≤ 6", "BitRate.Parse.Int64.off", kLibrary, kLimit, 6, false);
    ratioTarget("sample-rate Parse(Int64): library ÷ limit ≤ 6", "SampleRate.Parse.Int64.off", kLibrary, kLimit, 6,
                false);
    for (const char* job : {"Default.FormatValue.String.long", "Default.Parse.String.long", "SampleRate.UndoSeparator.long"}) {
        const auto found = growth.find(job);
        if (found == growth.end() || found->second.count(kLibrary) == 0)
            continue;
        const auto& points = found->second.at(kLibrary);
        const auto exponent = GrowthExponent(points);
        if (!exponent)
            continue;
        out << "| " << job << " linear from " << Size(static_cast<long long>(points.front().first)) << " to "
            << Size(static_cast<long long>(points.back().first)) << " (growth exponent ≤ 1.2) | " << Fixed(*exponent, 2)
            << " | " << verdict(*exponent <= 1.2) << " |\n";
    }
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values.empty() ? std::numeric_limits<double>::quiet_NaN() : values[values.size() / 2];
    };
    if (worstLibrarySpeedup) {
        out << "| 8 threads on one formatter ≥ 6× one thread's throughput, worst library job (" << worstJob
            << "; the limit reaches " << (worstJobLimitSpeedup ? Short(*worstJobLimitSpeedup) + "×" : "-")
            << " there) | " << Short(*worstLibrarySpeedup) << "× | " << verdict(*worstLibrarySpeedup >= 6) << " |\n";
        out << "| the same, median over the library's jobs (the limit's median: " << Short(median(limitSpeedups))
            << "×) | " << Short(median(librarySpeedups)) << "× | " << verdict(median(librarySpeedups) >= 6) << " |\n";
    }

    GetOutputStream() << out.str() << std::flush;
}

} // namespace guiint_bench
