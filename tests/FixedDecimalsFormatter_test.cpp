// The header-only fixed-decimals formatter: what it shows, what it reads,
// alone and on top of the presets, under the user locales, and with the unit
// formatter's unit behind its numbers.

#include "testing/TestSupport.h"

#include <Gui/Interfaces/FixedDecimalsFormatter.h>
#include <Gui/Interfaces/UnitFormatter.h>

#include <gtest/gtest.h>

#include <cctype>
#include <charconv>
#include <cstdint>
#include <limits>
#include <locale>
#include <new>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using Quillon::PropertyTypes;
using Quillon::Core::Property;
using Quillon::Gui::FixedDecimalsFormatter;
using Quillon::Gui::UIValueFormatter;
using Quillon::Gui::UnitFormatter;
using testsupport::Bitrate;
using testsupport::kDouble;
using testsupport::kInt64;

namespace {

struct FixedCase {
    std::int32_t scale;
    std::int32_t decimals;
    std::int64_t value;
    std::string shown;
};

TEST(FixedDecimalsFormatter, ShowsExactlyTheDecimalsRoundedHalfAwayFromZero)
{
    const std::vector<FixedCase> cases = {
        {6, 2, 1500000, "1.50"},
        {6, 2, 1000000, "1.00"},
        {6, 2, 0, "0.00"},
        {6, 2, 5, "0.00"},      // rounds to zero
        {6, 2, -5, "0.00"},     // and shows no sign then
        {6, 2, 250000, "0.25"}, // a leading zero in front of the point
        {6, 2, -250000, "-0.25"},
        {6, 2, 1234567, "1.23"},
        {6, 2, 1235000, "1.24"},
        {6, 2, -1235000, "-1.24"},
        {6, 2, 995000, "1.00"},       // the carry reaches the integer
        {6, 2, 999995000, "1000.00"}, // and a new digit
        {6, 0, 1500000, "2"},
        {6, 0, 1499999, "1"},
        {3, 1, 128500, "128.5"},
        {3, 3, 128500, "128.500"},
        {0, 2, 42, "42.00"},
        {0, 2, -42, "-42.00"},
        {2, -1, 1250, "13"}, // a negative count shows no decimals
        {6, 2, 123456789012345, "123456789.01"},
    };
    for (const FixedCase& c : cases) {
        const FixedDecimalsFormatter formatter(c.scale, c.decimals);
        EXPECT_EQ(formatter.FormatValue(Property(c.value)), c.shown)
            << c.value << " at scale " << c.scale << " with " << c.decimals << " decimals";
    }
}

TEST(FixedDecimalsFormatter, ReadsBackWithAnyNumberOfDecimals)
{
    const FixedDecimalsFormatter size(6, 2, " MB");
    EXPECT_EQ(size.FormatValue(Property(std::int64_t{1500000})), "1.50 MB");
    for (const std::string text : {"1.50 MB", "1.5 MB", "1.500MB", "1.5", " 1.50 MB "}) {
        EXPECT_EQ(size.Parse(text, kInt64).GetInt64(), 1500000) << '"' << text << '"';
    }
    EXPECT_EQ(size.Parse("0.25 MB", kInt64).GetInt64(), 250000);
    EXPECT_THROW(size.Parse("1.5x MB", kInt64), boost::bad_lexical_cast);
}

TEST(FixedDecimalsFormatter, ComposesWithThePresetsSettings)
{
    const FixedDecimalsFormatter bitrate(*Bitrate(), 1, " kbit/s");
    EXPECT_EQ(bitrate.Decimals(), 1);
    EXPECT_EQ(bitrate.FormatValue(Property(std::int64_t{128000})), "128.0 kbit/s");
    EXPECT_EQ(bitrate.FormatValue(Property(std::int64_t{128550})), "128.6 kbit/s");
    EXPECT_EQ(bitrate.Parse("128.0 kbit/s", kInt64).GetInt64(), 128000);
    EXPECT_EQ(bitrate.Parse("", kInt64).Type(), PropertyTypes::String);

    UIValueFormatter commaPoint;
    commaPoint.SetScale(6, ",");
    const FixedDecimalsFormatter size(commaPoint, 2, " MB");
    EXPECT_EQ(size.FormatValue(Property(std::int64_t{1500000})), "1,50 MB");
}

struct DoubleCase {
    double value;
    std::int32_t scale;
    std::int32_t decimals;
    std::string shown;
};

TEST(FixedDecimalsFormatter, DoublesAreWrittenFromTheirValue)
{
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<DoubleCase> cases = {
        {12345.678, 0, 2, "12345.68"},
        {123456.78, 0, 2, "123456.78"},
        {1234567.0, 0, 2, "1234567.00"},
        {-3.5, 0, 1, "-3.5"},
        {6.0, 0, 1, "6.0"},
        {9.96, 0, 1, "10.0"},
        {-0.04, 0, 1, "0.0"},
        {-0.0, 0, 2, "0.00"},
        {0.25, 0, 1, "0.2"}, // an exact tie goes to the even digit
        {0.35, 0, 1, "0.3"}, // 0.34999999999999997779...
        {1.5e-7, 0, 1, "0.0"},
        {1500.0, 3, 2, "1.50"},
        {128456.0, 3, 1, "128.5"},
        {0.0015, -3, 1, "1.5"},
        // Fifteen significant digits, no more: the places beyond are left off.
        {0.1, 0, 20, "0.100000000000000"},
        {123456789012.345, 0, 6, "123456789012.345"},
        {99999999999999.9, 0, 2, "99999999999999.9"},
        // Beyond them, and where there is no number, the formatter's own text.
        {1e15, 0, 2, "1e+15"},
        {1e300, 0, 1, "1e+300"},
        {inf, 0, 2, "inf"},
        {-inf, 0, 2, "-inf"},
    };
    for (const DoubleCase& c : cases) {
        const FixedDecimalsFormatter formatter(c.scale, c.decimals);
        EXPECT_EQ(formatter.FormatValue(Property(c.value)), c.shown)
            << c.value << " at scale " << c.scale << " with " << c.decimals << " decimals";
    }
    const FixedDecimalsFormatter gain(0, 1, " dB");
    EXPECT_EQ(gain.FormatValue(Property(-3.5)), "-3.5 dB");
    EXPECT_DOUBLE_EQ(gain.Parse("-3.5 dB", kDouble).GetDouble(), -3.5);
    EXPECT_EQ(gain.FormatValue(Property(std::string("loud"))), "loud dB");
}

// The significant digits of a fixed-point text: from its first digit other
// than 0 to its end.
std::size_t SignificantDigits(std::string_view text)
{
    std::size_t count = 0;
    bool started = false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            continue;
        started = started || c != '0';
        count += started ? 1 : 0;
    }
    return count;
}

std::string ToCharsFixed(double value, int places)
{
    char buffer[512];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, places).ptr;
    return std::string(buffer, end);
}

TEST(FixedDecimalsFormatter, DoublesOfUpToSeventeenDigitsAreRoundedAsToCharsRounds)
{
    constexpr std::size_t kShownDigits = 15;
    const std::vector<std::string> sources = {"12345678901234567", "99999999999999999", "25252525252525252",
                                              "50000000000000001"};
    for (const std::string& source : sources) {
        for (std::size_t count = 1; count <= source.size(); ++count) {
            for (const int leading : {-9, -4, -1, 0, 2, 5, 9, 13}) {
                // `count` digits of `source`, the first at 10^leading.
                const std::string text = source.substr(0, count) + "e" +
                                         std::to_string(leading - static_cast<int>(count) + 1);
                double magnitude = 0;
                std::from_chars(text.data(), text.data() + text.size(), magnitude);
                for (const double value : {magnitude, -magnitude}) {
                    for (const std::int32_t decimals : {0, 1, 2, 3, 6, 9, 12}) {
                        const std::string shown = FixedDecimalsFormatter(0, decimals).FormatValue(Property(value));
                        const std::string exact = ToCharsFixed(value, decimals);
                        const std::string where = text + " (" + exact + ") with " + std::to_string(decimals);
                        if (SignificantDigits(exact) <= kShownDigits) {
                            const bool zero = SignificantDigits(exact) == 0;
                            EXPECT_EQ(shown, zero && value < 0 ? exact.substr(1) : exact) << where;
                            continue;
                        }
                        // Fewer places: as many as fifteen digits reach.
                        const auto mark = shown.find('.');
                        const int places = mark == std::string::npos ? 0 : static_cast<int>(shown.size() - mark - 1);
                        EXPECT_LT(places, decimals) << where;
                        EXPECT_EQ(shown, ToCharsFixed(value, places)) << where;
                        EXPECT_GT(SignificantDigits(ToCharsFixed(value, places + 1)), kShownDigits) << where;
                    }
                }
            }
        }
    }
}

TEST(FixedDecimalsFormatter, ARoundedInt64BeyondTheRangeIsShownUnrounded)
{
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    const std::vector<FixedCase> cases = {
        {6, 2, kMax, "9223372036854.775807"},
        {6, 2, kMin, "-9223372036854.775808"},
        {6, 2, 9223372036854775000, "9223372036854.775"},
        {6, 2, 9223372036854770000, "9223372036854.77"}, // needs no rounding
        {6, 2, 9223372036854774999, "9223372036854.77"}, // rounds down
        {1, 0, kMax, "922337203685477580.7"},
        {18, 0, kMax, "9"}, // 9e18 fits
        {0, 2, kMax, "9223372036854775807.00"},
    };
    for (const FixedCase& c : cases) {
        const FixedDecimalsFormatter formatter(c.scale, c.decimals, " MB");
        const std::string shown = formatter.FormatValue(Property(c.value));
        EXPECT_EQ(shown, c.shown + " MB") << c.value << " at scale " << c.scale;
        // What is shown reads back: the value, or its rounding where that
        // fits.
        std::int64_t rounded = c.value;
        if (c.value == 9223372036854774999)
            rounded = 9223372036854770000;
        if (c.scale == 18)
            rounded = 9000000000000000000;
        EXPECT_EQ(formatter.Parse(shown, kInt64).GetInt64(), rounded) << shown;
    }
}

TEST(FixedDecimalsFormatter, DecimalsAreBoundedAsTheScaleIs)
{
    for (const std::int32_t decimals : {std::numeric_limits<std::int32_t>::max(), 16777217}) {
        FixedDecimalsFormatter formatter(3, decimals);
        EXPECT_THROW(formatter.FormatValue(Property(std::int64_t{1500})), std::bad_alloc) << decimals;
        EXPECT_THROW(formatter.FormatValue(Property(1.5)), std::bad_alloc) << decimals;
        EXPECT_EQ(formatter.FormatValue(Property(std::string("x"))), "x");
        formatter.AddMarkerValue(Property(std::int64_t{0}), "off");
        EXPECT_EQ(formatter.FormatValue(Property(std::int64_t{0})), "off");
    }
    // At the bound, as many zeros as a scale of 16777216 gives.
    const FixedDecimalsFormatter widest(0, 16777216);
    EXPECT_EQ(widest.FormatValue(Property(std::int64_t{1})).size(), 2u + 16777216u);
}

// At a scale of 0 no point goes in: an Int64 shows with the locale's decimal
// mark, as a Double does, and with the digit groups of the locale.
TEST(FixedDecimalsFormatter, AtScaleZeroTheLocalesMarkAndGroups)
{
    struct Shown {
        std::int32_t decimals;
        Property value;
        std::string text;
    };
    const std::vector<Shown> germanTexts = {
        {2, Property(std::int64_t{1234567}), "1.234.567,00"},
        {2, Property(std::int64_t{-42}), "-42,00"},
        {2, Property(std::int64_t{0}), "0,00"},
        {1, Property(std::int64_t{-1234}), "-1.234,0"},
        {0, Property(std::int64_t{1234567}), "1.234.567"},
        {2, Property(1234.5), "1.234,50"},
    };
    std::vector<Shown> blankTexts = germanTexts;
    for (Shown& shown : blankTexts)
        for (char& c : shown.text)
            c = c == '.' ? ' ' : c;
    struct Case {
        const char* name;
        std::optional<std::locale> locale;
        const std::vector<Shown>* texts;
    };
    const Case cases[] = {
        {"German marks", testsupport::NumpunctLocale(',', '.', "\3"), &germanTexts},
        {"comma mark, blank groups", testsupport::NumpunctLocale(',', ' ', "\3"), &blankTexts},
        {"de_DE", testsupport::SystemLocale("de_DE"), &germanTexts},
    };
    for (const Case& c : cases) {
        if (!c.locale) {
            if (testsupport::kSystemLocalesExpected)
                ADD_FAILURE() << "locale " << c.name << " is missing: scripts/setup-deps.sh test makes it";
            continue;
        }
        const testsupport::GlobalLocaleGuard guard(*c.locale);
        for (const Shown& shown : *c.texts) {
            const FixedDecimalsFormatter formatter(0, shown.decimals, " MB");
            const std::string text = formatter.FormatValue(shown.value);
            EXPECT_EQ(text, shown.text + " MB") << c.name << ": " << testsupport::Describe(shown.value);
            EXPECT_EQ(testsupport::DescribeOutcome([&] { return formatter.Parse(text, shown.value.Type()); }),
                      testsupport::DescribeOutcome([&] { return shown.value; }))
                << c.name << ": \"" << text << '"';
        }
    }
}

// A String is no number to the formatter, however much it looks like one: it
// is shown as it is, with the unit, and read back as it is.
TEST(FixedDecimalsFormatter, AStringIsShownAsItIs)
{
    const FixedDecimalsFormatter size(6, 2, " MB");
    const FixedDecimalsFormatter whole(0, 0);
    const FixedDecimalsFormatter bitrate(*Bitrate(), 1, " kbit/s");
    struct Case {
        const FixedDecimalsFormatter* formatter;
        std::string text;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {&size, "1500000", "1500000 MB"},
        {&size, "1.5", "1.5 MB"},
        {&size, "-0.001", "-0.001 MB"},
        {&whole, "2.5", "2.5"},
        {&whole, "-3", "-3"},
        {&whole, "1e3", "1e3"},
        {&bitrate, "128500", "128500 kbit/s"},
        {&bitrate, "0.25", "0.25 kbit/s"},
    };
    for (const bool german : {false, true}) {
        const testsupport::GlobalLocaleGuard guard(german ? testsupport::NumpunctLocale(',', '.', "\3")
                                                          : std::locale::classic());
        for (const Case& c : cases) {
            const char* const where = german ? " under German marks" : "";
            EXPECT_EQ(testsupport::DescribeOutcome([&] { return c.formatter->FormatValue(Property(c.text)); }),
                      testsupport::DescribeOutcome([&] { return c.shown; }))
                << '"' << c.text << '"' << where;
            EXPECT_EQ(testsupport::DescribeOutcome([&] { return c.formatter->Parse(c.shown, PropertyTypes::String); }),
                      testsupport::DescribeOutcome([&] { return Property(c.text); }))
                << '"' << c.shown << '"' << where;
        }
    }
}

// Under each user locale: an Int64 shows with the scale point, a Double with
// the locale's decimal mark, and what is shown reads back as the value rounded
// to the decimals shown.
class ReadyFormattersUnderLocale : public ::testing::TestWithParam<std::string_view> {
protected:
    void SetUp() override
    {
        const std::optional<std::locale> locale = testsupport::SystemLocale(GetParam());
        if (!locale && !testsupport::kSystemLocalesExpected)
            GTEST_SKIP() << "no locale " << GetParam() << " on this platform";
        ASSERT_TRUE(locale) << "locale " << GetParam() << " is missing: scripts/setup-deps.sh test makes it";
        guard_.emplace(*locale);
        mark_ = std::use_facet<std::numpunct<char>>(*locale).decimal_point();
    }

    std::optional<testsupport::GlobalLocaleGuard> guard_;
    char mark_ = '.';
};

TEST_P(ReadyFormattersUnderLocale, Int64TakesTheScalePoint)
{
    const FixedDecimalsFormatter size(6, 2, " MB");
    const std::vector<std::pair<std::int64_t, std::string>> cases = {
        {1500000, "1.50 MB"},           {0, "0.00 MB"},
        {-1500000, "-1.50 MB"},         {1234567, "1.23 MB"},
        {999995000, "1000.00 MB"},      {1001000000, "1001.00 MB"},
        {123456789012, "123456.79 MB"},
    };
    for (const auto& [value, shown] : cases) {
        const std::string text = size.FormatValue(Property(value));
        EXPECT_EQ(text, shown) << value;
        const std::int64_t rounded = (value + (value < 0 ? -5000 : 5000)) / 10000 * 10000;
        EXPECT_EQ(size.Parse(text, kInt64).GetInt64(), rounded) << '"' << text << '"';
    }
    const UnitFormatter bitrate(*Bitrate(), " kbit/s");
    EXPECT_EQ(bitrate.FormatValue(Property(std::int64_t{128500})), "128.5 kbit/s");
    EXPECT_EQ(bitrate.Parse(" 128.5 kbit/s", kInt64).GetInt64(), 128500);
}

TEST_P(ReadyFormattersUnderLocale, DoubleTakesTheLocalesMark)
{
    const FixedDecimalsFormatter gain(0, 1, " dB");
    struct Case {
        double value;
        std::string classic;
        double readBack;
    };
    const std::vector<Case> cases = {
        {-3.5, "-3.5", -3.5}, {6.0, "6.0", 6.0},     {0.25, "0.2", 0.2},
        {-0.04, "0.0", 0.0},  {12.34, "12.3", 12.3}, {999.96, "1000.0", 1000.0},
    };
    for (const auto& [value, classic, readBack] : cases) {
        std::string shown = classic;
        for (char& c : shown) {
            if (c == '.')
                c = mark_;
        }
        const std::string text = gain.FormatValue(Property(value));
        // 1000.0 may carry a digit group of the locale; compared without it.
        std::string digitsAndMark;
        for (const char c : text) {
            if (std::isdigit(static_cast<unsigned char>(c)) || c == mark_ || c == '-')
                digitsAndMark += c;
        }
        EXPECT_EQ(digitsAndMark, shown) << value << " shown as \"" << text << '"';
        EXPECT_NEAR(gain.Parse(text, kDouble).GetDouble(), readBack, 1e-9) << '"' << text << '"';
    }
}

INSTANTIATE_TEST_SUITE_P(UserLocales, ReadyFormattersUnderLocale,
                         ::testing::ValuesIn(testsupport::kUserLocales.begin(), testsupport::kUserLocales.end()),
                         [](const ::testing::TestParamInfo<std::string_view>& param) {
                             return std::string(param.param);
                         });

// Under glibc's en_IN, which groups digits in three then twos, and ps_AF,
// whose decimal mark takes two bytes and comes out of the narrow numpunct
// cut: the text is valid UTF-8, is grouped as the locale groups, and reads
// back, a Double as Parse reads one (UndoScale's six digits).
struct LocaleCase {
    const UIValueFormatter* formatter;
    Property value;
    std::string indian; // under en_IN
    std::string whole;  // under ps_AF, whose mark the library writes as "."
    Property readBack;
};

class FixedDecimalsUnderLocale : public ::testing::TestWithParam<std::string_view> {};

TEST_P(FixedDecimalsUnderLocale, ShowsValidTextGroupedAsTheLocaleGroupsThatReadsBack)
{
    const std::optional<std::locale> locale = testsupport::SystemLocale(GetParam());
    if (!locale && !testsupport::kSystemLocalesExpected)
        GTEST_SKIP() << "no locale " << GetParam() << " on this platform";
    ASSERT_TRUE(locale) << "locale " << GetParam() << " is missing: scripts/setup-deps.sh test makes it";
    const testsupport::GlobalLocaleGuard guard(*locale);
    const bool indian = GetParam() == "en_IN";
    // libstdc++ groups ps_AF's digits with "'". Another runtime may hold
    // the marks whole, or another code page's: there the text is checked,
    // not spelt out.
    const bool spelt = indian || (testsupport::kSystemLocalesExpected && testsupport::HasCutMarks(*locale));

    const FixedDecimalsFormatter two(0, 2);
    const FixedDecimalsFormatter none(0, 0);
    const FixedDecimalsFormatter gain(0, 1, " dB");
    const FixedDecimalsFormatter size(6, 2, " MB");
    const FixedDecimalsFormatter hundredths(2, 0);
    const std::vector<LocaleCase> cases = {
        {&two, Property(12345.678), "12,345.68", "12'345.68", Property(12345.7)},
        {&two, Property(123456.78), "1,23,456.78", "123'456.78", Property(123457.0)},
        {&two, Property(1234567.0), "12,34,567.00", "1'234'567.00", Property(1234570.0)},
        {&none, Property(99999.5), "1,00,000", "100'000", Property(100000.0)},
        {&none, Property(-9999999.5), "-1,00,00,000", "-10'000'000", Property(-10000000.0)},
        {&gain, Property(-3.5), "-3.5 dB", "-3.5 dB", Property(-3.5)},
        {&two, Property(std::int64_t{1234567}), "12,34,567.00", "1'234'567.00", Property(std::int64_t{1234567})},
        {&none, Property(std::int64_t{-9999999}), "-99,99,999", "-9'999'999", Property(std::int64_t{-9999999})},
        {&size, Property(std::int64_t{1500000}), "1.50 MB", "1.50 MB", Property(std::int64_t{1500000})},
        {&size, Property(std::numeric_limits<std::int64_t>::max()), "9223372036854.775807 MB",
         "9223372036854.775807 MB", Property(std::numeric_limits<std::int64_t>::max())},
        {&hundredths, Property(std::int64_t{9999950}), "100000", "100000", Property(std::int64_t{10000000})},
    };
    for (const LocaleCase& c : cases) {
        const std::string shown = c.formatter->FormatValue(c.value);
        const std::string where = testsupport::Describe(c.value) + " shown as \"" + shown + '"';
        EXPECT_TRUE(testsupport::IsUtf8(shown)) << where;
        if (spelt) {
            EXPECT_EQ(shown, indian ? c.indian : c.whole) << testsupport::Describe(c.value);
        }
        EXPECT_TRUE(testsupport::IsValue(c.formatter->Parse(shown, c.readBack.Type()), c.readBack)) << where;
    }
}

INSTANTIATE_TEST_SUITE_P(IndianGroupsAndCutMarks, FixedDecimalsUnderLocale, ::testing::Values("en_IN", "ps_AF"),
                         [](const ::testing::TestParamInfo<std::string_view>& param) {
                             return std::string(param.param);
                         });

} // namespace
