/*
 * Checks that the text a UIValueFormatter shows reads back as the value it was made from. The
 * Int64 tests build lists of named formatters and send the numbers of Int64Values through
 * FormatValue and then Parse, under whatever global locale is in force, and ask for exact
 * equality. The double tests do the same with DoubleValues but allow a small relative error,
 * because the text holds fewer digits than a double. Infinities, negative zero and NaN are checked
 * one by one at the end.
 */
#include "testing/Int64Values.h"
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
#include <vector>

using Quillon::Core::Property;
using Quillon::Gui::CreateBitrateUIValueFormatter;
using Quillon::Gui::CreateSampleRateUIValueFormatter;
using Quillon::Gui::UIValueFormatter;
using testsupport::GlobalLocaleGuard;
using testsupport::Int64Values;
using testsupport::kDigitTriples;
using testsupport::kDouble;
using testsupport::kInt64;
using testsupport::NumpunctLocale;

namespace {

// Pairs a formatter with the label that failure messages print. The pointer is shared because a
// braced list copies its elements into the vector, which a unique_ptr would not allow.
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

// Each call makes new formatters, so a test can change the settings of its own list without
// affecting another test.
std::vector<NamedFormatter> Int64Formatters()
{
    // Scales 19 and 25 stand for powers of ten beyond the Int64 maximum of about 9.22e18, so the
    // shift cannot rest on an Int64 factor.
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
    // Groups on top of a scale can put both a point and separators into one text, and Parse has to
    // undo both to return the value.
    auto grouped = WithScale(3, ".");
    grouped->SetSeparator(kDigitTriples, " ");
    formatters.push_back({"scale 3 with digit groups", grouped});
    auto apostrophes = WithScale(2, ".");
    apostrophes->SetSeparator(kDigitTriples, "'");
    formatters.push_back({"scale 2 with apostrophe groups", apostrophes});
    return formatters;
}

// The locale is not a parameter: callers install a GlobalLocaleGuard before the call. A failed
// ASSERT leaves only this function, so a caller still goes on to its next locale.
void ExpectInt64RoundTrips(const std::vector<NamedFormatter>& formatters)
{
    const auto values = Int64Values();
    for (const auto& [name, formatter] : formatters) {
        for (const auto value : values) {
            const std::string text = formatter->FormatValue(value);
            // Declared outside ASSERT_NO_THROW because the macro's statement has a scope of its
            // own, and the checks below need the result.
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
    for (auto& [name, formatter] : formatters)
        formatter->UseRegionalSettings(true);
    ExpectInt64RoundTrips(formatters);
    // The same formatter objects run again under a comma mark and dot groups, so a formatter must
    // cope with a locale that changes after it was set up.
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
        // An empty grouping means no separators, so this block tests the comma mark alone. The
        // braces end each guard's life before the next guard is made.
        GlobalLocaleGuard guard(NumpunctLocale(',', '.', ""));
        ExpectInt64RoundTrips(formatters);
    }
    {
        GlobalLocaleGuard guard(NumpunctLocale('.', ',', "\3"));
        ExpectInt64RoundTrips(formatters);
    }
    {
        // Group sizes count from the right and the last one repeats: 1234567 is written 12,34,567.
        GlobalLocaleGuard guard(NumpunctLocale('.', ',', "\3\2"));
        ExpectInt64RoundTrips(formatters);
    }
}

// Returns 11 fixed and 600 generated numbers. 1234567 and 999999.5 have seven significant digits,
// so showing them in six has to round.
std::vector<double> DoubleValues()
{
    std::vector<double> values = {0.0, 1.0, -1.0, 0.5, 128500.0, 44100.0, 1234567.0, 1e-5, 1e21, 999999.5, 0.1};
    // The fixed seed gives the same numbers on every call, so each formatter meets the same list.
    // Another standard library may turn the same engine output into other numbers.
    std::mt19937_64 engine(7);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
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
            // Rounding to six digits costs most, relatively, just above a power of ten: half a
            // unit of the sixth digit of 1.00000 is 5e-6. The small excess in the factor absorbs
            // floating-point error. For example, 1234567 reads back as 1234570, which is 3 off
            // where about 6.17 is allowed. For zero the limit is zero, so it must come back
            // exactly.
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
            // The limit is four times that of the test above, which leaves room for the error of
            // an inexact factor on top of the rounding to six digits.
            EXPECT_LE(std::abs(back - value), std::abs(value) * 2e-5)
                << "scale " << scale << ": " << value << " as " << text;
        }
    }
}

TEST(RoundTrip, SpecialDoubles)
{
    const auto bitrate = std::unique_ptr<UIValueFormatter>(CreateBitrateUIValueFormatter());
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(bitrate->FormatValue(inf), "inf");
    EXPECT_EQ(bitrate->Parse("inf", kDouble).GetDouble(), inf);
    EXPECT_EQ(bitrate->FormatValue(-inf), "-inf");
    EXPECT_EQ(bitrate->Parse("-inf", kDouble).GetDouble(), -inf);
    EXPECT_EQ(bitrate->FormatValue(-0.0), "-0");
    // Negative zero compares equal to zero, so only the sign bit shows that the minus survived.
    EXPECT_TRUE(std::signbit(bitrate->Parse("-0", kDouble).GetDouble()));
    // NaN is unequal even to itself, so isnan replaces a comparison, and the text in between is
    // left unchecked.
    EXPECT_TRUE(std::isnan(bitrate->Parse(bitrate->FormatValue(std::nan("")), kDouble).GetDouble()));
}

} // namespace
