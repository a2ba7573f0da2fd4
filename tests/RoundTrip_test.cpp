/*
 * Shows values as text and reads them back, expecting Int64 values to return exactly and Doubles
 * to within their six shown digits. Generators with fixed seeds supply the values, builders supply
 * named formatters, and the checks run every pairing of the two, under the classic locale and
 * under made-up ones. The global locale is state of the whole process, so a test changes it only
 * through a guard in a scope. The last part shares one formatter among threads and compares texts
 * and log records with a single-threaded run.
 */
#include "testing/TestSupport.h"

#include <boost/lexical_cast.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

using Quillon::Core::Property;
using Quillon::Gui::CreateBitrateUIValueFormatter;
using Quillon::Gui::CreateSampleRateUIValueFormatter;
using Quillon::Gui::UIValueFormatter;
using testsupport::GlobalLocaleGuard;
using testsupport::kDigitTriples;
using testsupport::kDouble;
using testsupport::kInt64;
using testsupport::NumpunctLocale;

namespace {

// Limits, powers of ten and their neighbours, values of every digit count and
// random bit patterns over the whole range.
std::vector<std::int64_t> Int64Values()
{
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    std::vector<std::int64_t> values = {0, 1, -1, kMin, kMin + 1, kMax, kMax - 1, 999, 1000, 1001, -999, -1000};
    std::int64_t power = 1;
    // 10^18 is the last power of ten that fits an Int64, so neither the powers nor their
    // neighbours and negatives can overflow.
    for (int digits = 1; digits <= 18; ++digits) {
        power *= 10;
        for (const std::int64_t v : {power - 1, power, power + 1, power / 2})
            values.insert(values.end(), {v, -v});
    }
    // The seed is fixed so that a failing value turns up again on the next run. The cast turns the
    // upper half of the unsigned range into negative numbers.
    std::mt19937_64 engine(42);
    for (int i = 0; i < 400; ++i)
        values.push_back(static_cast<std::int64_t>(engine()));
    // Random 64-bit patterns nearly all have 18 or 19 digits. Drawing within each power of ten
    // adds the shorter numbers they would miss.
    for (int digits = 1; digits <= 18; ++digits) {
        const std::int64_t bound = static_cast<std::int64_t>(std::pow(10.0, digits));
        std::uniform_int_distribution<std::int64_t> within(-bound, bound);
        for (int i = 0; i < 20; ++i)
            values.push_back(within(engine));
    }
    return values;
}

// The name serves the failure messages. The pointer is shared, so a copy of an entry still refers
// to the same formatter.
struct NamedFormatter {
    std::string name;
    std::shared_ptr<UIValueFormatter> formatter;
};

std::shared_ptr<UIValueFormatter> WithScale(std::int32_t scale, const std::string& point)
{
    auto formatter = std::make_shared<UIValueFormatter>();
    formatter->SetScale(scale, point);
    return formatter;
}

std::vector<NamedFormatter> Int64Formatters()
{
    // Scales 19 and 25 put all digits of an Int64 behind the point: 5 at scale 19 shows as a
    // point, 18 zeros and the 5. Negative scales append zeros instead, so at -3 the largest values
    // show 22 digits. That is more than an Int64 holds, and the reading must undo the scale before
    // it checks the range.
    std::vector<NamedFormatter> formatters = {
        {"default", std::make_shared<UIValueFormatter>()},
        {"bit rate", std::shared_ptr<UIValueFormatter>(CreateBitrateUIValueFormatter())},
        {"sample rate", std::shared_ptr<UIValueFormatter>(CreateSampleRateUIValueFormatter())},
        {"scale 3, empty point", WithScale(3, "")},
        {"scale -1", WithScale(-1, ".")},
        {"scale -3", WithScale(-3, "")},
        {"scale 19", WithScale(19, ".")},
        {"scale 25", WithScale(25, ".")},
    };
    for (std::int32_t scale = 1; scale <= 6; ++scale)
        formatters.push_back({"scale " + std::to_string(scale), WithScale(scale, ".")});
    auto grouped = WithScale(3, ".");
    grouped->SetSeparator(kDigitTriples, " ");
    formatters.push_back({"scale 3 with digit groups", grouped});
    auto apostrophes = WithScale(2, ".");
    // Unlike a blank, an apostrophe is not white space that the second reading drops, so Parse has
    // to remove this separator itself.
    apostrophes->SetSeparator(kDigitTriples, "'");
    formatters.push_back({"scale 2 with apostrophe groups", apostrophes});
    return formatters;
}

// Both directions run under the global locale in force at the call. A failed ASSERT leaves only
// this function, so the calling test goes on with its next locale.
void ExpectInt64RoundTrips(const std::vector<NamedFormatter>& formatters)
{
    const auto values = Int64Values();
    for (const auto& [name, formatter] : formatters) {
        for (const auto value : values) {
            const std::string text = formatter->FormatValue(value);
            // Declared outside the macro because the checks below need it. It starts as a String,
            // so the kind check fails unless the assignment took place.
            Property parsed("");
            ASSERT_NO_THROW(parsed = formatter->Parse(text, kInt64)) << name << ": " << value << " shown as " << text;
            ASSERT_EQ(parsed.Type(), kInt64);
            ASSERT_EQ(parsed.GetInt64(), value) << name << ": shown as \"" << text << '"';
        }
    }
}

TEST(RoundTrip, Int64ClassicLocale)
{
    ExpectInt64RoundTrips(Int64Formatters());
}

TEST(RoundTrip, Int64AsTyped)
{
    auto formatters = Int64Formatters();
    // The setting goes through the shared pointers to the formatters themselves, so both runs
    // below use it.
    for (auto& [name, formatter] : formatters)
        formatter->UseRegionalSettings(true);
    ExpectInt64RoundTrips(formatters);
    // The formatters were made and used before this locale is installed, so anything kept from the
    // first run would show up as a wrong value here.
    GlobalLocaleGuard guard(NumpunctLocale(',', '.', "\3"));
    ExpectInt64RoundTrips(formatters);
}

// A point "." shown under a locale whose mark is "," is read on the second
// reading; an empty point takes the locale's mark; a grouping locale's
// separators are dropped before the point moves and accepted when reading.
TEST(RoundTrip, Int64OtherLocales)
{
    const std::vector<NamedFormatter> formatters = {
        {"bit rate", std::shared_ptr<UIValueFormatter>(CreateBitrateUIValueFormatter())},
        {"sample rate", std::shared_ptr<UIValueFormatter>(CreateSampleRateUIValueFormatter())},
        {"scale 2, empty point", WithScale(2, "")},
        {"scale 5", WithScale(5, ".")},
        {"scale -2", WithScale(-2, ".")},
    };
    {
        // This locale has a decimal comma and no groups. Each guard has its own block, so one
        // locale is gone before the next is installed.
        GlobalLocaleGuard guard(NumpunctLocale(',', '.', ""));
        ExpectInt64RoundTrips(formatters);
    }
    {
        GlobalLocaleGuard guard(NumpunctLocale('.', ',', "\3"));
        ExpectInt64RoundTrips(formatters);
    }
    {
        // The sizes count from the right and the last one repeats: 1234567 is written 12,34,567.
        // Code that assumes groups of three would fail here.
        GlobalLocaleGuard guard(NumpunctLocale('.', ',', "\3\2"));
        ExpectInt64RoundTrips(formatters);
    }
}

std::vector<double> DoubleValues()
{
    // Some of these have more than six digits, so they show rounded: 1234567 as 1.23457e+06.
    std::vector<double> values = {0.0, 1.0, -1.0, 0.5, 128500.0, 44100.0, 1234567.0, 1e-5, 1e21, 999999.5, 0.1};
    std::mt19937_64 engine(7);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    // With exponents within 30 either way, all values stay normal doubles, even after the largest
    // scale used below, 40, has moved them.
    std::uniform_int_distribution<int> exponent(-30, 30);
    for (int i = 0; i < 600; ++i) {
        const double value = mantissa(engine) * std::pow(10.0, exponent(engine));
        values.push_back(i % 2 == 0 ? value : -value);
    }
    return values;
}

// Both directions keep six significant digits, so one trip costs at most
// the rounding to six digits, and a second trip changes nothing.
TEST(RoundTrip, DoublesKeepSixSignificantDigits)
{
    std::vector<NamedFormatter> formatters = {
        {"default", std::make_shared<UIValueFormatter>()},
        {"bit rate", std::shared_ptr<UIValueFormatter>(CreateBitrateUIValueFormatter())},
        {"sample rate", std::shared_ptr<UIValueFormatter>(CreateSampleRateUIValueFormatter())},
        {"scale 3, empty point", WithScale(3, "")},
    };
    for (std::int32_t scale = 1; scale <= 6; ++scale)
        formatters.push_back({"scale " + std::to_string(scale), WithScale(scale, ".")});
    for (const auto& [name, formatter] : formatters) {
        for (const double value : DoubleValues()) {
            const std::string text = formatter->FormatValue(value);
            Property parsed("");
            ASSERT_NO_THROW(parsed = formatter->Parse(text, kDouble)) << name << ": " << value << " as " << text;
            ASSERT_EQ(parsed.Type(), kDouble);
            const double back = parsed.GetDouble();
            // Six digits miss a value by at most half a unit of the sixth, which weighs most when
            // the first digit is 1: 0.000005 of 1, or 5e-6. The small excess in the bound leaves
            // room for the double arithmetic.
            EXPECT_LE(std::abs(back - value), std::abs(value) * 5.000001e-6) << name << ": " << value << " as " << text;
            EXPECT_EQ(formatter->FormatValue(back), text) << name << ": " << value;
        }
    }
}

TEST(RoundTrip, DoublesWithOtherFactors)
{
    // Powers whose single-precision form is not exact, and powers beyond the
    // range of a float.
    for (const std::int32_t scale : {-2, -5, 11, 15, 40, -40}) {
        const auto formatter = WithScale(scale, ".");
        for (const double value : DoubleValues()) {
            const std::string text = formatter->FormatValue(value);
            const double back = formatter->Parse(text, kDouble).GetDouble();
            // Showing and reading each round to six digits, and with a factor such as 99999997952
            // for 10^11 the second rounding need not land on the first one's result. The bound
            // therefore allows four times the error of a single rounding.
            EXPECT_LE(std::abs(back - value), std::abs(value) * 2e-5)
                << "scale " << scale << ": " << value << " as " << text;
        }
    }
}

TEST(RoundTrip, SpecialDoubles)
{
    const auto bitrate = std::unique_ptr<UIValueFormatter>(CreateBitrateUIValueFormatter());
    const double inf = std::numeric_limits<double>::infinity();
    // Division by 1000 leaves an infinity as it is, so the scale must not change its text or turn
    // the reading into a failure.
    EXPECT_EQ(bitrate->FormatValue(inf), "inf");
    EXPECT_EQ(bitrate->Parse("inf", kDouble).GetDouble(), inf);
    EXPECT_EQ(bitrate->FormatValue(-inf), "-inf");
    EXPECT_EQ(bitrate->Parse("-inf", kDouble).GetDouble(), -inf);
    EXPECT_EQ(bitrate->FormatValue(-0.0), "-0");
    // -0.0 == 0.0 holds, so comparing values would miss a lost sign; only the sign bit shows it.
    EXPECT_TRUE(std::signbit(bitrate->Parse("-0", kDouble).GetDouble()));
    // NaN is unequal to itself, hence std::isnan. Its text is not pinned down, since platforms
    // spell it differently.
    EXPECT_TRUE(std::isnan(bitrate->Parse(bitrate->FormatValue(std::nan("")), kDouble).GetDouble()));
}

// ---------------------------------------------------------------------------
// Several threads on one formatter see what one thread sees.

std::vector<std::string> RunAll(const UIValueFormatter& formatter, const std::vector<std::int64_t>& values)
{
    // Five results for each value, in a fixed order, so that two runs can be compared as whole
    // vectors.
    std::vector<std::string> results;
    results.reserve(values.size() * 5);
    for (const auto value : values) {
        const std::string shown = formatter.FormatValue(value);
        results.push_back(shown);
        results.push_back(
            testsupport::DescribeOutcome([&] { return std::to_string(formatter.Parse(shown, kInt64).GetInt64()); }));
        results.push_back(
            testsupport::DescribeOutcome([&] { return formatter.FormatValue(static_cast<double>(value) / 7); }));
        // The blank and the "x" make the first reading fail, which writes a log record, and the
        // "x" defeats the second one too. The failure is kept as text and compared like a result.
        results.push_back(testsupport::DescribeOutcome(
            [&] { return std::to_string(formatter.Parse(" " + shown + "x", kInt64).GetInt64()); }));
        results.push_back(
            testsupport::DescribeOutcome([&] { return formatter.FormatValue(Property(std::to_string(value))); }));
    }
    return results;
}

TEST(Concurrency, SharedFormatterGivesTheSingleThreadedResults)
{
    std::vector<std::int64_t> values = Int64Values();
    // Of the 916 values this keeps the 156 chosen ones at the front and the first 144 random
    // patterns.
    values.resize(300);

    auto general = std::make_shared<UIValueFormatter>();
    general->SetScale(2, ".");
    general->SetSeparator(R"((\d)\d)", "-");
    const std::vector<std::shared_ptr<UIValueFormatter>> formatters = {
        std::shared_ptr<UIValueFormatter>(CreateBitrateUIValueFormatter()),
        std::shared_ptr<UIValueFormatter>(CreateSampleRateUIValueFormatter()),
        general,
    };
    for (const auto& formatter : formatters) {
        testsupport::LogCapture log;
        const auto expected = RunAll(*formatter, values);
        const auto recordsOfOneRun = log.Records().size();
        // Without a record in the single run the final count would compare 0 with 0 and prove
        // nothing.
        ASSERT_GT(recordsOfOneRun, 0u);
        // The records of the single run must go, or they would be counted with those of the
        // threads.
        log.Clear();
        constexpr std::size_t kThreads = 8;
        std::vector<std::vector<std::string>> results(kThreads);
        std::vector<std::thread> threads;
        // Each thread writes only its own slot of a vector that already has its full size, so no
        // lock is needed. The index is captured by value because the loop changes it while the
        // threads run.
        for (std::size_t t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] { results[t] = RunAll(*formatter, values); });
        // The joins must come before the comparison: they make the threads' writes visible here
        // and keep the captured references valid until the last thread ends.
        for (auto& thread : threads)
            thread.join();
        for (std::size_t t = 0; t < kThreads; ++t)
            EXPECT_TRUE(results[t] == expected) << "thread " << t;
        // Every failed first reading of every thread is recorded once.
        EXPECT_EQ(log.Messages(google::GLOG_INFO).size(), recordsOfOneRun * kThreads);
    }
}

} // namespace
