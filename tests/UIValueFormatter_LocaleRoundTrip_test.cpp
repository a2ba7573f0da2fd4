// Every text a formatter shows under a user's locale reads back as the value
// it came from, or fails loudly: never silently another value.

#include "testing/TestSupport.h"

#include <boost/lexical_cast.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <functional>
#include <limits>
#include <locale>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using Quillon::Core::Property;
using Quillon::Gui::CreateBitrateUIValueFormatter;
using Quillon::Gui::CreateSampleRateUIValueFormatter;
using Quillon::Gui::UIValueFormatter;
using testsupport::GlobalLocaleGuard;
using testsupport::kDouble;
using testsupport::kInt64;
using testsupport::NumpunctLocale;

namespace {

#if defined(GUIINT_DIFFERENTIAL_FEWER_CASES)
constexpr int kGeneratedValues = 40;
#else
constexpr int kGeneratedValues = 160;
#endif

// Overrides nothing, so that its calls take the staged virtual path.
class StagedFormatter : public UIValueFormatter {
public:
    using UIValueFormatter::UIValueFormatter;
    explicit StagedFormatter(const UIValueFormatter& settings) : UIValueFormatter(settings) {}
};

struct Setup {
    std::string name;
    std::int32_t scale;
    std::string point;
    std::shared_ptr<const UIValueFormatter> formatter;
};

// Both presets and plain formatters over scales -3 to 6 with points of one
// and two characters, the locale's own group separator among them; each
// plain and staged.
std::vector<Setup> Setups(char groupSeparator)
{
    std::vector<Setup> setups;
    const auto add = [&](const std::string& name, std::int32_t scale, const std::string& point,
                         const std::shared_ptr<UIValueFormatter>& formatter) {
        setups.push_back({name, scale, point, formatter});
        setups.push_back({name + ", staged", scale, point, std::make_shared<StagedFormatter>(*formatter)});
    };
    add("bit rate", 3, ".", std::shared_ptr<UIValueFormatter>(CreateBitrateUIValueFormatter()));
    add("sample rate", 0, "", std::shared_ptr<UIValueFormatter>(CreateSampleRateUIValueFormatter()));
    std::vector<std::string> points = {".", ",", "", ". ", ",,"};
    if (const std::string own(1, groupSeparator); std::find(points.begin(), points.end(), own) == points.end())
        points.push_back(own);
    for (std::int32_t scale = -3; scale <= 6; ++scale) {
        for (const auto& point : points) {
            auto formatter = std::make_shared<UIValueFormatter>();
            formatter->SetScale(scale, point);
            add("scale " + std::to_string(scale) + " point \"" + point + '"', scale, point, formatter);
        }
    }
    // Full precision, the transforms skipped.
    auto regional = std::make_shared<UIValueFormatter>();
    regional->UseRegionalSettings(true);
    setups.push_back({"regional settings", 0, "", regional});
    return setups;
}

std::vector<std::int64_t> Int64Values()
{
    std::vector<std::int64_t> values = {0,
                                        1,
                                        -1,
                                        999,
                                        1000,
                                        1001,
                                        -1001,
                                        548000,
                                        1234000,
                                        1234567,
                                        128500,
                                        44100,
                                        100000,
                                        128000000,
                                        -128000,
                                        std::numeric_limits<std::int64_t>::max(),
                                        std::numeric_limits<std::int64_t>::min()};
    std::mt19937_64 engine(17);
    std::uniform_int_distribution<int> digits(1, 18);
    for (int i = 0; i < kGeneratedValues; ++i) {
        const auto bound = static_cast<std::int64_t>(std::pow(10.0, digits(engine)));
        std::uniform_int_distribution<std::int64_t> within(-bound, bound);
        values.push_back(within(engine));
    }
    return values;
}

std::vector<double> DoubleValues()
{
    std::vector<double> values = {0.0, 1.0, -1.5, 1234000.0, 128000000.0, 100000.0, 123456.0, 1000.0, 0.001, 44100.0};
    std::mt19937_64 engine(29);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-8, 12);
    std::uniform_int_distribution<std::int64_t> whole(-10'000'000, 10'000'000);
    for (int i = 0; i < kGeneratedValues; ++i) {
        values.push_back((i % 2 == 0 ? 1 : -1) * mantissa(engine) * std::pow(10.0, exponent(engine)));
        // Whole numbers: the stream groups their digits.
        values.push_back(static_cast<double>(whole(engine) * (i % 3 == 0 ? 1000 : 1)));
    }
    return values;
}

// Where an Int64 text with a point may not read back at all: the point is
// neither the locale's decimal mark nor its group separator, and the second
// reading's "," is not the locale's mark either (the point "," under the
// classic locale). Such a text fails loudly.
bool MayFailToReadBack(const std::locale& locale, bool classic, const Setup& setup)
{
    // Marks that are no UTF-8 character on their own are replaced: the
    // decimal mark by ".", the group separator by no grouping.
    const auto& punct = std::use_facet<std::numpunct<char>>(locale);
    const bool cut = testsupport::HasCutMarks(locale);
    const auto replaced = [cut](char c) { return cut && static_cast<unsigned char>(c) > 0x7f; };
    const char mark = replaced(punct.decimal_point()) ? '.' : punct.decimal_point();
    const bool groups = !classic && !punct.grouping().empty() && punct.grouping().front() > 0 &&
                        !replaced(punct.thousands_sep());
    const bool pointIsMark = setup.point.size() == 1 && setup.point.front() == mark;
    const bool pointIsGroupSeparator = groups && setup.point.size() == 1 &&
                                       setup.point.front() == punct.thousands_sep();
    return setup.scale > 0 && !setup.point.empty() && !pointIsMark && !pointIsGroupSeparator && mark != ',';
}

// A test name of letters, digits and "_" for a description.
std::string TestName(const std::string& description)
{
    std::string name;
    for (const char c : description) {
        if (std::isalnum(static_cast<unsigned char>(c)) != 0)
            name += c;
        else if (c == '-')
            name += "minus";
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    return name;
}

// Which of the two process-wide settings the locale is installed as: both,
// as installing a named global locale does; the global std::locale alone,
// the C library's numeric locale left at "C"; or the C library's alone, the
// global std::locale classic (a Qt application on Linux).
enum class Installed { Both, GlobalOnly, CLibraryOnly };

struct LocaleCase {
    std::string name;
    std::function<std::optional<std::locale>()> make;
    Installed installed = Installed::Both;
    // The test's name, where the description would make a long one.
    std::string id = {};
};

void PrintTo(const LocaleCase& locale, std::ostream* out)
{
    *out << locale.name;
}

class LocaleRoundTrip : public ::testing::TestWithParam<LocaleCase> {
protected:
    void SetUp() override
    {
        locale_ = GetParam().make();
        if (!locale_ && !testsupport::kSystemLocalesExpected)
            GTEST_SKIP() << "no locale " << GetParam().name << " on this platform";
        ASSERT_TRUE(locale_) << "locale " << GetParam().name << " is missing: scripts/setup-deps.sh test makes it";
        if (GetParam().installed == Installed::CLibraryOnly)
            global_.emplace(std::locale::classic());
        else
            global_ = locale_;
    }

    // Installs the global std::locale, then sets the C library's numeric
    // locale as the case asks; both are put back by the destructor.
    class Installation {
    public:
        Installation(const std::locale& global, const std::locale& locale, Installed installed)
            : numeric_(std::setlocale(LC_NUMERIC, nullptr)), guard_(global)
        {
            if (installed == Installed::GlobalOnly)
                std::setlocale(LC_NUMERIC, "C");
            else if (installed == Installed::CLibraryOnly)
                std::setlocale(LC_NUMERIC, locale.name().c_str());
        }
        ~Installation() { std::setlocale(LC_NUMERIC, numeric_.c_str()); }
        Installation(const Installation&) = delete;
        Installation& operator=(const Installation&) = delete;

    private:
        std::string numeric_;
        GlobalLocaleGuard guard_;
    };

    std::optional<std::locale> locale_;
    std::optional<std::locale> global_;
};

// Every fault is counted, and the first few are shown, so that one run tells
// how much of a locale is affected.
class Faults {
public:
    void Add(const std::string& description)
    {
        if (count_++ < kShown)
            shown_ += description + '\n';
    }
    std::size_t Count() const { return count_; }
    const std::string& Shown() const { return shown_; }

private:
    static constexpr std::size_t kShown = 8;
    std::size_t count_ = 0;
    std::string shown_;
};

TEST_P(LocaleRoundTrip, ShownTextsReadBack)
{
    const Installation installed(*global_, *locale_, GetParam().installed);
    const auto& punct = std::use_facet<std::numpunct<char>>(*global_);
    const bool classic = *global_ == std::locale::classic();
    // A system locale's texts are in its encoding, UTF-8 for those tested.
    const bool utf8 = locale_->name().find("UTF-8") != std::string::npos;
    const auto int64Values = Int64Values();
    const auto doubleValues = DoubleValues();
    Faults faults;
    std::size_t trips = 0;
    for (const auto& setup : Setups(punct.thousands_sep())) {
        const bool mayFail = MayFailToReadBack(*global_, classic, setup);
        const auto where = [&](const std::string& text) { return setup.name + ": shown as \"" + text + "\" "; };
        for (const std::int64_t value : int64Values) {
            ++trips;
            const std::string text = setup.formatter->FormatValue(value);
            if (utf8 && testsupport::IsUtf8(setup.point) && !testsupport::IsUtf8(text))
                faults.Add(where(text) + std::to_string(value) + " is no UTF-8");
            try {
                if (const auto back = setup.formatter->Parse(text, kInt64).GetInt64(); back != value)
                    faults.Add(where(text) + std::to_string(value) + " reads back as " + std::to_string(back));
            } catch (const boost::bad_lexical_cast&) {
                if (!(mayFail && text.find(setup.point) != std::string::npos))
                    faults.Add(where(text) + std::to_string(value) + " does not read back");
            }
        }
        for (const double value : doubleValues) {
            ++trips;
            const std::string text = setup.formatter->FormatValue(value);
            if (utf8 && testsupport::IsUtf8(setup.point) && !testsupport::IsUtf8(text))
                faults.Add(where(text) + testsupport::Describe(Property(value)) + " is no UTF-8");
            try {
                const double back = setup.formatter->Parse(text, kDouble).GetDouble();
                // Six significant digits both ways, the factor's own rounding
                // aside.
                if (!(std::abs(back - value) <= std::abs(value) * 5.2e-6))
                    faults.Add(where(text) + testsupport::Describe(Property(value)) + " reads back as " +
                               testsupport::Describe(Property(back)));
            } catch (const boost::bad_lexical_cast&) {
                faults.Add(where(text) + testsupport::Describe(Property(value)) + " does not read back");
            }
        }
    }
    // Counts as plain digits: the message stream follows the global locale.
    EXPECT_EQ(faults.Count(), 0u) << "of " << std::to_string(trips) << " round trips; the first:\n" << faults.Shown();
}

// Texts that came back as other values under the locale's own grouping,
// shown and read back one by one.
struct ShownCase {
    std::string locale;
    std::string formatter; // "bit rate", or "scale N point P"
    Property value;
    std::string shown;
};

void PrintTo(const ShownCase& c, std::ostream* out)
{
    *out << c.locale << ' ' << c.formatter << ' ' << testsupport::Describe(c.value);
}

class ShownUnderLocale : public ::testing::TestWithParam<ShownCase> {};

TEST_P(ShownUnderLocale, ReadsBack)
{
    const ShownCase& c = GetParam();
    const auto locale = testsupport::SystemLocale(c.locale);
    if (!locale && !testsupport::kSystemLocalesExpected)
        GTEST_SKIP() << "no locale " << c.locale << " on this platform";
    ASSERT_TRUE(locale) << "locale " << c.locale << " is missing: scripts/setup-deps.sh test makes it";
    GlobalLocaleGuard guard(*locale);
    std::unique_ptr<UIValueFormatter> formatter(CreateBitrateUIValueFormatter());
    if (c.formatter != "bit rate") {
        std::int32_t scale = 0;
        char point[8] = {};
        ASSERT_EQ(std::sscanf(c.formatter.c_str(), "scale %d point %7s", &scale, point), 2);
        formatter = std::make_unique<UIValueFormatter>();
        formatter->SetScale(scale, point);
    }
    EXPECT_EQ(formatter->FormatValue(c.value), c.shown);
    EXPECT_EQ(testsupport::Describe(formatter->Parse(c.shown, c.value.Type())), testsupport::Describe(c.value));
}

INSTANTIATE_TEST_SUITE_P(Cases, ShownUnderLocale,
                         ::testing::Values(
                             // Doubles at a scale: no groups where the point is the separator.
                             ShownCase{"de_DE", "bit rate", Property(1234000.0), "1234"},
                             ShownCase{"de_DE", "bit rate", Property(128000000.0), "128000"},
                             ShownCase{"de_DE", "bit rate", Property(1234500.0), "1234,5"},
                             ShownCase{"de_DE", "scale -2 point .", Property(1000.0), "100000"},
                             ShownCase{"en_US", "scale 2 point ,", Property(100000.0), "1000"},
                             // At a scale of 0 no point goes in: the locale's own notation.
                             ShownCase{"de_DE", "scale 0 point .", Property(std::int64_t{548000}), "548.000"},
                             ShownCase{"de_DE", "scale 0 point .", Property(std::int64_t{1234567}), "1.234.567"},
                             // A point that DoScale put in is still read as the point.
                             ShownCase{"de_DE", "bit rate", Property(std::int64_t{1001}), "1.001"},
                             ShownCase{"de_DE", "bit rate", Property(std::int64_t{1234567}), "1234.567"},
                             ShownCase{"en_US", "scale 2 point ,", Property(std::int64_t{100050}), "1000,5"},
                             // The second reading under a locale that groups with ",".
                             ShownCase{"en_US", "scale 3 point ..", Property(std::int64_t{1001}), "1..001"}),
                         [](const ::testing::TestParamInfo<ShownCase>& param) {
                             return TestName(param.param.locale + " " + param.param.formatter + " shows " +
                                             param.param.shown);
                         });

// Adds a fault, described after `where`, unless `formatter` reads the text it
// shows for `value` back as `value`: an Int64 exactly, a Double within the
// six digits shown. Returns that text.
std::string ExpectReadsBack(const UIValueFormatter& formatter, const Property& value, const std::string& where,
                            Faults& faults)
{
    const std::string text = formatter.FormatValue(value);
    const std::string shown = where + ": " + testsupport::Describe(value) + " shown as \"" + text + "\" ";
    try {
        const Property back = formatter.Parse(text, value.Type());
        const bool same = value.Type() == kInt64
                              ? back.GetInt64() == value.GetInt64()
                              : std::abs(back.GetDouble() - value.GetDouble()) <= std::abs(value.GetDouble()) * 5.2e-6;
        if (!same)
            faults.Add(shown + "reads back as " + testsupport::Describe(back));
    } catch (const boost::bad_lexical_cast&) {
        faults.Add(shown + "does not read back");
    }
    return text;
}

// A host that installs locale after locale (a new one each time a user
// changes a setting, or a test harness) goes past what the library keeps of
// locales seen: every shown text still reads back, the first locales again
// after the later ones pushed them out, the same on every platform.
TEST(ManyLocales, EveryLocaleOfThreeHundredReadsBack)
{
    std::vector<std::pair<std::string, std::locale>> locales;
    for (const std::string_view name : testsupport::kUserLocales)
        if (const auto real = testsupport::SystemLocale(name)) {
            locales.emplace_back(std::string(name), *real);
            // An unnamed copy is a locale of its own.
            locales.emplace_back(std::string(name) + " copy", std::locale(*real, new std::num_get<char>));
        }
    const char marks[] = {',', '.'};
    const char separators[] = {'.', ',', '\'', ' ', '_'};
    const std::string groupings[] = {"\3", "\3\2", "\2", "\4", ""};
    for (std::size_t i = 0; locales.size() < 300; ++i) {
        const char mark = marks[i % 2];
        const char separator = separators[(i / 2) % 5];
        if (separator == mark)
            continue;
        const std::string& grouping = groupings[(i / 10) % 5];
        locales.emplace_back("custom '" + std::string(1, mark) + "' '" + std::string(1, separator) + "' groups " +
                                 std::to_string(grouping.empty() ? 0 : grouping.front()) + " #" + std::to_string(i),
                             NumpunctLocale(mark, separator, grouping));
    }
    const std::unique_ptr<UIValueFormatter> bitrate(CreateBitrateUIValueFormatter());
    const std::unique_ptr<UIValueFormatter> sampleRate(CreateSampleRateUIValueFormatter());
    UIValueFormatter regional;
    regional.UseRegionalSettings(true);
    const UIValueFormatter plain;
    const StagedFormatter stagedBitrate(*bitrate);
    const StagedFormatter stagedSampleRate(*sampleRate);
    const std::pair<const char*, const UIValueFormatter*> formatters[] = {{"bit rate", bitrate.get()},
                                                                          {"sample rate", sampleRate.get()},
                                                                          {"staged bit rate", &stagedBitrate},
                                                                          {"staged sample rate", &stagedSampleRate},
                                                                          {"plain", &plain},
                                                                          {"regional", &regional}};
    const std::int64_t int64Values[] = {0,
                                        -100,
                                        999,
                                        -1000,
                                        128500,
                                        44100,
                                        -1234567,
                                        std::numeric_limits<std::int64_t>::max(),
                                        std::numeric_limits<std::int64_t>::min()};
    const double doubleValues[] = {0.0, -100.0, 1.5, -0.25, 44100.0, 128500.0, 1234.5, 1e-5, -9.87654e12};
    Faults faults;
    for (int round = 0; round < 2; ++round) {
        for (const auto& [name, locale] : locales) {
            const GlobalLocaleGuard installed(locale);
            for (const auto& [formatterName, formatter] : formatters) {
                const std::string where = name + ", " + formatterName + ", round " + std::to_string(round);
                for (const std::int64_t value : int64Values)
                    ExpectReadsBack(*formatter, Property(value), where, faults);
                for (const double value : doubleValues)
                    ExpectReadsBack(*formatter, Property(value), where, faults);
            }
        }
    }
    EXPECT_EQ(faults.Count(), 0u) << "the first:\n" << faults.Shown();
}

// A host's num_put that writes every integer in groups of three with a
// blank, whatever the numpunct says.
class GroupingIntegerPut : public std::num_put<char> {
protected:
    iter_type do_put(iter_type out, std::ios_base& stream, char fill, long value) const override
    {
        return Grouped(out, stream, fill, static_cast<long long>(value));
    }
    iter_type do_put(iter_type out, std::ios_base& stream, char fill, long long value) const override
    {
        return Grouped(out, stream, fill, value);
    }

private:
    iter_type Grouped(iter_type out, std::ios_base&, char, long long value) const
    {
        const std::string digits = std::to_string(value);
        const std::size_t sign = value < 0 ? 1 : 0;
        std::string text = digits.substr(0, sign);
        for (std::size_t i = sign; i < digits.size(); ++i) {
            if (i != sign && (digits.size() - i) % 3 == 0)
                text += ' ';
            text += digits[i];
        }
        for (const char c : text)
            *out++ = c;
        return out;
    }
};

// A ctype of a host's own that changes nothing.
class OwnCtype : public std::ctype<char> {};

struct HostFacetCase {
    std::string name;
    std::function<std::optional<std::locale>()> make;
};

void PrintTo(const HostFacetCase& c, std::ostream* out)
{
    *out << c.name;
}

class HostFacets : public ::testing::TestWithParam<HostFacetCase> {};

// Under facets a host installs, marks that cannot serve as what they are
// meant for included, every text a preset, a plain and a regional formatter
// show reads back, and a derived formatter that overrides nothing shows and
// reads what the plain one does.
TEST_P(HostFacets, ShownTextsReadBackOnBothPaths)
{
    const auto locale = GetParam().make();
    if (!locale && !testsupport::kSystemLocalesExpected)
        GTEST_SKIP() << "no locale for " << GetParam().name << " on this platform";
    ASSERT_TRUE(locale) << GetParam().name << ": a locale is missing: scripts/setup-deps.sh test makes it";
    const GlobalLocaleGuard installed(*locale);
    const std::unique_ptr<UIValueFormatter> bitrate(CreateBitrateUIValueFormatter());
    const std::unique_ptr<UIValueFormatter> sampleRate(CreateSampleRateUIValueFormatter());
    UIValueFormatter regional;
    regional.UseRegionalSettings(true);
    const UIValueFormatter plain;
    const std::pair<const char*, const UIValueFormatter*> formatters[] = {
        {"bit rate", bitrate.get()}, {"sample rate", sampleRate.get()}, {"plain", &plain}, {"regional", &regional}};
    const std::int64_t int64Values[] = {0,
                                        1,
                                        -1,
                                        25,
                                        -100,
                                        500,
                                        1234,
                                        44100,
                                        128500,
                                        1411200,
                                        -1234567,
                                        std::numeric_limits<std::int64_t>::max(),
                                        std::numeric_limits<std::int64_t>::min()};
    const double doubleValues[] = {0.0, 25.0, -100.0, 1.5, 44100.0, 128500.0, 1234.567, -0.25, 1e-5, 1e21};
    Faults faults;
    for (const auto& [formatterName, formatter] : formatters) {
        const StagedFormatter staged(*formatter);
        const auto check = [&, &formatterName = formatterName, &formatter = formatter](const Property& value) {
            const std::string text = ExpectReadsBack(*formatter, value, formatterName, faults);
            const std::string where = std::string(formatterName) + ": " + testsupport::Describe(value) +
                                      " shown as \"" + text + "\" ";
            if (std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
                faults.Add(where + "holds a control character");
            if (const std::string stagedText = staged.FormatValue(value); stagedText != text)
                faults.Add(where + "but as \"" + stagedText + "\" by a derived formatter");
            try {
                if (testsupport::Describe(staged.Parse(text, value.Type())) !=
                    testsupport::Describe(formatter->Parse(text, value.Type())))
                    faults.Add(where + "reads back otherwise through a derived formatter");
            } catch (const boost::bad_lexical_cast&) {
                faults.Add(where + "does not read back on both paths");
            }
        };
        for (const std::int64_t value : int64Values)
            check(Property(value));
        for (const double value : doubleValues)
            check(Property(value));
    }
    EXPECT_EQ(faults.Count(), 0u) << "the first:\n" << faults.Shown();
}

INSTANTIATE_TEST_SUITE_P(
    Facets, HostFacets,
    ::testing::Values(
        HostFacetCase{"a digit as group separator", [] { return std::optional(NumpunctLocale('.', '5', "\3")); }},
        HostFacetCase{"the decimal mark as group separator",
                      [] { return std::optional(NumpunctLocale(',', ',', "\3")); }},
        HostFacetCase{"a digit as decimal mark", [] { return std::optional(NumpunctLocale('5', ',', "\3")); }},
        HostFacetCase{"a sign as decimal mark", [] { return std::optional(NumpunctLocale('-', ' ', "\3")); }},
        HostFacetCase{"NUL as group separator", [] { return std::optional(NumpunctLocale('.', '\0', "\3")); }},
        HostFacetCase{"a control character as group separator",
                      [] { return std::optional(NumpunctLocale(',', '\t', "\3")); }},
        HostFacetCase{"minus as group separator", [] { return std::optional(NumpunctLocale('.', '-', "\3")); }},
        HostFacetCase{"an exponent letter as group separator",
                      [] { return std::optional(NumpunctLocale('.', 'e', "\3")); }},
        HostFacetCase{"a zero group size",
                      [] { return std::optional(NumpunctLocale('.', ',', std::string("\3\0", 2))); }},
        HostFacetCase{"ps_AF's numpunct under the classic ctype, unnamed",
                      []() -> std::optional<std::locale> {
                          const auto pashto = testsupport::SystemLocale("ps_AF");
                          if (!pashto)
                              return std::nullopt;
                          return std::locale(std::locale::classic(), &std::use_facet<std::numpunct<char>>(*pashto));
                      }},
        HostFacetCase{"a num_put that groups integers",
                      [] { return std::optional(std::locale(std::locale::classic(), new GroupingIntegerPut)); }},
        HostFacetCase{
            "a num_put that groups integers, German marks",
            [] { return std::optional(std::locale(NumpunctLocale(',', '.', "\3"), new GroupingIntegerPut)); }},
        HostFacetCase{"a ctype of its own",
                      [] { return std::optional(std::locale(std::locale::classic(), new OwnCtype)); }},
        HostFacetCase{"a ctype of its own, German marks",
                      [] { return std::optional(std::locale(NumpunctLocale(',', '.', "\3"), new OwnCtype)); }}),
    [](const ::testing::TestParamInfo<HostFacetCase>& param) { return TestName(param.param.name); });

// A derived formatter with a unit: its calls take the staged path, through
// the virtual transforms.
class SuffixedFormatter : public UIValueFormatter {
public:
    explicit SuffixedFormatter(const UIValueFormatter& settings) : UIValueFormatter(settings) {}

protected:
    std::string DoSuffix(const std::string& text) const override { return text + " u"; }
    std::string UndoSuffix(const std::string& text) const override
    {
        const bool suffixed = text.size() >= 2 && text.compare(text.size() - 2, 2, " u") == 0;
        return suffixed ? text.substr(0, text.size() - 2) : text;
    }
};

// The two presets, a plain formatter and one at a scale, each also behind a
// derived formatter, and a regional one.
std::vector<std::pair<std::string, std::shared_ptr<const UIValueFormatter>>> ComparedFormatters()
{
    std::vector<std::pair<std::string, std::shared_ptr<const UIValueFormatter>>> formatters;
    auto scaled = std::make_shared<UIValueFormatter>();
    scaled->SetScale(2, ".");
    const std::pair<const char*, std::shared_ptr<const UIValueFormatter>> bases[] = {
        {"bit rate", std::shared_ptr<const UIValueFormatter>(CreateBitrateUIValueFormatter())},
        {"sample rate", std::shared_ptr<const UIValueFormatter>(CreateSampleRateUIValueFormatter())},
        {"plain", std::make_shared<UIValueFormatter>()},
        {"scale 2 point \".\"", scaled}};
    for (const auto& [name, formatter] : bases) {
        formatters.emplace_back(name, formatter);
        formatters.emplace_back(std::string(name) + ", derived", std::make_shared<SuffixedFormatter>(*formatter));
    }
    auto regional = std::make_shared<UIValueFormatter>();
    regional->UseRegionalSettings(true);
    formatters.emplace_back("regional", regional);
    return formatters;
}

// A host's num_put that writes every number as the standard one does, behind
// a "#".
class MarkedPut : public std::num_put<char> {
protected:
    iter_type do_put(iter_type out, std::ios_base& stream, char fill, long value) const override
    {
        return std::num_put<char>::do_put(Mark(out), stream, fill, value);
    }
    iter_type do_put(iter_type out, std::ios_base& stream, char fill, long long value) const override
    {
        return std::num_put<char>::do_put(Mark(out), stream, fill, value);
    }
    iter_type do_put(iter_type out, std::ios_base& stream, char fill, unsigned long value) const override
    {
        return std::num_put<char>::do_put(Mark(out), stream, fill, value);
    }
    iter_type do_put(iter_type out, std::ios_base& stream, char fill, unsigned long long value) const override
    {
        return std::num_put<char>::do_put(Mark(out), stream, fill, value);
    }
    iter_type do_put(iter_type out, std::ios_base& stream, char fill, double value) const override
    {
        return std::num_put<char>::do_put(Mark(out), stream, fill, value);
    }
    iter_type do_put(iter_type out, std::ios_base& stream, char fill, long double value) const override
    {
        return std::num_put<char>::do_put(Mark(out), stream, fill, value);
    }

private:
    static iter_type Mark(iter_type out)
    {
        *out++ = '#';
        return out;
    }
};

// A host's num_put of its own leaves every text as it is without it: the
// library writes with the standard num_put, on the direct path and through a
// derived formatter's transforms, where it writes the digits itself and where
// the locale's streams write them (a blank group separator, a ctype of the
// host's own), and what it shows reads back.
TEST(HostNumPut, TextsAreThoseWithoutIt)
{
    std::vector<std::pair<std::string, std::locale>> locales = {
        {"classic", std::locale::classic()},
        {"German marks", NumpunctLocale(',', '.', "\3")},
        {"blank groups", NumpunctLocale(',', ' ', "\3")},
        {"German marks, a ctype of its own", std::locale(NumpunctLocale(',', '.', "\3"), new OwnCtype)},
    };
    for (const char* name : {"de_DE", "fr_FR"}) {
        if (const auto system = testsupport::SystemLocale(name)) {
#if defined(_MSVC_STL_VERSION)
            // Microsoft's library keeps marks of several bytes as bytes of a
            // code page, which only a locale's name tells, and a copy with a
            // host's facet has no name: such marks serve there.
            if (testsupport::HasCutMarks(*system))
                continue;
#endif
            locales.emplace_back(name, *system);
        } else if (testsupport::kSystemLocalesExpected)
            ADD_FAILURE() << "locale " << name << " is missing: scripts/setup-deps.sh test makes it";
    }
    const auto formatters = ComparedFormatters();
    const Property values[] = {Property(std::int64_t{0}),
                               Property(std::int64_t{-1234567}),
                               Property(std::int64_t{128500}),
                               Property(std::numeric_limits<std::int64_t>::max()),
                               Property(-1.5),
                               Property(1234.5),
                               Property(1234567.0),
                               Property(1e21)};
    Faults faults;
    for (const auto& [localeName, locale] : locales) {
        for (const bool marked : {false, true}) {
            const std::locale hosted(locale,
                                     marked ? static_cast<std::num_put<char>*>(new MarkedPut) : new GroupingIntegerPut);
            const std::string putName = marked ? "a marking num_put" : "a num_put that groups integers";
            for (const auto& [formatterName, formatter] : formatters) {
                for (const Property& value : values) {
                    std::string without;
                    {
                        const GlobalLocaleGuard installed(locale);
                        without = formatter->FormatValue(value);
                    }
                    const GlobalLocaleGuard installed(hosted);
                    const std::string where = localeName + " with " + putName + ", " + formatterName;
                    const std::string text = ExpectReadsBack(*formatter, value, where, faults);
                    if (text != without)
                        faults.Add(where + ": " + testsupport::Describe(value) + " shown as \"" + text +
                                   "\", without the num_put as \"" + without + '"');
                }
            }
        }
    }
    EXPECT_EQ(faults.Count(), 0u) << "the first:\n" << faults.Shown();
}

// A host's ctype that widens the exponent letter to a capital one: a ctype
// of its own, under which the locale's streams decide the texts.
class CapitalExponentCtype : public std::ctype<char> {
protected:
    char do_widen(char c) const override { return c == 'e' ? 'E' : c; }
    const char* do_widen(const char* first, const char* last, char* to) const override
    {
        for (; first != last; ++first, ++to)
            *to = do_widen(*first);
        return last;
    }
};

// Under a ctype of the host's own the stream writes a Double: its exponent is
// the one that ctype gives, on the direct path and through a derived
// formatter's transforms, and what is shown reads back.
TEST(HostCtype, DoublesAreWrittenByTheLocalesStream)
{
    const std::pair<const char*, std::locale> locales[] = {
        {"classic marks", std::locale(std::locale::classic(), new CapitalExponentCtype)},
        {"German marks", std::locale(NumpunctLocale(',', '.', "\3"), new CapitalExponentCtype)},
    };
    const double values[] = {1e21, -1234567.0, 1.5e-7, -2.5e-300, 1234.5};
    for (const auto& [name, locale] : locales) {
        const GlobalLocaleGuard installed(locale);
        const auto streamText = [&locale = locale](double value) {
            std::ostringstream stream;
            stream.imbue(locale);
            stream << value;
            return stream.str();
        };
        if (streamText(1e21).find('E') == std::string::npos)
            GTEST_SKIP() << "this platform's stream does not write the exponent letter through ctype";
        const UIValueFormatter plain;
        const SuffixedFormatter derived(plain);
        const std::unique_ptr<UIValueFormatter> sampleRate(CreateSampleRateUIValueFormatter());
        const SuffixedFormatter derivedSampleRate(*sampleRate);
        UIValueFormatter regional;
        regional.UseRegionalSettings(true);
        for (const double value : values) {
            const std::string stream = streamText(value);
            const std::string where = std::string(name) + ": " + testsupport::Describe(Property(value));
            EXPECT_EQ(plain.FormatValue(Property(value)), stream) << where;
            EXPECT_EQ(derived.FormatValue(Property(value)), stream + " u") << where;
            // Digit groups of three joined by a blank, the exponent untouched.
            EXPECT_EQ(sampleRate->FormatValue(Property(value)).find('e'), std::string::npos) << where;
            EXPECT_EQ(derivedSampleRate.FormatValue(Property(value)), sampleRate->FormatValue(Property(value)) + " u")
                << where;
            Faults faults;
            const UIValueFormatter* const shown[] = {&plain, &derived, sampleRate.get(), &derivedSampleRate, &regional};
            for (const UIValueFormatter* formatter : shown)
                ExpectReadsBack(*formatter, Property(value), name, faults);
            EXPECT_EQ(faults.Count(), 0u) << faults.Shown();
        }
    }
}

// A grouping with a size of 0 ends there, as the streams read it: the size
// before it repeats, and a grouping that starts with 0 groups nothing. Texts
// are shown in that layout, read back, and a text grouped otherwise is
// refused.
TEST(ZeroGroupSize, TheSizeBeforeItRepeats)
{
    struct Case {
        std::string grouping;
        const char* int64Text;   // 1234567
        const char* doubleText;  // 1234.5
        const char* otherGroups; // 1234567 grouped otherwise
    };
    const Case cases[] = {
        {std::string("\3\0", 2), "1,234,567", "1,234.5", "12,34,567"},
        {std::string("\2\0", 2), "1,23,45,67", "12,34.5", "1,234,567"},
        {std::string("\3\2\0", 3), "12,34,567", "1,234.5", "1,234,567"},
        {std::string("\3\0\2", 3), "1,234,567", "1,234.5", "12,34,567"},
        {std::string("\0", 1), "1234567", "1234.5", "1,234,567"},
        {std::string("\0\3", 2), "1234567", "1234.5", "1,234,567"},
    };
    const UIValueFormatter plain;
    const SuffixedFormatter derived(plain);
    UIValueFormatter regional;
    regional.UseRegionalSettings(true);
    for (const Case& c : cases) {
        const GlobalLocaleGuard installed(NumpunctLocale('.', ',', c.grouping));
        const std::string where = "grouping of " + std::to_string(c.grouping.size()) + " sizes, first " +
                                  std::to_string(static_cast<int>(c.grouping.front()));
        const Property int64(std::int64_t{1234567});
        const Property dbl(1234.5);
        EXPECT_EQ(plain.FormatValue(int64), c.int64Text) << where;
        EXPECT_EQ(derived.FormatValue(int64), std::string(c.int64Text) + " u") << where;
        EXPECT_EQ(regional.FormatValue(int64), c.int64Text) << where;
        EXPECT_EQ(plain.FormatValue(dbl), c.doubleText) << where;
        EXPECT_EQ(derived.FormatValue(dbl), std::string(c.doubleText) + " u") << where;
        const UIValueFormatter* const readers[] = {&plain, &derived, &regional};
        for (const UIValueFormatter* formatter : readers) {
            const std::string suffix = formatter == &derived ? " u" : "";
            EXPECT_EQ(testsupport::DescribeOutcome([&] { return formatter->Parse(c.int64Text + suffix, kInt64); }),
                      testsupport::DescribeOutcome([&] { return int64; }))
                << where << ": \"" << c.int64Text << '"';
            EXPECT_EQ(testsupport::DescribeOutcome([&] { return formatter->Parse(c.otherGroups + suffix, kInt64); }),
                      "boost::bad_lexical_cast")
                << where << ": \"" << c.otherGroups << '"';
        }
        for (const UIValueFormatter* formatter : {readers[0], readers[1]}) {
            const std::string suffix = formatter == &derived ? " u" : "";
            EXPECT_EQ(testsupport::DescribeOutcome([&] { return formatter->Parse(c.doubleText + suffix, kDouble); }),
                      testsupport::DescribeOutcome([&] { return dbl; }))
                << where << ": \"" << c.doubleText << '"';
        }
    }
}

std::vector<LocaleCase> Locales()
{
    std::vector<LocaleCase> locales = {{"C", [] { return std::optional(std::locale::classic()); }}};
    for (const std::string_view name : testsupport::kUserLocales) {
        const auto make = [name] { return testsupport::SystemLocale(name); };
        locales.push_back({std::string(name), make});
        locales.push_back({std::string(name) + " as the global locale only", make, Installed::GlobalOnly,
                           std::string(name) + "_global"});
        locales.push_back({std::string(name) + " as the C numeric locale only", make, Installed::CLibraryOnly,
                           std::string(name) + "_C_numeric"});
    }
    // A decimal mark that the narrow numpunct holds only the first byte of.
    for (const std::string_view name : testsupport::kCutMarkLocales)
        for (const Installed installed : {Installed::Both, Installed::GlobalOnly, Installed::CLibraryOnly})
            locales.push_back(
                {std::string(name) + (installed == Installed::Both         ? ""
                                      : installed == Installed::GlobalOnly ? " as the global locale only"
                                                                           : " as the C numeric locale only"),
                 [name] { return testsupport::SystemLocale(name); }, installed,
                 std::string(name) + (installed == Installed::Both         ? ""
                                      : installed == Installed::GlobalOnly ? "_global"
                                                                           : "_C_numeric")});
    // Punctuation of the same kinds, the point on the group separator, as a
    // host's own facet gives it.
    const auto custom = [&](const std::string& name, const std::string& id, char mark, char separator,
                            const std::string& grouping) {
        locales.push_back(
            {name, [=] { return std::optional(NumpunctLocale(mark, separator, grouping)); }, Installed::Both, id});
    };
    custom("custom comma mark, dot groups", "custom_comma_dot", ',', '.', "\3");
    custom("custom dot mark, comma groups of 3 and 2", "custom_dot_comma_3_2", '.', ',', "\3\2");
    custom("custom dot mark, apostrophe groups", "custom_dot_apostrophe", '.', '\'', "\3");
    custom("custom comma mark, blank groups", "custom_comma_blank", ',', ' ', "\3");
    return locales;
}

INSTANTIATE_TEST_SUITE_P(Locales, LocaleRoundTrip, ::testing::ValuesIn(Locales()),
                         [](const ::testing::TestParamInfo<LocaleCase>& param) {
                             return TestName(param.param.id.empty() ? param.param.name : param.param.id);
                         });

} // namespace
