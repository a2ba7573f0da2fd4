/*
 * Keeps the time of each benchmark run while the console output goes on as usual, then appends
 * Markdown tables that compare the implementations of each job. ReportRuns splits a run's name
 * into job, text size and implementation and files the time in times_. Finalize, which has to come
 * after the last ReportRuns, lets the table methods read that map, directly or through lookups
 * such as ShortTime and LongTextGrowth. A time that was not measured travels as an empty optional
 * and ends as a "-" cell or a skipped row.
 */
#include "TableReporter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <limits>
#include <locale>
#include <optional>
#include <set>
#include <sstream>

namespace guiint_bench {
namespace {

// These strings are compared with the last segment of a benchmark's name and serve as keys of
// Times::median. A benchmark spelled differently causes no error; its cells just show "-".
constexpr const char* kLibrary = "library";
constexpr const char* kStraightforward = "straightforward";
constexpr const char* kLimit = "limit";

// The id is the implementation segment looked up in the results; the name only heads the column.
struct PeerColumn {
    const char* id;
    const char* name;
};
constexpr PeerColumn kPeers[] = {{"icu", "ICU"}, {"qt", "Qt 6"}, {"fmt", "{fmt}"}, {"libc", "C library"}};

// Full job names as ReportRuns stores them, without the implementation segment. The peer table,
// the locale tables and the targets look them up literally, so a renamed benchmark has to be
// renamed here too.
constexpr const char* kPresetJobs[] = {"SampleRate.FormatValue.Int64.off", "SampleRate.Parse.Int64.off",
                                       "BitRate.FormatValue.Int64.off", "BitRate.Parse.Int64.off"};
constexpr LocaleTable kUserLocales[] = {
    {".grouping", "grouping", "Under a grouping global locale (\",\" decimal mark, \".\" groups of three)"},
    {".de_DE", "de_DE", "Under glibc's de_DE.UTF-8 as the global locale (\",\" decimal mark, \".\" groups of three)"},
};

// One copy of the global locale.
constexpr const char* kLocaleCopy = "GlobalLocale.Read";
// The presets are copied by index, so a fifth entry in kPresetJobs would not show up in the locale
// tables until it is added here.
constexpr const char* kLocaleJobs[] = {kPresetJobs[0], kPresetJobs[1], kPresetJobs[2], kPresetJobs[3], kLocaleCopy};

// Recognises a locale job by its ending: "BitRate.Parse.Int64.off.de_DE" ends with ".de_DE" and is
// one, "BitRate.Parse.Int64.off" is not.
bool UnderUserLocale(const std::string& job)
{
    return std::any_of(std::begin(kUserLocales), std::end(kUserLocales),
                       [&job](const LocaleTable& locale) { return job.ends_with(locale.suffix); });
}

std::string Fixed(double value, int decimals)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

// Three significant digits, without exponent notation for the sizes here.
std::string Short(double value)
{
    // Infinity and NaN become the same "-" that stands for a missing measurement.
    if (!std::isfinite(value))
        return "-";
    // The bands are chosen on the absolute value before rounding: 123.4 gives "123", 12.34 gives
    // "12.3", 1.234 gives "1.23". Below 1 there are three decimals whatever the size, so 0.0123
    // gives "0.012".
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
    // The shifts cut off the remainder: 65536 gives "64 KiB", and 1.5 MiB gives "1 MiB".
    if (bytes >= (1LL << 20))
        return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes >> 10) + " KiB";
}

std::optional<double> Get(const std::map<std::string, double>& times, const char* impl)
{
    // Uses find rather than operator[], which would insert a zero time for an implementation that
    // never ran.
    const auto found = times.find(impl);
    if (found == times.end())
        return std::nullopt;
    return found->second;
}

std::string Ratio(std::optional<double> numerator, std::optional<double> denominator)
{
    // Either side missing, or a denominator that is zero or negative, gives "-", so callers can
    // pass lookups straight in.
    if (!numerator || !denominator || *denominator <= 0)
        return "-";
    return Short(*numerator / *denominator) + "×";
}

// The least-squares slope of log(time) over log(size): 1 for a linear cost,
// 2 for a quadratic one.
std::optional<double> GrowthExponent(const std::vector<std::pair<double, double>>& points)
{
    // A slope needs two points; with fewer the callers print "-" or drop the row.
    if (points.size() < 2)
        return std::nullopt;
    // Running sums for the closed-form line fit, so one pass over the points is enough. Sizes and
    // times have to be positive for their logarithms to be finite.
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
    // With 100 ns at 1024 bytes and 400 ns at 4096 both logarithms grow by log 4, so the slope is
    // 1. With 1600 ns at 4096 the time grows by log 16, and the slope is 2.
    return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

} // namespace

void TableReporter::ReportRuns(const std::vector<Run>& reports)
{
    // The base class prints the runs first; what follows only collects and writes nothing.
    ConsoleReporter::ReportRuns(reports);
    for (const Run& run : reports) {
        // A failed run has no usable time, so it leaves its cell empty instead of distorting a
        // ratio.
        if (run.error_occurred)
            continue;
        const bool aggregate = run.run_type == Run::RT_Aggregate;
        // With repetitions the library also reports aggregates such as mean and standard
        // deviation. Those are dropped, since each would overwrite the median under the same key.
        if (aggregate && run.aggregate_name != "median")
            continue;
        const std::string& name = run.run_name.function_name;
        const auto lastSlash = name.rfind('/');
        if (lastSlash == std::string::npos)
            continue;
        // "Default.Parse.String.long/65536/library" is taken apart from the right: the
        // implementation is "library", then the size is 65536, and "Default.Parse.String.long" is
        // left as the job.
        const std::string impl = name.substr(lastSlash + 1);
        Key key;
        key.job = name.substr(0, lastSlash);
        key.threads = run.threads;
        // A second slash marks a long job. The part behind it has to be a number, as std::stoll
        // throws otherwise; a name without it keeps size 0, by which the tables tell short jobs
        // from long ones.
        if (const auto sizeSlash = key.job.rfind('/'); sizeSlash != std::string::npos) {
            key.size = std::stoll(key.job.substr(sizeSlash + 1));
            key.job.erase(sizeSlash);
        }
        Times& times = times_[key];
        // The median of the repetitions wins over the single repetitions.
        if (aggregate || !times.fromAggregate[impl]) {
            // Without a median, each single run replaces the one before, so the last one stays.
            // The time is per iteration in the unit of the benchmark, which has to be nanoseconds
            // for the table headings to hold.
            times.median[impl] = run.GetAdjustedRealTime();
            times.fromAggregate[impl] = aggregate;
        }
    }
}

std::optional<double> TableReporter::ShortTime(const std::string& job, const char* impl, long long threads) const
{
    // Size 0 restricts the lookup to short jobs. An unknown job or thread count gives an empty
    // result and adds nothing to times_.
    const auto found = times_.find(Key{job, 0, threads});
    return found == times_.end() ? std::nullopt : Get(found->second.median, impl);
}

std::vector<TableReporter::Scaling> TableReporter::EightThreadScaling() const
{
    std::vector<Scaling> scaling;
    for (const auto& [key, times] : times_) {
        // Starts from the one-thread entries only, so that a job yields at most one row; the
        // eight-thread entry is looked up from there.
        if (key.size != 0 || key.threads != 1)
            continue;
        // The jobs under a user's locale and the locale's own copy have
        // tables of their own.
        if (UnderUserLocale(key.job) || key.job.starts_with("GlobalLocale."))
            continue;
        const auto eight = times_.find(Key{key.job, 0, 8});
        if (eight == times_.end())
            continue;
        Scaling& row = scaling.emplace_back();
        row.job = key.job;
        int column = 0;
        // This order fixes the meaning of the indexes: speedup[0] is the library, [1] the
        // straightforward formatter and [2] the limit. EightThreadTable and TargetsTable rely on
        // it.
        for (const char* impl : {kLibrary, kStraightforward, kLimit}) {
            const auto one = Get(times.median, impl);
            const auto many = Get(eight->second.median, impl);
            // 40 ns on one thread and 8 ns on eight give 5. If either time is missing the slot
            // stays empty, but the column still advances.
            if (one && many && *many > 0)
                row.speedup[column] = *one / *many;
            ++column;
        }
    }
    return scaling;
}

TableReporter::Growth TableReporter::LongTextGrowth() const
{
    Growth growth;
    // Keys sort by job and then by size, so the points of a job are appended in ascending size.
    // TargetsTable takes its smallest and largest size from the ends of that list.
    for (const auto& [key, times] : times_) {
        if (key.size == 0)
            continue;
        for (const char* impl : {kLibrary, kStraightforward, kLimit})
            if (const auto time = Get(times.median, impl))
                growth[key.job][impl].emplace_back(static_cast<double>(key.size), *time);
    }
    return growth;
}

std::optional<double> TableReporter::FastestPeer(const std::string& job) const
{
    // Stays empty when no peer ran this job, and callers then print "-" or skip the target. Peers
    // are compared on one thread, the default of ShortTime.
    std::optional<double> fastest;
    for (const PeerColumn& peer : kPeers) {
        const auto time = ShortTime(job, peer.id);
        if (time && (!fastest || *time < *fastest))
            fastest = time;
    }
    return fastest;
}

void TableReporter::ShortTable(std::ostream& out) const
{
    out << "\n## Short texts (median ns per call)\n\n";
    out << "| job | threads | library | straightforward | limit | straightforward ÷ library | library ÷ limit |\n";
    out << "|---|---:|---:|---:|---:|---:|---:|\n";
    // Each combination of job and thread count gets its own row, including the jobs under a user's
    // locale that the scaling table leaves out.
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
}

// Eight threads on one shared formatter: throughput against one thread.
// With real time, a run of N threads reports the wall time per call of all
// threads together, so the speed-up is time(1) / time(8).
void TableReporter::EightThreadTable(std::ostream& out) const
{
    out << "\n## Eight threads sharing one formatter (throughput ÷ one thread's)\n\n";
    out << "| job | library | straightforward | limit | library's ÷ limit's |\n|---|---:|---:|---:|---:|\n";
    for (const Scaling& row : EightThreadScaling()) {
        out << "| " << row.job;
        for (const auto& speedup : row.speedup)
            out << " | " << (speedup ? Short(*speedup) + "×" : "-");
        out << " | " << Ratio(row.speedup[0], row.speedup[2]) << " |\n";
    }
}

void TableReporter::LongTable(std::ostream& out) const
{
    out << "\n## Long texts (median ns per byte)\n\n";
    out << "| job | size | library | straightforward | limit | library ÷ limit |\n|---|---:|---:|---:|---:|---:|\n";
    for (const auto& [key, times] : times_) {
        if (key.size == 0)
            continue;
        out << "| " << key.job << " | " << Size(key.size);
        for (const char* impl : {kLibrary, kStraightforward, kLimit}) {
            const auto time = Get(times.median, impl);
            // Dividing by the size makes rows of different length comparable: a linear job keeps
            // about the same figure from row to row, a quadratic one grows with the size.
            out << " | " << (time ? Short(*time / static_cast<double>(key.size)) : "-");
        }
        out << " | " << Ratio(Get(times.median, kLibrary), Get(times.median, kLimit)) << " |\n";
    }
}

void TableReporter::GrowthTable(std::ostream& out) const
{
    out << "\nGrowth exponent (slope of log time over log size; 1 is linear, 2 quadratic):\n\n";
    out << "| job | library | straightforward (sizes it runs at) | limit |\n|---|---:|---:|---:|\n";
    for (const auto& [job, impls] : LongTextGrowth()) {
        out << "| " << job;
        for (const char* impl : {kLibrary, kStraightforward, kLimit}) {
            // The form may have run at no size at all, in which case it has no entry; with a
            // single size GrowthExponent is empty. Both end as "-".
            const auto found = impls.find(impl);
            const auto exponent = found == impls.end() ? std::nullopt : GrowthExponent(found->second);
            out << " | " << (exponent ? Fixed(*exponent, 2) : "-");
        }
        out << " |\n";
    }
}

// The four jobs of the presets beside the libraries a user might pick
// instead: each one's time divided by the library's.
void TableReporter::PeersTable(std::ostream& out) const
{
    out << "\n## Peers (median ns per call, one thread; ratio = peer's time ÷ library's)\n\n| job | library";
    for (const PeerColumn& peer : kPeers)
        out << " | " << peer.name;
    // The alignment row is written out for eight columns: job, library, four peers, limit and
    // fastest peer. A change to the length of kPeers needs the same change here, or the Markdown
    // table breaks.
    out << " | limit | fastest peer ÷ library |\n|---|---:|---:|---:|---:|---:|---:|---:|\n";
    for (const char* job : kPresetJobs) {
        const auto library = ShortTime(job, kLibrary);
        out << "| " << job << " | " << (library ? Short(*library) + " ns" : "-");
        // Above 1 the peer is slower than the library, below 1 it is faster.
        for (const PeerColumn& peer : kPeers)
            out << " | " << Ratio(ShortTime(job, peer.id), library);
        out << " | " << Ratio(ShortTime(job, kLimit), library) << " | " << Ratio(FastestPeer(job), library) << " |\n";
    }
}

// The same four jobs under a user's global locale, and the locale's own copy.
// One copy per call is the floor under such a locale: every copy takes the
// same process-wide mutex and counts the same shared reference, so on eight
// threads the time per call of a job cannot fall below the copy's.
void TableReporter::UserLocaleTable(std::ostream& out, const LocaleTable& locale) const
{
    const std::string name = locale.name;
    out << "\n## " << locale.heading << "\n\n";
    out << "| job | classic, 1 thread | " << name << ", 1 thread | " << name << " ÷ classic | " << name
        << ", 8 threads: throughput ÷ 1 thread's | the same, one copy of the global locale | " << name
        << ", 8 threads | 8 threads ÷ one copy of the global locale |\n";
    out << "|---|---:|---:|---:|---:|---:|---:|---:|\n";
    // The locale copy is registered under the same suffix as the jobs, so its one-thread and
    // eight-thread times are looked up once and repeated in each row as the yardstick.
    const std::string floorJob = std::string(kLocaleCopy) + locale.suffix;
    const auto floorOne = ShortTime(floorJob, kLibrary);
    const auto floorEight = ShortTime(floorJob, kLibrary, 8);
    // The last of these jobs is the copy itself. Its row compares the floor with itself, so its
    // final column reads 1.00× when it was measured.
    for (const char* job : kLocaleJobs) {
        const std::string underLocale = std::string(job) + locale.suffix;
        const auto classic = ShortTime(job, kLibrary);
        const auto one = ShortTime(underLocale, kLibrary);
        const auto eight = ShortTime(underLocale, kLibrary, 8);
        out << "| " << job << " | " << (classic ? Short(*classic) : "-") << " | " << (one ? Short(*one) : "-") << " | "
            << Ratio(one, classic) << " | " << Ratio(one, eight) << " | " << Ratio(floorOne, floorEight) << " | "
            << (eight ? Short(*eight) : "-") << " | " << Ratio(eight, floorEight) << " |\n";
    }
}

void TableReporter::TargetsTable(std::ostream& out) const
{
    // Verdicts are taken on the unrounded ratio while the cell shows three digits, so a ratio of
    // 2.004 against a bound of 2 prints "2.00×" and still reads "MISSED".
    const auto verdict = [](bool met) { return met ? "met" : "MISSED"; };
    out << "\n## Targets\n\n| target | measured | |\n|---|---:|---|\n";
    for (const char* job : kPresetJobs) {
        const auto library = ShortTime(job, kLibrary);
        const auto fastest = FastestPeer(job);
        if (fastest && library)
            out << "| " << job << ": no slower than the fastest peer (fastest peer ÷ library ≥ 1) | "
                << Short(*fastest / *library) << "× | " << verdict(*fastest / *library >= 1) << " |\n";
    }
    {
        // The key has to match exactly: this job, 1048576 bytes, one thread. If that size was not
        // run, for instance under a benchmark filter, the target is left out rather than counted
        // as missed.
        const auto found = times_.find(Key{"SampleRate.FormatValue.String.long", 1 << 20, 1});
        if (found != times_.end()) {
            const auto library = Get(found->second.median, kLibrary);
            const auto limit = Get(found->second.median, kLimit);
            if (library && limit)
                out << "| 1 MiB through the sample-rate formatter: library ÷ hand-written grouping ≤ 3 | "
                    << Short(*library / *limit) << "× | " << verdict(*library / *limit <= 3) << " |\n";
        }
    }
    // The grouping locale's targets (its own copy is the floor they are read
    // against, not a target).
    for (const char* job : kPresetJobs) {
        const std::string grouped = std::string(job) + ".grouping";
        const auto classic = ShortTime(job, kLibrary);
        const auto one = ShortTime(grouped, kLibrary);
        const auto eight = ShortTime(grouped, kLibrary, 8);
        if (one && classic)
            out << "| " << job << " under the grouping locale ÷ classic ≤ 2 | " << Short(*one / *classic) << "× | "
                << verdict(*one / *classic <= 2) << " |\n";
        // Time on one thread over time on eight is the throughput gain: 100 ns against 25 ns gives
        // 4, which just meets the target.
        if (one && eight)
            out << "| " << job << " under the grouping locale, 8 threads ≥ 4× one thread's throughput | "
                << Short(*one / *eight) << "× | " << verdict(*one / *eight >= 4) << " |\n";
    }
    const Growth growth = LongTextGrowth();
    for (const char* job :
         {"Default.FormatValue.String.long", "Default.Parse.String.long", "SampleRate.UndoSeparator.long"}) {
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
    // The worst library job of the eight-thread table, and the medians of
    // the library's and the limit's speed-ups there.
    std::optional<double> worstLibrarySpeedup;
    // Belongs to the job with the worst library speed-up, not to the limit's own worst, so that
    // both figures in the row describe the same job.
    std::optional<double> worstJobLimitSpeedup;
    std::string worstJob;
    std::vector<double> librarySpeedups;
    std::vector<double> limitSpeedups;
    for (const Scaling& row : EightThreadScaling()) {
        if (row.speedup[0]) {
            librarySpeedups.push_back(*row.speedup[0]);
            if (!worstLibrarySpeedup || *row.speedup[0] < *worstLibrarySpeedup) {
                worstLibrarySpeedup = row.speedup[0];
                worstJobLimitSpeedup = row.speedup[2];
                worstJob = row.job;
            }
        }
        if (row.speedup[2])
            limitSpeedups.push_back(*row.speedup[2]);
    }
    // Takes its argument by value because it sorts it. With an even count it picks the upper of
    // the two middle values, so 2, 4, 6, 8 gives 6; an empty list gives NaN, which Short prints as
    // "-".
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values.empty() ? std::numeric_limits<double>::quiet_NaN() : values[values.size() / 2];
    };
    // These two rows carry no verdict; they report the scaling without a bound.
    if (worstLibrarySpeedup) {
        out << "| 8 threads on one formatter, classic locale: worst library job (" << worstJob << "; the limit reaches "
            << (worstJobLimitSpeedup ? Short(*worstJobLimitSpeedup) + "×" : "-") << " there) | "
            << Short(*worstLibrarySpeedup) << "× | |\n";
        out << "| the same, median over the library's jobs (the limit's median: " << Short(median(limitSpeedups))
            << "×) | " << Short(median(librarySpeedups)) << "× | |\n";
    }
}

void TableReporter::Finalize()
{
    ConsoleReporter::Finalize();
    // A new stream takes over the global locale, which would put group separators into the
    // integers written by the tables.
    std::ostringstream out;
    // The last job may have left a grouping global locale behind.
    out.imbue(std::locale::classic());
    ShortTable(out);
    EightThreadTable(out);
    LongTable(out);
    GrowthTable(out);
    PeersTable(out);
    for (const LocaleTable& locale : kUserLocales)
        UserLocaleTable(out, locale);
    TargetsTable(out);
    GetOutputStream() << out.str() << std::flush;
}

} // namespace guiint_bench
