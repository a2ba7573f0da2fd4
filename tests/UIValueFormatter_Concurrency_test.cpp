// Many threads on one formatter at once, and others on formatters of their
// own: every call must give what it gives on a single thread, and every log
// record must arrive whole. Run under ThreadSanitizer in CI; the global locale
// is never changed while the threads run, as the host must not either.

#include "testing/Int64Values.h"
#include "testing/TestSupport.h"

#include <boost/lexical_cast.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <latch>
#include <limits>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

using Quillon::PropertyTypes;
using Quillon::Core::Property;
using Quillon::Gui::CreateBitrateUIValueFormatter;
using Quillon::Gui::CreateSampleRateUIValueFormatter;
using Quillon::Gui::UIValueFormatter;
using testsupport::Int64Values;
using testsupport::kInt64;

namespace {

constexpr std::size_t kSharingThreads = 8;
constexpr int kRounds = 60;

struct Call {
    std::string name;
    std::function<std::string()> run;
};

// Every constant operation on `formatter`, with values and texts that take
// each path: numbers that scale and group, texts that parse, texts that fail
// (logging on the way), unsupported kinds (logging an error), the getters,
// and a copy made while other threads read the same formatter.
std::vector<Call> CallsOn(const UIValueFormatter& formatter)
{
    std::vector<Call> calls;
    const std::vector<Property> values = {
        Property(std::int64_t{0}),
        Property(std::int64_t{500}),
        Property(std::int64_t{8000}),
        Property(std::int64_t{44100}),
        Property(std::int64_t{128500}),
        Property(std::int64_t{-1500}),
        Property(std::numeric_limits<std::int64_t>::min()),
        Property(std::numeric_limits<std::int64_t>::max()),
        Property(0.1),
        Property(128500.0),
        Property(1e21),
        Property(-0.0),
        Property(std::numeric_limits<double>::infinity()),
        Property("12345"),
        Property("hello world"),
        Property(""),
        Property(),
        Property(true),
    };
    for (const Property& value : values)
        calls.push_back({"FormatValue " + testsupport::Describe(value), [&formatter, value] {
                             return testsupport::DescribeOutcome([&] { return formatter.FormatValue(value); });
                         }});

    const std::vector<std::string> texts = {
        "128.5", "44 100", "1 000 000",           "",    "2.5", "-Infinity", "nan(x)", "4 4100", " 12", ".1", // read
        "abc",   "12.5 ",  "9223372036854775808", "   ", "1e",  "+-5",       "1,5",                           // fail
    };
    for (const std::string& text : texts)
        for (const PropertyTypes kind :
             {testsupport::kDouble, testsupport::kInt64, testsupport::kString, testsupport::kUnknown})
            calls.push_back(
                {"Parse [" + text + "] as kind " + std::to_string(static_cast<int>(kind)), [&formatter, text, kind] {
                     return testsupport::DescribeOutcome([&] { return formatter.Parse(text, kind); });
                 }});

    calls.push_back({"getters", [&formatter] {
                         std::int32_t scale = 0;
                         std::string pattern;
                         const std::string point = formatter.GetScale(&scale);
                         const std::string separator = formatter.GetSeparator(&pattern);
                         return std::to_string(scale) + " [" + point + "] [" + pattern + "] [" + separator + "] " +
                                std::to_string(formatter.AreRegionalSettingsUsed()) + " [" +
                                formatter.GetScale(nullptr) + formatter.GetSeparator(nullptr) + "]";
                     }});
    calls.push_back({"copy", [&formatter] {
                         const UIValueFormatter copy(formatter);
                         return testsupport::DescribeOutcome(
                             [&] { return copy.FormatValue(Property(std::int64_t{1234567})); });
                     }});
    return calls;
}

// One thread's share: its calls, each with the outcome and the number of log
// records a single thread saw.
struct Work {
    std::vector<Call> calls;
    std::vector<std::string> expected;
    std::vector<std::size_t> records;
};

void Append(Work& work, std::vector<Call> calls)
{
    for (auto& call : calls)
        work.calls.push_back(std::move(call));
}

// Runs every call once on this thread to learn its outcome and its records.
void Expect(Work& work, testsupport::LogCapture& log)
{
    for (const Call& call : work.calls) {
        log.Clear();
        work.expected.push_back(call.run());
        work.records.push_back(log.Records().size());
    }
}

// Formatters of a thread's own: patterns that only the regex engine handles,
// more of them than one thread's cache of compiled expressions holds, so
// that entries are replaced while other threads compile theirs.
std::vector<std::unique_ptr<UIValueFormatter>> OwnFormatters()
{
    static const std::pair<const char*, const char*> kSettings[] = {
        {R"((\d)\d)", "-"}, {R"(\d{1,2}(?=(?:\d{2})+$))", "'"}, {R"(^\d|\d\d)", "-"},
        {R"(\d*)", "_"},    {R"(\d{1,3}(?=(\d{3})*$))", " "},   {"[0-9]+", "|"},
        {"(", " "},
    };
    std::vector<std::unique_ptr<UIValueFormatter>> formatters;
    for (const auto& [pattern, separator] : kSettings) {
        auto formatter = std::make_unique<UIValueFormatter>();
        formatter->SetSeparator(pattern, separator);
        formatter->SetScale(2, ",");
        formatters.push_back(std::move(formatter));
    }
    auto marked = std::make_unique<UIValueFormatter>(*formatters.front());
    marked->AddMarkerValue(Property(std::int64_t{0}), "auto");
    marked->AddPreparsedValue("auto", Property(std::int64_t{0}));
    marked->UseRegionalSettings(true);
    formatters.push_back(std::move(marked));
    return formatters;
}

TEST(Concurrency, ThreadsSharingOrOwningFormattersGetSingleThreadedResults)
{
    testsupport::LogCapture log;

    const std::unique_ptr<UIValueFormatter> bitrate(Quillon::Gui::CreateBitrateUIValueFormatter());
    const std::unique_ptr<UIValueFormatter> sampleRate(Quillon::Gui::CreateSampleRateUIValueFormatter());

    std::vector<Work> work(kSharingThreads + 3);
    // Eight threads share both presets, each starting at another call so that
    // different operations overlap.
    for (std::size_t thread = 0; thread < kSharingThreads; ++thread) {
        Append(work[thread], CallsOn(*bitrate));
        Append(work[thread], CallsOn(*sampleRate));
        std::rotate(work[thread].calls.begin(),
                    work[thread].calls.begin() +
                        static_cast<std::ptrdiff_t>(thread * work[thread].calls.size() / kSharingThreads),
                    work[thread].calls.end());
    }
    // Two threads with formatters of their own under custom patterns, and one
    // that uses a formatter with nothing set.
    std::vector<std::unique_ptr<UIValueFormatter>> own[2] = {OwnFormatters(), OwnFormatters()};
    for (int i = 0; i < 2; ++i)
        for (const auto& formatter : own[i])
            Append(work[kSharingThreads + static_cast<std::size_t>(i)], CallsOn(*formatter));
    const UIValueFormatter untouched;
    Append(work[kSharingThreads + 2], CallsOn(untouched));

    std::size_t expectedRecords = 0;
    for (Work& share : work) {
        Expect(share, log);
        for (const std::size_t records : share.records)
            expectedRecords += records * kRounds;
    }
    log.Clear();

    std::vector<std::vector<std::string>> mismatches(work.size());
    std::latch start(static_cast<std::ptrdiff_t>(work.size()));
    {
        std::vector<std::jthread> threads;
        for (std::size_t t = 0; t < work.size(); ++t)
            threads.emplace_back([&, t] {
                start.arrive_and_wait();
                const Work& share = work[t];
                for (int round = 0; round < kRounds; ++round)
                    for (std::size_t c = 0; c < share.calls.size(); ++c) {
                        std::string outcome = share.calls[c].run();
                        if (outcome != share.expected[c] && mismatches[t].size() < 5)
                            mismatches[t].push_back(share.calls[c].name + ": expected " + share.expected[c] + ", got " +
                                                    outcome);
                    }
            });
    }

    for (std::size_t t = 0; t < work.size(); ++t)
        EXPECT_TRUE(mismatches[t].empty()) << "thread " << t << ":\n" << testing::PrintToString(mismatches[t]);

    // Every record arrived, whole, as one of the texts a single thread writes.
    const auto records = log.Records();
    EXPECT_EQ(records.size(), expectedRecords);
    std::map<std::string, int> errors;
    for (const auto& record : records) {
        if (record.severity == google::GLOG_ERROR)
            ++errors[record.message];
        else
            EXPECT_EQ(record.severity, google::GLOG_INFO) << record.message;
    }
    for (const auto& [message, count] : errors)
        EXPECT_TRUE(message == "Unsupported property type: 0" || message == "Unsupported property type: 1" ||
                    message == "Unsupported property type: 7" || message == "Unknown property type = 0" ||
                    message == "Unknown property type = 1" || message == "Unknown property type = 7")
            << message << " (" << count << " times)";
}

// ---------------------------------------------------------------------------
// Several threads on one formatter see what one thread sees.

std::vector<std::string> RunAll(const UIValueFormatter& formatter, const std::vector<std::int64_t>& values)
{
    std::vector<std::string> results;
    results.reserve(values.size() * 5);
    for (const auto value : values) {
        const std::string shown = formatter.FormatValue(value);
        results.push_back(shown);
        results.push_back(
            testsupport::DescribeOutcome([&] { return std::to_string(formatter.Parse(shown, kInt64).GetInt64()); }));
        results.push_back(
            testsupport::DescribeOutcome([&] { return formatter.FormatValue(static_cast<double>(value) / 7); }));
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
        ASSERT_GT(recordsOfOneRun, 0u);
        log.Clear();
        constexpr std::size_t kThreads = 8;
        std::vector<std::vector<std::string>> results(kThreads);
        std::vector<std::thread> threads;
        for (std::size_t t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] { results[t] = RunAll(*formatter, values); });
        for (auto& thread : threads)
            thread.join();
        for (std::size_t t = 0; t < kThreads; ++t)
            EXPECT_TRUE(results[t] == expected) << "thread " << t;
        // Every failed first reading of every thread is recorded once.
        EXPECT_EQ(log.Messages(google::GLOG_INFO).size(), recordsOfOneRun * kThreads);
    }
}

} // namespace
