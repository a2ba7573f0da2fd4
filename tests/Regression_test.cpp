// Inputs that once crashed the formatter or broke one of its promises, each
// with the smallest case that showed it.

#include "support/TestSupport.h"

#include <boost/lexical_cast.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <regex>
#include <string>

using Quillon::PropertyTypes;
using Quillon::Core::Property;
using Quillon::Gui::UIValueFormatter;

namespace {

std::regex_constants::error_type RegexErrorCode(const UIValueFormatter& formatter, const std::string& text)
{
    try {
        formatter.FormatValue(Property(text));
    } catch (const std::regex_error& error) {
        return error.code();
    }
    ADD_FAILURE() << "no std::regex_error";
    return std::regex_constants::error_type{};
}

std::string Repeat(const std::string& piece, std::size_t times)
{
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

// std::regex compiled these by recursion, once a term or a group, and
// overflowed the stack of any thread (a 1 MiB one already at some thousands
// of characters), whatever the text. They are refused before compiling.
TEST(Regression, PatternsTooLongToCompileSafelyAreRefused)
{
    const std::string kTooLong[] = {
        std::string(100000, '(') + R"(\d)" + std::string(100000, ')'),
        std::string(200000, 'x'),
        Repeat(R"(\b)", 100000),
        std::string(1025, 'x'),
    };
    for (const std::string& pattern : kTooLong) {
        UIValueFormatter formatter;
        formatter.SetSeparator(pattern, "-");
        EXPECT_EQ(RegexErrorCode(formatter, "12"), std::regex_constants::error_complexity) << pattern.size();
        EXPECT_EQ(RegexErrorCode(formatter, ""), std::regex_constants::error_complexity) << pattern.size();
        // Regional settings skip the transform, so nothing is refused.
        formatter.UseRegionalSettings(true);
        EXPECT_EQ(formatter.FormatValue(Property("12")), "12");
    }
}

TEST(Regression, PatternsUpToTheLimitStillWork)
{
    UIValueFormatter formatter;
    const std::string longest = std::string(1021, 'x') + R"(|\d)";
    ASSERT_EQ(longest.size(), 1024u);
    formatter.SetSeparator(longest, "-");
    EXPECT_EQ(formatter.FormatValue(Property(std::int64_t{123})), "1-2-3");
    EXPECT_EQ(formatter.Parse("1-2-3", PropertyTypes::Int64).GetInt64(), 123);
}

// Exponents thousands of digits long, with leading zeros or far beyond any
// range, as a user may paste them: the Int64 reading is exact decimal
// arithmetic on the text and must neither overflow nor lose the digits.
TEST(Regression, ExponentsOfThousandsOfDigitsReadExactlyAsInt64)
{
    const std::string zeros(5000, '0');
    const std::string nines(5000, '9');
    struct Case {
        std::string text;
        std::int64_t plain; // default formatter
        std::int64_t bitrate;
    };
    const Case cases[] = {
        {"1e+" + zeros + "1", 10, 10000},
        {"0." + zeros + "1e5001", 1, 1000},
        {"1" + zeros + "e-5000", 1, 1000},
        {"1e-" + nines, 0, 0},
        {"-" + nines + "e-4990", -9999999999, -9999999999999},
    };
    UIValueFormatter plain;
    const std::unique_ptr<UIValueFormatter> bitrate(Quillon::Gui::CreateBitrateUIValueFormatter());
    for (const Case& c : cases) {
        EXPECT_EQ(plain.Parse(c.text, PropertyTypes::Int64).GetInt64(), c.plain) << c.text.substr(0, 12);
        EXPECT_EQ(bitrate->Parse(c.text, PropertyTypes::Int64).GetInt64(), c.bitrate) << c.text.substr(0, 12);
    }
    EXPECT_THROW(plain.Parse("1e" + nines, PropertyTypes::Int64), boost::bad_lexical_cast);
    EXPECT_THROW(plain.Parse("1e" + zeros + "19", PropertyTypes::Int64), boost::bad_lexical_cast);
}

// Beyond the range of a float the power of ten is a double, and a platform's
// pow may miss it by a unit in the last place (MinGW-w64's does at 10^-38):
// here enough to turn the shown "-7.44591e+28" into "-7.44592e+28".
TEST(Regression, PowersOfTenBeyondFloatAreTheNearestDoubles)
{
    UIValueFormatter formatter;
    formatter.SetScale(-38, ".");
    EXPECT_EQ(formatter.Parse("-7445915e+60", PropertyTypes::Double).GetDouble(), -7.44591e+28);
}

} // namespace
