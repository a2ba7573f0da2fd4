// One thread replaces the global locale again and again while others format
// and parse: each call reads the locale once, so every result must be the
// one the call gives under one of the two locales, never a mix of both.
// Run under ThreadSanitizer in CI.

#include "testing/TestSupport.h"

#include <Gui/Interfaces/FixedDecimalsFormatter.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <cstdint>
#include <functional>
#include <latch>
#include <locale>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#if defined(_WIN32)
#  ifndef WIN32_LEAN_AND_MEAN
#    define WIN32_LEAN_AND_MEAN
#  endif
#  ifndef NOMINMAX
#    define NOMINMAX
#  endif
#  include <windows.h>
#endif

using Quillon::PropertyTypes;
using Quillon::Core::Property;
using Quillon::Gui::UIValueFormatter;

namespace {

// A derived formatter with a unit, whose pipeline reaches the library's
// transforms through virtual calls.
class UnitFormatter : public UIValueFormatter {
public:
    explicit UnitFormatter(const UIValueFormatter& settings) : UIValueFormatter(settings) {}

protected:
    std::string DoSuffix(const std::string& text) const override { return text + " kbit/s"; }
    std::string UndoSuffix(const std::string& text) const override
    {
        const std::string unit = " kbit/s";
        if (text.size() >= unit.size() && text.compare(text.size() - unit.size(), unit.size(), unit) == 0)
            return text.substr(0, text.size() - unit.size());
        return text;
    }
};

struct Call {
    std::string name;
    std::function<std::string()> run;
};

std::vector<Call> Calls(const UIValueFormatter& bitrate, const UIValueFormatter& sampleRate,
                        const UIValueFormatter& scaled, const UIValueFormatter& unit, const UIValueFormatter& regional,
                        const UIValueFormatter& fixed)
{
    const auto parse = [](const UIValueFormatter& formatter, std::string text, PropertyTypes kind) {
        return [&formatter, text, kind] {
            return testsupport::DescribeOutcome([&] { return formatter.Parse(text, kind); });
        };
    };
    const auto format = [](const UIValueFormatter& formatter, Property value) {
        return
            [&formatter, value] { return testsupport::DescribeOutcome([&] { return formatter.FormatValue(value); }); };
    };
    return {
        {"bit rate: Parse \"128.5\" as Double", parse(bitrate, "128.5", PropertyTypes::Double)},
        {"bit rate: Parse \"128,5\" as Int64", parse(bitrate, "128,5", PropertyTypes::Int64)},
        {"bit rate: Parse \"1 411,2\" as Int64", parse(bitrate, "1 411,2", PropertyTypes::Int64)},
        {"bit rate: FormatValue Double 0.125", format(bitrate, Property(0.125))},
        {"bit rate: FormatValue Int64 1411200", format(bitrate, Property(std::int64_t{1411200}))},
        {"sample rate: FormatValue Int64 1234567", format(sampleRate, Property(std::int64_t{1234567}))},
        {"sample rate: Parse \"44 100\" as Int64", parse(sampleRate, "44 100", PropertyTypes::Int64)},
        {"scale 3 \",\": FormatValue Double 1234.5", format(scaled, Property(1234.5))},
        {"scale 3 \",\": Parse \"1.234,5\" as Double", parse(scaled, "1.234,5", PropertyTypes::Double)},
        {"unit: FormatValue Int64 1234", format(unit, Property(std::int64_t{1234}))},
        {"unit: FormatValue Double 2.5", format(unit, Property(2.5))},
        {"unit: Parse \"1,234 kbit/s\" as Int64", parse(unit, "1,234 kbit/s", PropertyTypes::Int64)},
        {"regional: FormatValue Double 2.5", format(regional, Property(2.5))},
        {"regional: FormatValue Int64 -1234567", format(regional, Property(std::int64_t{-1234567}))},
        {"regional: Parse \"1.234.567\" as Int64", parse(regional, "1.234.567", PropertyTypes::Int64)},
        {"regional: Parse \"2,5\" as Double", parse(regional, "2,5", PropertyTypes::Double)},
        // A ready-made formatter writes the value itself, with the call's
        // locale and no other.
        {"fixed decimals: FormatValue Double 2.5", format(fixed, Property(2.5))},
        {"fixed decimals: FormatValue Double 12345.678", format(fixed, Property(12345.678))},
        {"fixed decimals: FormatValue Int64 1234567", format(fixed, Property(std::int64_t{1234567}))},
        {"fixed decimals: Parse \"1.234,50 MB\" as Double", parse(fixed, "1.234,50 MB", PropertyTypes::Double)},
    };
}

struct LocalePair {
    const char* name;
    std::optional<std::locale> (*first)();
    std::optional<std::locale> (*second)();
};

// A copy of a named locale that has no name, as a host makes when it
// changes one facet: installing it leaves the C library's locale alone.
std::optional<std::locale> Unnamed(std::optional<std::locale> named)
{
    if (!named)
        return std::nullopt;
    return std::locale(*named, new std::num_get<char>);
}

const LocalePair kPairs[] = {
    {"de_DE and en_US", [] { return testsupport::SystemLocale("de_DE"); },
     [] { return testsupport::SystemLocale("en_US"); }},
    {"de_DE and en_US without names", [] { return Unnamed(testsupport::SystemLocale("de_DE")); },
     [] { return Unnamed(testsupport::SystemLocale("en_US")); }},
    {"classic and fr_FR", [] { return std::optional<std::locale>(std::locale::classic()); },
     [] { return testsupport::SystemLocale("fr_FR"); }},
};

// Test names carry the pair's name, not a dump of its bytes.
void PrintTo(const LocalePair& pair, std::ostream* out)
{
    *out << pair.name;
}

// Wine's reimplementation of msvcp140 corrupts its heap when one thread
// replaces the global locale while others construct streams, with no code of
// this library involved (a program of std::locale::global and
// std::istringstream alone crashes), so there the test cannot tell anything
// about the library. Windows' own runtime takes a lock for both.
bool RunsUnderWine()
{
#if defined(_WIN32)
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
    return false;
#endif
}

class LocaleSwitch : public testing::TestWithParam<LocalePair> {};

TEST_P(LocaleSwitch, EachCallMatchesOneLocale)
{
    if (RunsUnderWine())
        GTEST_SKIP() << "Wine's msvcp140 cannot replace the global locale while other threads use streams";
    const LocalePair& pair = GetParam();
    const auto first = pair.first();
    const auto second = pair.second();
    if ((!first || !second) && !testsupport::kSystemLocalesExpected)
        GTEST_SKIP() << "no locales " << pair.name << " on this platform";
    ASSERT_TRUE(first && second) << "locales " << pair.name << " missing: scripts/setup-deps.sh test makes them";
    testsupport::LogCapture log;
    const std::locale previous = std::locale::global(*first);

    const std::unique_ptr<UIValueFormatter> bitrate(Quillon::Gui::CreateBitrateUIValueFormatter());
    const std::unique_ptr<UIValueFormatter> sampleRate(Quillon::Gui::CreateSampleRateUIValueFormatter());
    UIValueFormatter scaled;
    scaled.SetScale(3, ",");
    UIValueFormatter withUnitSettings;
    withUnitSettings.SetScale(3, ",");
    const UnitFormatter unit(withUnitSettings);
    UIValueFormatter regional;
    regional.UseRegionalSettings(true);
    const Quillon::Gui::FixedDecimalsFormatter fixed(0, 2, " MB");
    const std::vector<Call> calls = Calls(*bitrate, *sampleRate, scaled, unit, regional, fixed);

    std::vector<std::string> underFirst;
    std::vector<std::string> underSecond;
    for (const Call& call : calls)
        underFirst.push_back(call.run());
    std::locale::global(*second);
    for (const Call& call : calls)
        underSecond.push_back(call.run());
    std::size_t differing = 0;
    for (std::size_t c = 0; c < calls.size(); ++c)
        differing += underFirst[c] != underSecond[c] ? 1u : 0u;
    // Calls that give the same under both could not show a torn result.
    ASSERT_GE(differing, calls.size() / 2) << pair.name;

    constexpr std::size_t kThreads = 8;
#if defined(GUIINT_DIFFERENTIAL_FEWER_CASES)
    constexpr int kRounds = 300;
#else
    constexpr int kRounds = 3000;
#endif
    std::atomic<bool> done{false};
    std::atomic<std::size_t> torn{0};
    std::vector<std::vector<std::string>> examples(kThreads);
    std::latch start(static_cast<std::ptrdiff_t>(kThreads + 1));
    {
        std::jthread switcher([&] {
            start.arrive_and_wait();
            for (bool toFirst = true; !done.load(std::memory_order_relaxed); toFirst = !toFirst)
                std::locale::global(toFirst ? *first : *second);
        });
        std::vector<std::jthread> workers;
        for (std::size_t t = 0; t < kThreads; ++t)
            workers.emplace_back([&, t] {
                start.arrive_and_wait();
                for (int round = 0; round < kRounds; ++round)
                    for (std::size_t c = (t + static_cast<std::size_t>(round)) % calls.size(), n = 0; n < calls.size();
                         ++n, c = (c + 1) % calls.size()) {
                        const std::string outcome = calls[c].run();
                        if (outcome != underFirst[c] && outcome != underSecond[c]) {
                            torn.fetch_add(1, std::memory_order_relaxed);
                            if (examples[t].size() < 3)
                                examples[t].push_back(calls[c].name + ": " + outcome + " (expected " + underFirst[c] +
                                                      " or " + underSecond[c] + ")");
                        }
                    }
            });
        workers.clear();
        done = true;
    }
    std::locale::global(previous);
    EXPECT_EQ(torn.load(), 0u) << pair.name;
    for (const auto& shown : examples)
        for (const std::string& example : shown)
            ADD_FAILURE() << example;
}

INSTANTIATE_TEST_SUITE_P(Pairs, LocaleSwitch, testing::ValuesIn(kPairs),
                         [](const testing::TestParamInfo<LocalePair>& param) {
                             std::string name;
                             for (const char* c = param.param.name; *c != '\0'; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)) != 0)
                                     name += *c;
                             return name;
                         });

// A derived formatter whose scale transform formats and parses with another
// derived formatter and then installs `next` as the global locale, in the
// middle of its own call.
class SwitchingFormatter : public UIValueFormatter {
public:
    explicit SwitchingFormatter(const std::locale& next) : next_(next) { SetScale(3, ""); }

protected:
    std::string DoScale(const std::string& text, PropertyTypes kind) const override
    {
        Nest();
        return UIValueFormatter::DoScale(text, kind);
    }
    std::string UndoScale(const std::string& text, PropertyTypes kind) const override
    {
        std::string unscaled = UIValueFormatter::UndoScale(text, kind);
        Nest();
        return unscaled;
    }

private:
    void Nest() const
    {
        const Quillon::Gui::FixedDecimalsFormatter inner(3, 1, " kbit/s");
        const std::string shown = inner.FormatValue(Property(std::int64_t{128500}));
        EXPECT_EQ(inner.Parse(shown, PropertyTypes::Int64).GetInt64(), 128500) << '"' << shown << '"';
        std::locale::global(next_);
    }

    std::locale next_;
};

// Puts the global locale back after each case, whatever the transforms
// installed.
class NestedCallSwitch : public testing::Test {
protected:
    ~NestedCallSwitch() override { std::locale::global(saved_); }

    std::locale saved_;
};

// A call whose transform makes a nested call of another formatter and then
// replaces the global locale goes on with the locale it started with: the
// stages after the nested call write and read with it.
TEST_F(NestedCallSwitch, TheOuterCallKeepsItsLocale)
{
    struct Case {
        const char* name;
        std::optional<std::locale> first;
        std::optional<std::locale> next;
        // Under `first`: 1234500 at scale 3, as an Int64 and as a Double, and
        // the text read as 1234.5.
        const char* shownInt64;
        const char* shownDouble;
        const char* parsed;
    };
    const std::locale germanMarks = testsupport::NumpunctLocale(',', '.', "\3");
    const std::optional<std::locale> german = testsupport::SystemLocale("de_DE");
    const Case cases[] = {
        {"classic, then German marks", std::locale::classic(), germanMarks, "1234.5", "1234.5", "1.2345"},
        {"German marks, then classic", germanMarks, std::locale::classic(), "1234,5", "1.234,5", "1,2345"},
        {"classic, then de_DE", std::locale::classic(), german, "1234.5", "1234.5", "1.2345"},
        {"de_DE, then classic", german, std::locale::classic(), "1234,5", "1.234,5", "1,2345"},
    };
    for (const Case& c : cases) {
        if (!c.first || !c.next) {
            if (testsupport::kSystemLocalesExpected)
                ADD_FAILURE() << c.name << ": locale de_DE is missing: scripts/setup-deps.sh test makes it";
            continue;
        }
        const SwitchingFormatter formatter(*c.next);
        for (const auto& [value, shown] : {std::pair(Property(std::int64_t{1234500}), c.shownInt64),
                                           std::pair(Property(1234500.0), c.shownDouble)}) {
            std::locale::global(*c.first);
            EXPECT_EQ(formatter.FormatValue(value), shown) << c.name << ", " << testsupport::Describe(value);
            EXPECT_TRUE(std::locale() == *c.next) << c.name << ": the transform installed no locale";
        }
        std::locale::global(*c.first);
        EXPECT_EQ(testsupport::DescribeOutcome([&] { return formatter.Parse(c.parsed, PropertyTypes::Double); }),
                  testsupport::DescribeOutcome([] { return Property(1234.5); }))
            << c.name << ": \"" << c.parsed << '"';
    }
}

} // namespace
