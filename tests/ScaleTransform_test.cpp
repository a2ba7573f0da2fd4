#include "testing/TestSupport.h"

#include <boost/exception/diagnostic_information.hpp>
#include <boost/lexical_cast.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <new>
#include <sstream>
#include <string>
#include <typeinfo>

using Quillon::PropertyTypes;
using testing::ElementsAre;
using testing::IsEmpty;
using testsupport::ExposedFormatter;
using testsupport::GlobalLocaleGuard;
using testsupport::kDouble;
using testsupport::kInt64;
using testsupport::kString;
using testsupport::kUnknown;
using testsupport::LogCapture;
using testsupport::NumpunctLocale;

namespace {

ExposedFormatter Scaled(std::int32_t scale, const std::string& point)
{
    ExposedFormatter formatter;
    formatter.SetScale(scale, point);
    return formatter;
}

// What the information record of a failed first reading holds: the
// diagnostic text of the exception that reading the same text raises.
std::string FirstReadingDiagnostic(const std::string& text)
{
    try {
        (void)boost::lexical_cast<double>(text);
    } catch (const boost::bad_lexical_cast& error) {
        return boost::diagnostic_information(error);
    }
    ADD_FAILURE() << '"' << text << "\" unexpectedly reads as a double";
    return {};
}

// ---------------------------------------------------------------------------
// DoScale

struct DoScaleCase {
    std::string text;
    std::int32_t scale;
    std::string point;
    std::string expected;
};

void PrintTo(const DoScaleCase& c, std::ostream* os)
{
    *os << testsupport::Quoted(c.text) << " at " << c.scale << ' ' << testsupport::Quoted(c.point);
}

class DoScaleInt64 : public testing::TestWithParam<DoScaleCase> {};

TEST_P(DoScaleInt64, MovesThePoint)
{
    LogCapture log;
    const auto& c = GetParam();
    EXPECT_EQ(Scaled(c.scale, c.point).DoScale(c.text, kInt64), c.expected);
    EXPECT_THAT(log.Records(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(WorkedExamples, DoScaleInt64,
                         testing::Values(DoScaleCase{"128000", 3, ".", "128"}, DoScaleCase{"128500", 3, ".", "128.5"},
                                         DoScaleCase{"1000", 3, ".", "1"}, DoScaleCase{"1001", 3, ".", "1.001"},
                                         DoScaleCase{"192000", 3, ".", "192"}, DoScaleCase{"100", 3, ".", ".1"},
                                         DoScaleCase{"120", 3, ".", ".12"}, DoScaleCase{"-1500", 3, ".", "-1.5"},
                                         DoScaleCase{"-500", 3, ".", "-.5"}, DoScaleCase{"0", 3, ".", "0"},
                                         DoScaleCase{"44100", 1, ".", "4410"}, DoScaleCase{"44150", 2, ".", "441.5"},
                                         DoScaleCase{"128500", 3, ",", "128,5"},
                                         DoScaleCase{"128000", 0, ".", "128000"}));

INSTANTIATE_TEST_SUITE_P(Boundaries, DoScaleInt64,
                         testing::Values(DoScaleCase{"", 3, ".", ""},
                                         // A point of several characters is removed whole with the zeros.
                                         DoScaleCase{"5000", 3, "<dot>", "5"},
                                         DoScaleCase{"5001", 3, "<dot>", "5<dot>001"},
                                         // Zeros in front of the point stay.
                                         DoScaleCase{"1000500", 3, ".", "1000.5"}, DoScaleCase{"-1000", 3, ".", "-1"},
                                         // Fewer digits than the scale: zeros go behind the point, none in front of it.
                                         DoScaleCase{"50", 3, ".", ".05"}, DoScaleCase{"-50", 3, ".", "-.05"},
                                         DoScaleCase{"5", 3, ".", ".005"}, DoScaleCase{"1", 6, ".", ".000001"},
                                         DoScaleCase{"-7", 2, ".", "-.07"},
                                         // A negative scale shows the value in a smaller unit.
                                         DoScaleCase{"5", -2, ".", "500"}, DoScaleCase{"-5", -2, ".", "-500"},
                                         DoScaleCase{"0", -2, ".", "0"}, DoScaleCase{"128", -3, "", "128000"},
                                         // No point of its own: the classic locale's mark.
                                         DoScaleCase{"128500", 3, "", "128.5"}, DoScaleCase{"-50", 3, "", "-.05"},
                                         DoScaleCase{"-9223372036854775808", 3, ".", "-9223372036854775.808"},
                                         DoScaleCase{"9223372036854775807", 19, ".", ".9223372036854775807"},
                                         DoScaleCase{"9223372036854775807", 20, ".", ".09223372036854775807"}));

TEST(DoScale, StringPassesUnchangedWithoutRecord)
{
    LogCapture log;
    const auto formatter = Scaled(3, ".");
    EXPECT_EQ(formatter.DoScale("128500", kString), "128500");
    EXPECT_EQ(formatter.DoScale("", kString), "");
    EXPECT_EQ(formatter.DoScale("abc", kString), "abc");
    EXPECT_THAT(log.Records(), IsEmpty());
}

TEST(DoScale, UnknownKindPassesUnchangedWithOneErrorRecord)
{
    for (const std::int32_t scale : {0, 3}) {
        LogCapture log;
        EXPECT_EQ(Scaled(scale, ".").DoScale("128500", kUnknown), "128500");
        EXPECT_THAT(log.Records(),
                    ElementsAre(testsupport::LogRecord{google::GLOG_ERROR, "Unknown property type = 7"}));
    }
    LogCapture log;
    EXPECT_EQ(ExposedFormatter().DoScale("x", static_cast<PropertyTypes>(-3)), "x");
    EXPECT_THAT(log.Messages(google::GLOG_ERROR), ElementsAre("Unknown property type = -3"));
}

TEST(DoScale, ScaleZeroLeavesEveryTextUnchanged)
{
    LogCapture log;
    for (const std::string point : {"", ".", ","}) {
        const auto formatter = Scaled(0, point);
        for (const std::string text : {"-1.5e+10", "128000", "abc", "", "1,234"}) {
            EXPECT_EQ(formatter.DoScale(text, kDouble), text);
            EXPECT_EQ(formatter.DoScale(text, kInt64), text);
        }
    }
    EXPECT_THAT(log.Records(), IsEmpty());
}

// A Double is shown divided by the power of ten in the six-digit stream form,
// so that UndoScale multiplies it back within those digits.
TEST(DoScale, DoubleIsDividedAndWrittenWithSixDigits)
{
    struct Case {
        std::string text;
        std::int32_t scale;
        std::string expected;
    };
    const Case cases[] = {
        {"128500", 3, "128.5"},
        {"1.23457e+06", 3, "1234.57"},
        {"-1.5", 1, "-0.15"},
        {"0.00001", 2, "1e-07"},
        {"1234567", 0, "1234567"},
        {"1.5", -2, "150"},
        {"99999997952", 11, "1"},
        {"1e+39", 39, "1"},
        {"1", -50, "1e+50"},
        {"0", 3, "0"},
        {"-0", 3, "-0"},
        {"inf", 3, "inf"},
        {"-inf", 3, "-inf"},
        {"abc", 3, "abc"},   // not a number: unchanged
        {"12 5", 3, "12 5"}, // no white space inside a number
        {"", 3, ""},
    };
    LogCapture log;
    for (const auto& c : cases)
        EXPECT_EQ(Scaled(c.scale, ".").DoScale(c.text, kDouble), c.expected) << c.text << " at " << c.scale;
    EXPECT_THAT(log.Records(), IsEmpty());
}

TEST(DoScale, DoubleIsReadAndWrittenInTheGlobalLocale)
{
    GlobalLocaleGuard guard(NumpunctLocale(',', '.', ""));
    EXPECT_EQ(Scaled(1, ".").DoScale("128,5", kDouble), "12,85");
    EXPECT_EQ(Scaled(3, ".").DoScale("1,23457e+06", kDouble), "1234,57");
    EXPECT_EQ(Scaled(1, ".").DoScale("128.5", kDouble), "128.5"); // not a number in this locale
}

TEST(DoScale, EmptyPointUsesTheGlobalDecimalMark)
{
    GlobalLocaleGuard guard(NumpunctLocale(',', '.', ""));
    EXPECT_EQ(Scaled(3, "").DoScale("128500", kInt64), "128,5");
    EXPECT_EQ(Scaled(3, "").DoScale("-50", kInt64), "-,05");
    EXPECT_EQ(Scaled(3, "").DoScale("128000", kInt64), "128");
    // A point of its own wins over the locale's.
    EXPECT_EQ(Scaled(3, ".").DoScale("128500", kInt64), "128.5");
}

// A derived class may hand DoScale a sign of its own: the groups behind it go
// as behind a "-".
TEST(DoScale, PlusSignedInt64UnderALocaleThatGroupsWithThePoint)
{
    GlobalLocaleGuard guard(NumpunctLocale(',', '.', "\3"));
    const auto formatter = Scaled(3, ".");
    EXPECT_EQ(formatter.DoScale("+1.234", kInt64), "+1.234");
    EXPECT_EQ(formatter.DoScale("+1.234.567", kInt64), "+1234.567");
    EXPECT_EQ(formatter.DoScale("-1.234.567", kInt64), "-1234.567");
}

TEST(DoScale, Int64GroupSeparatorsOfTheGlobalLocaleAreRemovedFirst)
{
    GlobalLocaleGuard guard(NumpunctLocale('.', ',', "\3"));
    const auto formatter = Scaled(3, ".");
    EXPECT_EQ(formatter.DoScale("1,234,567", kInt64), "1234.567");
    EXPECT_EQ(formatter.DoScale("-1,500", kInt64), "-1.5");
    EXPECT_EQ(formatter.DoScale("128,000", kInt64), "128");
    EXPECT_EQ(formatter.DoScale("500", kInt64), ".5");
    EXPECT_EQ(Scaled(-2, ".").DoScale("1,234", kInt64), "123400");
    // Through FormatValue, which writes the grouped text.
    EXPECT_EQ(formatter.FormatValue(std::int64_t{1234567}), "1234.567");
    EXPECT_EQ(formatter.FormatValue(std::int64_t{-128500}), "-128.5");
}

// ---------------------------------------------------------------------------
// UndoScale

struct UndoScaleCase {
    std::string text;
    PropertyTypes kind;
    std::int32_t scale;
    std::string point;
    std::optional<std::string> expected; // nullopt: bad_lexical_cast
    bool retried;                        // the first reading failed: one information record
};

void PrintTo(const UndoScaleCase& c, std::ostream* os)
{
    *os << testsupport::Quoted(c.text)
        << (c.kind == kInt64    ? " Int64"
            : c.kind == kDouble ? " Double"
                                : " other")
        << " at " << c.scale << (c.point.empty() ? "" : " " + testsupport::Quoted(c.point));
}

void ExpectUndoScale(const UndoScaleCase& c)
{
    LogCapture log;
    const auto formatter = Scaled(c.scale, c.point);
    if (c.expected) {
        EXPECT_EQ(formatter.UndoScale(c.text, c.kind), *c.expected);
    } else {
        EXPECT_THROW(formatter.UndoScale(c.text, c.kind), boost::bad_lexical_cast);
    }
    if (c.retried) {
        const std::string readText = c.text.empty() ? "0" : c.text;
        EXPECT_THAT(log.Records(),
                    ElementsAre(testsupport::LogRecord{google::GLOG_INFO, FirstReadingDiagnostic(readText)}));
    } else {
        EXPECT_THAT(log.Records(), IsEmpty());
    }
}

class UndoScaleClassic : public testing::TestWithParam<UndoScaleCase> {};

TEST_P(UndoScaleClassic, Reads)
{
    ExpectUndoScale(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, UndoScaleClassic,
    testing::Values(
        UndoScaleCase{"128", kInt64, 3, ".", "128000", false}, UndoScaleCase{"128.5", kInt64, 3, ".", "128500", false},
        UndoScaleCase{".1", kInt64, 3, ".", "100", false}, UndoScaleCase{"-.5", kInt64, 3, ".", "-500", false},
        UndoScaleCase{"1.001", kInt64, 3, ".", "1001", false}, UndoScaleCase{"1.0019", kInt64, 3, ".", "1001", false},
        UndoScaleCase{"7.9", kInt64, 0, "", "7", false}, UndoScaleCase{"-7.9", kInt64, 0, "", "-7", false},
        UndoScaleCase{"1e3", kInt64, 0, "", "1000", false}, UndoScaleCase{"", kInt64, 0, "", "0", false},
        UndoScaleCase{"", kInt64, 3, ".", "0", false}, UndoScaleCase{"", kInt64, -4, "", "0", false},
        UndoScaleCase{"128.5", kDouble, 3, ".", "128500", false},
        UndoScaleCase{"1234.5678", kDouble, 3, ".", "1.23457e+06", false},
        UndoScaleCase{"3.14159265", kDouble, 0, "", "3.14159", false},
        UndoScaleCase{"0.5", kDouble, 2, ".", "50", false}, UndoScaleCase{" 12", kInt64, 0, "", "12", true},
        UndoScaleCase{"1 000", kInt64, 0, "", "1000", true},
        UndoScaleCase{"12.5 ", kDouble, 3, ".", std::nullopt, true},
        UndoScaleCase{"abc", kInt64, 0, "", std::nullopt, true}));

INSTANTIATE_TEST_SUITE_P(
    ReadingRules, UndoScaleClassic,
    testing::Values(
        // Blanks only are not the empty text: both readings fail.
        UndoScaleCase{"   ", kInt64, 0, "", std::nullopt, true},
        UndoScaleCase{"   ", kDouble, 3, ".", std::nullopt, true},
        // Every C white-space character goes on the second reading.
        UndoScaleCase{"\t1\n2\v3\f4\r5 ", kInt64, 0, "", "12345", true},
        UndoScaleCase{" 1 . 5 ", kDouble, 0, "", "1.5", true},
        // Only the first occurrence of the point becomes ",", and the classic
        // locale does not read that either.
        UndoScaleCase{"1 .5", kInt64, 3, ".", std::nullopt, true},
        UndoScaleCase{"1.5.5", kDouble, 0, ".", std::nullopt, true},
        UndoScaleCase{"1e", kDouble, 0, "", std::nullopt, true},
        UndoScaleCase{"1e+", kInt64, 0, "", std::nullopt, true},
        UndoScaleCase{"5-", kDouble, 0, "", std::nullopt, true},
        UndoScaleCase{"0x10", kInt64, 0, "", std::nullopt, true},
        UndoScaleCase{"1e400", kDouble, 0, "", std::nullopt, true},
        // Signs, leading zeros, a trailing point and exponents.
        UndoScaleCase{"+0012.50", kInt64, 1, ".", "125", false}, UndoScaleCase{"5.", kInt64, 2, ".", "500", false},
        UndoScaleCase{"-0", kInt64, 3, ".", "0", false}, UndoScaleCase{"-0.0009", kInt64, 3, ".", "0", false},
        UndoScaleCase{".5e-1", kInt64, 3, ".", "50", false}, UndoScaleCase{"1.5E+2", kInt64, 1, ".", "1500", false},
        UndoScaleCase{"0e999", kInt64, 0, "", "0", false}, UndoScaleCase{"-1.5", kDouble, 0, "", "-1.5", false},
        UndoScaleCase{"-0", kDouble, 3, ".", "-0", false}, UndoScaleCase{"inf", kDouble, 3, ".", "inf", false},
        UndoScaleCase{"-Infinity", kDouble, 3, ".", "-inf", false},
        UndoScaleCase{"1e-5", kDouble, 0, "", "1e-05", false}, UndoScaleCase{"1e21", kDouble, 0, "", "1e+21", false},
        // Infinity and NaN have no Int64 value.
        UndoScaleCase{"inf", kInt64, 0, "", std::nullopt, false},
        UndoScaleCase{"-infinity", kInt64, 3, ".", std::nullopt, false},
        UndoScaleCase{"nan", kInt64, 0, "", std::nullopt, false},
        UndoScaleCase{"nan(1)", kInt64, 0, "", std::nullopt, false}));

// Int64 results come from the decimal digits, never from a double product.
INSTANTIATE_TEST_SUITE_P(
    Int64Exactness, UndoScaleClassic,
    testing::Values(UndoScaleCase{"9007199254740993", kInt64, 0, "", "9007199254740993", false},
                    UndoScaleCase{"9007199254740.993", kInt64, 3, ".", "9007199254740993", false},
                    UndoScaleCase{"9223372036854775807", kInt64, 0, "", "9223372036854775807", false},
                    UndoScaleCase{"-9223372036854775808", kInt64, 0, "", "-9223372036854775808", false},
                    UndoScaleCase{"-9223372036854775.808", kInt64, 3, ".", "-9223372036854775808", false},
                    UndoScaleCase{"9223372036854775.807", kInt64, 3, ".", "9223372036854775807", false},
                    UndoScaleCase{"9223372036854775807.9", kInt64, 0, "", "9223372036854775807", false},
                    UndoScaleCase{"0.29", kInt64, 2, ".", "29", false},
                    UndoScaleCase{"4.35", kInt64, 2, ".", "435", false},
                    UndoScaleCase{"1.1", kInt64, 20, ".", std::nullopt, false},
                    UndoScaleCase{"9.223372036854775807e18", kInt64, 0, "", "9223372036854775807", false},
                    UndoScaleCase{"500", kInt64, -2, "", "5", false}, UndoScaleCase{"599", kInt64, -2, "", "5", false},
                    UndoScaleCase{"-599", kInt64, -2, "", "-5", false},
                    UndoScaleCase{"123", kInt64, -400, "", "0", false},
                    // Beyond the 64-bit range.
                    UndoScaleCase{"9223372036854775808", kInt64, 0, "", std::nullopt, false},
                    UndoScaleCase{"-9223372036854775809", kInt64, 0, "", std::nullopt, false},
                    UndoScaleCase{"9223372036854775.808", kInt64, 3, ".", std::nullopt, false},
                    UndoScaleCase{"1e19", kInt64, 0, "", std::nullopt, false},
                    UndoScaleCase{"18446744073709551616", kInt64, 0, "", std::nullopt, false},
                    UndoScaleCase{"1", kInt64, 19, "", std::nullopt, false},
                    UndoScaleCase{"1", kInt64, 18, "", "1000000000000000000", false},
                    UndoScaleCase{"1", kInt64, std::numeric_limits<std::int32_t>::max(), "", std::nullopt, false},
                    UndoScaleCase{"1", kInt64, std::numeric_limits<std::int32_t>::min(), "", "0", false},
                    UndoScaleCase{"0", kInt64, std::numeric_limits<std::int32_t>::max(), "", "0", false}));

TEST(UndoScale, StringPassesUnchangedWithoutRecord)
{
    LogCapture log;
    const auto formatter = Scaled(3, ".");
    EXPECT_EQ(formatter.UndoScale("abc", kString), "abc");
    EXPECT_EQ(formatter.UndoScale("", kString), "");
    EXPECT_EQ(formatter.UndoScale(" 1.5", kString), " 1.5");
    EXPECT_THAT(log.Records(), IsEmpty());
}

TEST(UndoScale, UnknownKindPassesUnchangedWithOneErrorRecord)
{
    LogCapture log;
    EXPECT_EQ(Scaled(3, ".").UndoScale("abc", kUnknown), "abc");
    EXPECT_EQ(Scaled(0, "").UndoScale("", kUnknown), "");
    EXPECT_THAT(log.Records(), ElementsAre(testsupport::LogRecord{google::GLOG_ERROR, "Unknown property type = 7"},
                                           testsupport::LogRecord{google::GLOG_ERROR, "Unknown property type = 7"}));
}

// The factor is the single-precision power of ten widened to double: exact up
// to 10^10, 99999997952 for 10^11. Beyond the float range the power is
// applied in double precision instead of turning into inf or 0.
TEST(UndoScale, DoubleFactorIsTheWidenedFloatPower)
{
    struct Case {
        std::string text;
        std::int32_t scale;
        std::string expected;
    };
    const Case cases[] = {
        {"1", 10, "1e+10"},
        {"1.00000501", 10, "1.00001e+10"},
        // 1.00000501 * 99999997952 lies below the rounding boundary that the
        // exact product 100000501000 lies above.
        {"1.00000501", 11, "1e+11"},
        {"1", 38, "1e+38"},
        // Next to a rounding boundary at the last scales a float holds: the
        // float factor rounds the product down, 10^38 and 10^-37 in double
        // precision would round it up.
        {"1.000005", 38, "1e+38"},
        {"1", 39, "1e+39"},
        {"1", 300, "1e+300"},
        {"1e-300", 400, "1e+100"},
        {"1", std::numeric_limits<std::int32_t>::max(), "inf"},
        {"-1", std::numeric_limits<std::int32_t>::max(), "-inf"},
        {"1", -37, "1e-37"},
        {"1.0000050001", -37, "1e-37"},
        {"1", -38, "1e-38"},
        {"1", -46, "1e-46"},
        {"1e300", -400, "1e-100"},
        {"1", std::numeric_limits<std::int32_t>::min(), "0"},
        {"0", std::numeric_limits<std::int32_t>::max(), "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Scaled(c.scale, "").UndoScale(c.text, kDouble), c.expected) << c.text << " at " << c.scale;
}

// Beyond the range of a float the power of ten is a double, and a platform's
// pow may miss it by a unit in the last place (MinGW-w64's does at 10^-38):
// here enough to turn the shown "-7.44591e+28" into "-7.44592e+28".
TEST(UndoScale, PowersOfTenBeyondFloatAreTheNearestDoubles)
{
    Quillon::Gui::UIValueFormatter formatter;
    formatter.SetScale(-38, ".");
    EXPECT_EQ(formatter.Parse("-7445915e+60", PropertyTypes::Double).GetDouble(), -7.44591e+28);
}

// Where the quotient has no normal double (infinite, zero or subnormal), the
// shown text is the value's six digits with the power taken off the
// exponent, also at the ends of the scale's range, where -scale does not fit
// an int32.
TEST(DoScale, DoubleBeyondTheRangeInExponentForm)
{
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    EXPECT_EQ(Scaled(kMax, ".").DoScale("5", kDouble), "5e-2147483647");
    EXPECT_EQ(Scaled(kMin, ".").DoScale("5", kDouble), "5e+2147483648");
    EXPECT_EQ(Scaled(kMin, ".").DoScale("-5", kDouble), "-5e+2147483648");
    EXPECT_EQ(Scaled(kMax, ".").DoScale("1e+300", kDouble), "1e-2147483347");
    EXPECT_EQ(Scaled(-1, ".").DoScale("1e+308", kDouble), "1e+309");
    EXPECT_EQ(Scaled(3, ".").DoScale("4.94066e-324", kDouble), "4.94066e-327");
    EXPECT_EQ(Scaled(10, ".").DoScale("2.22507e-308", kDouble), "2.22507e-318");
    // A normal quotient keeps the stream form.
    EXPECT_EQ(Scaled(-1, ".").DoScale("1e+307", kDouble), "1e+308");
    EXPECT_EQ(Scaled(kMin, ".").DoScale("0", kDouble), "0");
}

// A typed text beyond the range of a double, sign and all, reads as its value
// times 10^scale where that is a normal double.
TEST(UndoScale, DoubleTextBeyondTheRangeReadsScaled)
{
    EXPECT_EQ(Scaled(-1, ".").UndoScale("1e+309", kDouble), "1e+308");
    EXPECT_EQ(Scaled(-1, ".").UndoScale("+1e+309", kDouble), "1e+308");
    EXPECT_EQ(Scaled(-1, ".").UndoScale("-1.5E309", kDouble), "-1.5e+308");
    EXPECT_EQ(Scaled(3, ".").UndoScale("+4e-320", kDouble), "4e-317");
    EXPECT_EQ(Scaled(3, ".").UndoScale("4.94066e-327", kDouble), "4.94066e-324");
    // Out of range either way: left to the readings, which fail or give 0.
    EXPECT_THROW((void)Scaled(1, ".").UndoScale("1e+400", kDouble), boost::bad_lexical_cast);
    EXPECT_EQ(Scaled(1, ".").UndoScale("1e-400", kDouble), "0");
}

// What DoScale shows beyond the range reads back through Parse as the value
// within the six digits shown, or fails loudly; never "inf" or "0" for a
// finite nonzero value.
TEST(UndoScale, DoubleBeyondTheRangeReadsBack)
{
    const double values[] = {std::numeric_limits<double>::max(),
                             -std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::min(),
                             std::numeric_limits<double>::denorm_min(),
                             -std::numeric_limits<double>::denorm_min(),
                             1.5e-310,
                             1e10,
                             1e-10};
    const auto shown = [](double value) {
        std::ostringstream stream;
        stream << value;
        return stream.str();
    };
    for (const std::int32_t scale : {1, -1, 10, -10, 300, -300, 400, -400}) {
        Quillon::Gui::UIValueFormatter formatter;
        formatter.SetScale(scale, ".");
        for (const double value : values) {
            const std::string text = formatter.FormatValue(Quillon::Core::Property(value));
            EXPECT_EQ(text.find_first_of("in"), std::string::npos) << value << " at " << scale << ": " << text;
            EXPECT_NE(text, "0") << value << " at " << scale;
            try {
                const double back = formatter.Parse(text, kDouble).GetDouble();
                EXPECT_EQ(shown(back), shown(value)) << value << " at " << scale << ": " << text;
            } catch (const boost::bad_lexical_cast&) {
                ADD_FAILURE() << value << " at " << scale << ": \"" << text << "\" does not read back";
            }
        }
    }
}

// At a scale below -308 DoScale shows an Int64 as more digits than a double
// holds; what it shows reads back all the same, on the plain and the staged
// pipeline, and a value beyond the Int64 range still fails loudly.
TEST(UndoScale, Int64TextBeyondTheRangeOfADoubleReadsBack)
{
    const std::int64_t values[] = {1, -1, 7, std::numeric_limits<std::int64_t>::max(),
                                   std::numeric_limits<std::int64_t>::min()};
    const GlobalLocaleGuard german(NumpunctLocale(',', '.', "\3"));
    for (const std::int32_t scale : {-100, -308, -309, -400, -1000, -100000}) {
        const auto formatter = Scaled(scale, ".");
        for (const std::int64_t value : values) {
            const std::string text = formatter.FormatValue(Quillon::Core::Property(value));
            ASSERT_EQ(text.size(), std::to_string(value).size() + static_cast<std::size_t>(-scale)) << scale;
            try {
                EXPECT_EQ(formatter.Parse(text, kInt64).GetInt64(), value) << value << " at " << scale;
            } catch (const boost::bad_lexical_cast&) {
                ADD_FAILURE() << value << " at " << scale << " does not read back";
            }
        }
        EXPECT_THROW(formatter.UndoScale("1" + std::string(static_cast<std::size_t>(-scale) + 19, '0'), kInt64),
                     boost::bad_lexical_cast)
            << scale;
        EXPECT_THROW(formatter.UndoScale("1" + std::string(static_cast<std::size_t>(-scale), '0') + "x", kInt64),
                     boost::bad_lexical_cast)
            << scale;
    }
    // A number beyond the range with a fraction and an exponent, in the
    // locale's notation.
    EXPECT_EQ(Scaled(-400, ".").UndoScale("25,5e399", kInt64), "2");
}

// An Int64 at a scale of millions would be a text of millions of zeros:
// refused as an allocation failure, at once, past 16 MiB of them.
TEST(DoScale, Int64TextOfTooManyZerosIsAnAllocationFailure)
{
    constexpr std::int32_t kMostZeros = 16 << 20;
    for (const std::int32_t scale : {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min(),
                                     kMostZeros + 1, -kMostZeros - 1}) {
        const auto formatter = Scaled(scale, ".");
        EXPECT_THROW(formatter.DoScale("5", kInt64), std::bad_alloc) << scale;
        EXPECT_THROW(formatter.FormatValue(Quillon::Core::Property(std::int64_t{5})), std::bad_alloc) << scale;
        EXPECT_EQ(formatter.DoScale("0", kInt64), "0");
        EXPECT_EQ(formatter.FormatValue(Quillon::Core::Property(std::string("5"))), "5");
    }
    // Up to the limit the text is exact and reads back.
    const auto formatter = Scaled(kMostZeros, ".");
    const std::string shown = formatter.FormatValue(Quillon::Core::Property(std::int64_t{5}));
    EXPECT_EQ(shown.size(), std::size_t{kMostZeros} + 1);
    EXPECT_EQ(shown.front(), '.');
    EXPECT_EQ(shown.back(), '5');
    EXPECT_EQ(formatter.Parse(shown, kInt64).GetInt64(), 5);
    EXPECT_EQ(Scaled(-kMostZeros, "").FormatValue(Quillon::Core::Property(std::int64_t{-5})).size(),
              std::size_t{kMostZeros} + 2);
}

TEST(UndoScale, FailureIsABadLexicalCastOfTheTextType)
{
    const auto formatter = Scaled(3, ".");
    try {
        formatter.UndoScale("abc", kDouble);
        FAIL() << "no exception";
    } catch (const boost::bad_lexical_cast& error) {
        EXPECT_EQ(error.source_type(), typeid(std::string));
        EXPECT_EQ(error.target_type(), typeid(double));
    }
    EXPECT_THROW(formatter.UndoScale("abc", kInt64), boost::exception);
    EXPECT_THROW(formatter.UndoScale("abc", kInt64), std::bad_cast);
    EXPECT_THROW(formatter.UndoScale("9223372036854775808", kInt64), boost::exception);
    try {
        formatter.UndoScale("1e30", kInt64);
        FAIL() << "no exception";
    } catch (const boost::bad_lexical_cast& error) {
        EXPECT_EQ(error.source_type(), typeid(std::string));
        EXPECT_EQ(error.target_type(), typeid(std::int64_t));
    }
}

// One information record for each failed first reading, however the second
// reading ends; none when the first reading succeeds, also where the value
// then fails to fit an Int64.
TEST(UndoScale, InformationRecordOncePerFailedFirstReading)
{
    const auto formatter = Scaled(3, ".");
    LogCapture log;
    EXPECT_EQ(formatter.UndoScale("1 000", kInt64), "1000000");
    EXPECT_EQ(formatter.UndoScale("2 000", kInt64), "2000000");
    EXPECT_THROW(formatter.UndoScale("x", kInt64), boost::bad_lexical_cast);
    EXPECT_THAT(
        log.Messages(google::GLOG_INFO),
        ElementsAre(FirstReadingDiagnostic("1 000"), FirstReadingDiagnostic("2 000"), FirstReadingDiagnostic("x")));
    EXPECT_THAT(log.Messages(google::GLOG_ERROR), IsEmpty());

    log.Clear();
    EXPECT_THROW(formatter.UndoScale("1e30", kInt64), boost::bad_lexical_cast);
    EXPECT_THROW(formatter.UndoScale("inf", kInt64), boost::bad_lexical_cast);
    EXPECT_EQ(formatter.UndoScale("1", kInt64), "1000");
    EXPECT_EQ(formatter.UndoScale("", kDouble), "0");
    EXPECT_THAT(log.Records(), IsEmpty());
}

TEST(UndoScale, InformationRecordIsTheDiagnosticText)
{
    LogCapture log;
    EXPECT_THROW(ExposedFormatter().UndoScale("abc", kInt64), boost::bad_lexical_cast);
    const auto messages = log.Messages(google::GLOG_INFO);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_THAT(messages[0], testing::HasSubstr("bad lexical cast"));
    EXPECT_THAT(messages[0], testing::HasSubstr("bad_lexical_cast"));
}

// The second reading exists for texts shown with "." under a locale whose
// mark is ",".
TEST(UndoScale, CommaLocaleReadsTheShownPointOnTheSecondReading)
{
    GlobalLocaleGuard guard(NumpunctLocale(',', '.', ""));
    ExpectUndoScale({"128.5", kInt64, 3, ".", "128500", true});
    ExpectUndoScale({"128,5", kInt64, 3, ".", "128500", false});
    ExpectUndoScale({"1.001", kInt64, 3, ".", "1001", true});
    ExpectUndoScale({"-.5", kInt64, 3, ".", "-500", true});
    ExpectUndoScale({"128.5", kDouble, 3, ".", "128500", true});
    ExpectUndoScale({"0.5", kDouble, 1, ".", "5", true});
    ExpectUndoScale({"1234.5678", kDouble, 3, ".", "1,23457e+06", true});
    ExpectUndoScale({"3,14159265", kDouble, 0, "", "3,14159", false});
    // A longer point is replaced whole.
    ExpectUndoScale({"128<dot>5", kInt64, 3, "<dot>", "128500", true});
    ExpectUndoScale({"1<dot>5", kDouble, 1, "<dot>", "15", true});
    // With an empty point nothing is replaced.
    ExpectUndoScale({"128.5", kInt64, 3, "", std::nullopt, true});
}

// A locale may group with the very character of the sign. The sign is kept;
// the stream then refuses to read it as a sign, so the text fails to parse
// rather than reading back as the positive value.
// A locale that would group with "-" groups nothing: the sign stays the
// sign, and what is shown reads back.
TEST(DoScale, SignSurvivesALocaleThatGroupsWithMinus)
{
    GlobalLocaleGuard guard(NumpunctLocale('.', '-', "\3"));
    const std::unique_ptr<Quillon::Gui::UIValueFormatter> bitrate(Quillon::Gui::CreateBitrateUIValueFormatter());
    EXPECT_EQ(bitrate->FormatValue(Quillon::Core::Property(-128500)), "-128.5");
    EXPECT_EQ(bitrate->FormatValue(Quillon::Core::Property(-1234567)), "-1234.567");
    EXPECT_EQ(bitrate->Parse("-128.5", kInt64).GetInt64(), -128500);
    EXPECT_EQ(bitrate->Parse("128.5", kInt64).GetInt64(), 128500);
    EXPECT_EQ(Scaled(0, "").FormatValue(Quillon::Core::Property(std::int64_t{-1234567})), "-1234567");
}

TEST(UndoScale, GroupingLocaleReadsAndWritesGroups)
{
    GlobalLocaleGuard guard(NumpunctLocale('.', ',', "\3"));
    ExpectUndoScale({"1,234.5", kInt64, 3, ".", "1,234,500", false});
    ExpectUndoScale({"1234.567", kInt64, 3, ".", "1,234,567", false});
    ExpectUndoScale({"-128", kInt64, 3, ".", "-128,000", false});
    ExpectUndoScale({"1,234.5", kDouble, 3, ".", "1.2345e+06", false});
    ExpectUndoScale({"1234.5", kDouble, 0, "", "1,234.5", false});
    ExpectUndoScale({"9,223,372,036,854,775.807", kInt64, 3, ".", "9,223,372,036,854,775,807", false});
}

// Nothing is kept from one call to the next: a locale installed in between
// takes effect at once, in both directions.
TEST(ScaleTransforms, ReadTheGlobalLocaleAtEachCall)
{
    const auto formatter = Scaled(3, "");
    EXPECT_EQ(formatter.DoScale("128500", kInt64), "128.5");
    EXPECT_THROW(formatter.UndoScale("1,5", kDouble), boost::bad_lexical_cast);
    {
        GlobalLocaleGuard guard(NumpunctLocale(',', '.', ""));
        EXPECT_EQ(formatter.DoScale("128500", kInt64), "128,5");
        EXPECT_EQ(formatter.UndoScale("1,5", kDouble), "1500");
        EXPECT_EQ(formatter.UndoScale("0,0015", kDouble), "1,5");
    }
    EXPECT_EQ(formatter.DoScale("128500", kInt64), "128.5");
    EXPECT_THROW(formatter.UndoScale("1,5", kDouble), boost::bad_lexical_cast);
    EXPECT_EQ(formatter.UndoScale("0.0015", kDouble), "1.5");
}

// Under a locale that groups with "." and marks the decimal with ",", a point
// "." is the scale's point unless the text has the locale's own mark: the
// shown "1.234" is 1234 at scale 3, not the grouped 1234 times a thousand.
TEST(UndoScale, DotGroupingCommaLocale)
{
    GlobalLocaleGuard guard(NumpunctLocale(',', '.', "\3"));
    ExpectUndoScale({"1234.5", kInt64, 3, ".", "1.234.500", false});
    ExpectUndoScale({"1.234", kInt64, 3, ".", "1.234", false});
    ExpectUndoScale({"1.001", kDouble, 3, ".", "1.001", false});
    ExpectUndoScale({"1.234,5", kInt64, 3, ".", "1.234.500", false});
    ExpectUndoScale({"1234,5", kInt64, 3, "", "1.234.500", false});
    // Grouped digits typed without a decimal mark are no longer taken for
    // an integer: the first "." is the point.
    EXPECT_THROW(Scaled(3, ".").UndoScale("1.234.567", kInt64), boost::bad_lexical_cast);

    const std::unique_ptr<Quillon::Gui::UIValueFormatter> bitrate(Quillon::Gui::CreateBitrateUIValueFormatter());
    for (const std::int64_t value : {1234, 1001, 128500, 1234567, -1001})
        EXPECT_EQ(bitrate->Parse(bitrate->FormatValue(Quillon::Core::Property(value)), kInt64).GetInt64(), value)
            << value;
}

} // namespace
