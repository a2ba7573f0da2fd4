/*
 * Exercises UIValueFormatter::Parse, which turns a text into a Property of a requested kind or
 * throws boost::bad_lexical_cast. A text registered as preparsed is answered first; otherwise,
 * with regional settings on, the text is converted as typed, and with them off it first runs
 * through UndoSuffix, UndoPrefix, UndoSeparator and UndoScale in that order. Tables of ParseCase
 * rows go through ExpectParse on both routes, while later tests derive from the formatter to
 * record, replace or split up those stages. The global locale and the log are shared by the whole
 * process, so tests that depend on them keep a guard or capture object in scope around their Parse
 * calls.
 */
#include "testing/TestSupport.h"

#include <boost/lexical_cast.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

using Quillon::PropertyTypes;
using Quillon::Core::Property;
using Quillon::Gui::UIValueFormatter;
using testing::ElementsAre;
using testing::IsEmpty;
using testsupport::GlobalLocaleGuard;
using testsupport::IsValue;
using testsupport::kDouble;
using testsupport::KindName;
using testsupport::kInt64;
using testsupport::kString;
using testsupport::kUnknown;
using testsupport::LogCapture;
using testsupport::LogRecord;
using testsupport::NumpunctLocale;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNan = std::numeric_limits<double>::quiet_NaN();

// One row of a table: the text, the kind to ask for, and the outcome. The same text can need
// different rows for the two routes, as "7.9" read as Int64 gives 7 through the transforms and
// fails as typed.
struct ParseCase {
    std::string text;
    PropertyTypes kind;
    std::optional<Property> expected; // nullopt: bad_lexical_cast
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ParseCase. Without it a failing row would be shown as raw bytes instead of its text and kind.
void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << testsupport::Quoted(c.text) << " as " << KindName(c.kind);
}

// Checks one row and adds the text to the message, because the line number of a failure here is
// the same for each row.
void ExpectParse(const UIValueFormatter& formatter, const ParseCase& c)
{
    if (c.expected) {
        EXPECT_TRUE(IsValue(formatter.Parse(c.text, c.kind), *c.expected)) << '"' << c.text << '"';
    } else {
        EXPECT_THROW(formatter.Parse(c.text, c.kind), boost::bad_lexical_cast) << '"' << c.text << '"';
    }
}

// Builds a formatter for the as-typed route. With this switch on, Parse leaves out the undo
// stages, so blanks, prefixes and scaled numbers get no special treatment.
UIValueFormatter Regional()
{
    UIValueFormatter formatter;
    formatter.UseRegionalSettings(true);
    return formatter;
}

// ---------------------------------------------------------------------------
// Through the undo transforms (regional settings off), default settings.

class ParseWithTransforms : public testing::TestWithParam<ParseCase> {};

// The log is not checked here, unlike in the as-typed suite, because the first reading on this
// route may write an information record.
TEST_P(ParseWithTransforms, ClassicLocale)
{
    ExpectParse(UIValueFormatter(), GetParam());
}

// The Double passes through text with the six significant digits a stream writes by default, so
// 3.14159265 comes back as 3.14159. An Int64 is cut toward zero, 7.9 giving 7, and an empty text
// counts as zero rather than as an error.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, ParseWithTransforms,
    testing::Values(ParseCase{"42", kInt64, Property(std::int64_t{42})}, ParseCase{"2.5", kDouble, Property(2.5)},
                    ParseCase{"hello", kString, Property("hello")}, ParseCase{"3.14159265", kDouble, Property(3.14159)},
                    ParseCase{"7.9", kInt64, Property(std::int64_t{7})},
                    ParseCase{"", kInt64, Property(std::int64_t{0})}, ParseCase{"abc", kInt64, std::nullopt}));

// 9007199254740993 is 2^53 + 1, which a double cannot hold, so this row fails if the Int64 route
// ever goes through double. 9223372036854775808 is one above the Int64 maximum and has to throw,
// not wrap. Blanks inside or around a number are dropped, yet three blanks alone are an error
// although the empty text is zero. A String that is no number keeps its blanks.
INSTANTIATE_TEST_SUITE_P(
    MoreTexts, ParseWithTransforms,
    testing::Values(ParseCase{"", kDouble, Property(0.0)}, ParseCase{"", kString, Property("")},
                    ParseCase{" 12 ", kInt64, Property(std::int64_t{12})},
                    ParseCase{"1 234.5", kDouble, Property(1234.5)},
                    ParseCase{"-7.9", kInt64, Property(std::int64_t{-7})},
                    ParseCase{"9007199254740993", kInt64, Property(std::int64_t{9007199254740993})},
                    ParseCase{"-9223372036854775808", kInt64, Property(std::numeric_limits<std::int64_t>::min())},
                    ParseCase{"9223372036854775808", kInt64, std::nullopt}, ParseCase{"1e30", kInt64, std::nullopt},
                    ParseCase{"inf", kInt64, std::nullopt}, ParseCase{"inf", kDouble, Property(kInf)},
                    ParseCase{"1234567", kDouble, Property(1.23457e6)}, ParseCase{"   ", kDouble, std::nullopt},
                    ParseCase{"1,5", kDouble, std::nullopt}, ParseCase{" a b ", kString, Property(" a b ")}));

// UndoScale writes the number it read back in the stream form, so whether
// "-nan" keeps its sign on the way depends on how the platform's stream spells
// a negative NaN; read as typed it always keeps it (below).
TEST(Parse, NegativeNanThroughTheTransformsKeepsTheSignThePlatformStreamWrites)
{
    // Asks the platform's own stream how it spells a negative NaN, so the expectation follows the
    // library the test runs on instead of fixing one spelling.
    std::ostringstream stream;
    stream << -kNan;
    const bool streamKeepsSign = stream.str().front() == '-';
    // The sign has to be read with signbit, since a NaN compares unequal to everything, itself
    // included, and an ordinary comparison would tell nothing.
    const double value = UIValueFormatter().Parse("-nan", kDouble).GetDouble();
    EXPECT_TRUE(std::isnan(value));
    EXPECT_EQ(std::signbit(value), streamKeepsSign);
}

// ---------------------------------------------------------------------------
// As typed (regional settings on): the plain conversions.

class ParseAsTyped : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseAsTyped, ClassicLocale)
{
    // The capture has to exist before Parse runs. Rows that throw are covered too, so this also
    // shows that a failed conversion on this route stays silent.
    LogCapture log;
    ExpectParse(Regional(), GetParam());
    EXPECT_THAT(log.Records(), IsEmpty());
}

// Several of these texts also appear in the transform suite with another outcome: here "7.9" and
// the empty text are errors for Int64, since nothing cuts off the fraction or supplies a zero.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, ParseAsTyped,
    testing::Values(ParseCase{"42", kInt64, Property(std::int64_t{42})},
                    ParseCase{"+0042", kInt64, Property(std::int64_t{42})},
                    ParseCase{"-9223372036854775808", kInt64, Property(std::numeric_limits<std::int64_t>::min())},
                    ParseCase{"9223372036854775808", kInt64, std::nullopt}, ParseCase{"7.9", kInt64, std::nullopt},
                    ParseCase{"", kInt64, std::nullopt}, ParseCase{"1e3", kDouble, Property(1000.0)},
                    ParseCase{".5", kDouble, Property(0.5)}, ParseCase{"1e", kDouble, std::nullopt},
                    ParseCase{"1,5", kDouble, std::nullopt}, ParseCase{"-Infinity", kDouble, Property(-kInf)},
                    ParseCase{"nan(x)", kDouble, Property(kNan)}, ParseCase{"12abc", kString, Property("12abc")}));

// One sign at most, then decimal digits and nothing else: no blanks, no hexadecimal, no exponent.
// Both ends of the range are tried with the value just inside and, for the minimum, the one just
// below it. The last row passes an explicit length because a plain literal would end at the NUL
// and become the valid text "5".
INSTANTIATE_TEST_SUITE_P(
    Int64Texts, ParseAsTyped,
    testing::Values(ParseCase{"+-5", kInt64, std::nullopt}, ParseCase{"-+5", kInt64, std::nullopt},
                    ParseCase{"++5", kInt64, std::nullopt}, ParseCase{"--5", kInt64, std::nullopt},
                    ParseCase{"-", kInt64, std::nullopt}, ParseCase{"+", kInt64, std::nullopt},
                    ParseCase{"-0", kInt64, Property(std::int64_t{0})},
                    ParseCase{"007", kInt64, Property(std::int64_t{7})},
                    ParseCase{"+9223372036854775807", kInt64, Property(std::numeric_limits<std::int64_t>::max())},
                    ParseCase{"-9223372036854775809", kInt64, std::nullopt}, ParseCase{" 5", kInt64, std::nullopt},
                    ParseCase{"5 ", kInt64, std::nullopt}, ParseCase{"1,234", kInt64, std::nullopt},
                    ParseCase{"0x10", kInt64, std::nullopt}, ParseCase{"1e3", kInt64, std::nullopt},
                    ParseCase{std::string("5\0", 2), kInt64, std::nullopt}));

// A digit is needed on at least one side of the point, so "5." and "-.5e-1" pass and "." fails,
// and an exponent mark needs digits after it. Overflow is an error and does not turn into
// infinity: "1e400" throws, though "inf" in any letter case is accepted. "0.1" and
// "0.10000000000000001" are expected to give the same double, which checks correct rounding to the
// nearest value.
INSTANTIATE_TEST_SUITE_P(
    DoubleTexts, ParseAsTyped,
    testing::Values(ParseCase{"5.", kDouble, Property(5.0)}, ParseCase{"-.5e-1", kDouble, Property(-0.05)},
                    ParseCase{"+2.5E+2", kDouble, Property(250.0)}, ParseCase{"-0", kDouble, Property(-0.0)},
                    ParseCase{"1e+", kDouble, std::nullopt}, ParseCase{"1E-", kDouble, std::nullopt},
                    ParseCase{"5-", kDouble, std::nullopt}, ParseCase{"+-5", kDouble, std::nullopt},
                    ParseCase{".", kDouble, std::nullopt}, ParseCase{"", kDouble, std::nullopt},
                    ParseCase{"0x10", kDouble, std::nullopt}, ParseCase{" 5", kDouble, std::nullopt},
                    ParseCase{"5 ", kDouble, std::nullopt}, ParseCase{"1e400", kDouble, std::nullopt},
                    ParseCase{"inf", kDouble, Property(kInf)}, ParseCase{"INF", kDouble, Property(kInf)},
                    ParseCase{"iNf", kDouble, Property(kInf)}, ParseCase{"+infinity", kDouble, Property(kInf)},
                    ParseCase{"-inf", kDouble, Property(-kInf)}, ParseCase{"infinit", kDouble, std::nullopt},
                    ParseCase{"nan", kDouble, Property(kNan)}, ParseCase{"NaN", kDouble, Property(kNan)},
                    ParseCase{"nan()", kDouble, Property(kNan)}, ParseCase{"nan(", kDouble, std::nullopt},
                    ParseCase{"-nan", kDouble, Property(-kNan)}, ParseCase{"-nan(1)", kDouble, Property(-kNan)},
                    ParseCase{"0.1", kDouble, Property(0.1)}, ParseCase{"0.10000000000000001", kDouble, Property(0.1)},
                    ParseCase{"1.7976931348623157e308", kDouble, Property(std::numeric_limits<double>::max())}));

// A String is handed back unchanged, with its blanks and an embedded NUL; the explicit length 3
// keeps the "b" after the NUL in both the input and the expected value.
INSTANTIATE_TEST_SUITE_P(StringTexts, ParseAsTyped,
                         testing::Values(ParseCase{"", kString, Property("")},
                                         ParseCase{" a  b ", kString, Property(" a  b ")},
                                         ParseCase{std::string("a\0b", 3), kString, Property(std::string("a\0b", 3))}));

TEST(Parse, NaNIsQuiet)
{
    const auto formatter = Regional();
    EXPECT_TRUE(std::isnan(formatter.Parse("nan", kDouble).GetDouble()));
    // A quiet NaN survives a comparison without raising anything; check the
    // quiet bit of the binary representation directly.
    const double value = formatter.Parse("nan(x)", kDouble).GetDouble();
    // Copying the bytes with memcpy gives the bit pattern without breaking the aliasing rules. In
    // an IEEE 754 double, bit 51 is the top bit of the 52-bit fraction, and it is set in a quiet
    // NaN.
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    EXPECT_NE(bits & (std::uint64_t{1} << 51), 0u);
}

TEST(Parse, CommaLocale)
{
    // Installed before the formatters are made and kept until the test ends, so each Parse below
    // runs with the comma as decimal mark.
    GlobalLocaleGuard guard(NumpunctLocale(',', '.', ""));
    ExpectParse(Regional(), {"1,5", kDouble, Property(1.5)});
    // The dot is no longer the decimal mark here, so a text that is valid in the classic locale
    // must now fail.
    ExpectParse(Regional(), {"1.5", kDouble, std::nullopt});
    // The transform route writes the number back as text and reads it again, so both steps have to
    // use the same decimal mark; if one of them stuck to the dot, "1,5" would not come back as
    // 1.5.
    ExpectParse(UIValueFormatter(), {"1,5", kDouble, Property(1.5)});
    ExpectParse(UIValueFormatter(), {"-0,25", kDouble, Property(-0.25)});
    ExpectParse(UIValueFormatter(), {"7,9", kInt64, Property(std::int64_t{7})});
}

TEST(Parse, GroupingLocaleAcceptsSeparatorsWhereTheGroupingPutsThem)
{
    // The "\3" asks for groups of three digits counted from the right, with a comma between them.
    GlobalLocaleGuard guard(NumpunctLocale('.', ',', "\3"));
    const auto formatter = Regional();
    ExpectParse(formatter, {"1,234", kInt64, Property(std::int64_t{1234})});
    // The leftmost group may be longer than three digits, so "12345,678" is valid, and so is
    // "1234" with no separator at all. The cases below break the rule: an empty first group, a
    // last group of two digits, and one of four.
    ExpectParse(formatter, {"12345,678", kInt64, Property(std::int64_t{12345678})});
    ExpectParse(formatter, {"-1,234,567", kInt64, Property(std::int64_t{-1234567})});
    ExpectParse(formatter, {"1234", kInt64, Property(std::int64_t{1234})});
    ExpectParse(formatter, {",234", kInt64, std::nullopt});
    ExpectParse(formatter, {"1,23", kInt64, std::nullopt});
    ExpectParse(formatter, {"1,2345", kInt64, std::nullopt});
    ExpectParse(formatter, {"1,234.5", kDouble, Property(1234.5)});
    // Through the transforms the Int64 text is written back grouped and read again.
    ExpectParse(UIValueFormatter(), {"1,234,567", kInt64, Property(std::int64_t{1234567})});
    // Seven digits come back in full, unlike the Double 1234567 in the classic locale, which is
    // shortened to 1.23457e6. The Int64 route must therefore not use the six-digit stream form.
    ExpectParse(UIValueFormatter(), {"1234567", kInt64, Property(std::int64_t{1234567})});
    ExpectParse(UIValueFormatter(), {"1,234.5", kDouble, Property(1234.5)});
}

TEST(Parse, FailureIsTheBadLexicalCastOfTheConversion)
{
    // Formatter for the type checks: the exception has to name std::string as its source and the
    // requested number type as its target, so callers can tell from it which conversion failed.
    const auto regional = Regional();
    try {
        regional.Parse("abc", kInt64);
        // Needed because a Parse that returned normally would skip the catch block and with it the
        // checks inside.
        FAIL() << "no exception";
    } catch (const boost::bad_lexical_cast& error) {
        EXPECT_EQ(error.source_type(), typeid(std::string));
        EXPECT_EQ(error.target_type(), typeid(std::int64_t));
    }
    try {
        regional.Parse("abc", kDouble);
        FAIL() << "no exception";
    } catch (const boost::bad_lexical_cast& error) {
        EXPECT_EQ(error.source_type(), typeid(std::string));
        EXPECT_EQ(error.target_type(), typeid(double));
    }
    // bad_lexical_cast derives from std::bad_cast but not from boost::exception. Being catchable
    // as the latter depends on its being thrown through boost::throw_exception, so a plain throw
    // of the same type would fail this check.
    EXPECT_THROW(regional.Parse("abc", kInt64), boost::exception);
    EXPECT_THROW(regional.Parse("abc", kDouble), std::bad_cast);
    EXPECT_THROW(regional.Parse("", kDouble), std::exception);

    // The same base classes have to hold on the transform route, for malformed text as well as for
    // a number out of range.
    const UIValueFormatter transformed;
    EXPECT_THROW(transformed.Parse("abc", kDouble), boost::exception);
    EXPECT_THROW(transformed.Parse("abc", kInt64), std::bad_cast);
    EXPECT_THROW(transformed.Parse("9223372036854775808", kInt64), boost::exception);
}

// A failed conversion as typed writes nothing; through the transforms only
// the information record of the first reading appears.
TEST(Parse, FailureLogsNothingOfItsOwn)
{
    // One capture spans both routes. The as-typed call must leave it empty, so the single
    // information record counted afterwards can come only from the second call.
    LogCapture log;
    EXPECT_THROW(Regional().Parse("abc", kInt64), boost::bad_lexical_cast);
    EXPECT_THAT(log.Records(), IsEmpty());
    EXPECT_THROW(UIValueFormatter().Parse("abc", kInt64), boost::bad_lexical_cast);
    EXPECT_EQ(log.Messages(google::GLOG_INFO).size(), 1u);
    EXPECT_THAT(log.Messages(google::GLOG_ERROR), IsEmpty());
}

TEST(Parse, UnsupportedKindGivesTheEmptyTextValue)
{
    {
        // An unsupported kind is reported in the log and not by an exception, even for "abc",
        // which is no number. The capture belongs to this block, so the next blocks start counting
        // afresh.
        LogCapture log;
        EXPECT_TRUE(IsValue(Regional().Parse("abc", kUnknown), Property("")));
        // The cast makes a value outside the enumerators used here, and the message must show the
        // number itself, -1.
        EXPECT_TRUE(IsValue(Regional().Parse("42", static_cast<PropertyTypes>(-1)), Property("")));
        EXPECT_THAT(log.Records(), ElementsAre(LogRecord{google::GLOG_ERROR, "Unsupported property type: 7"},
                                               LogRecord{google::GLOG_ERROR, "Unsupported property type: -1"}));
    }
    {
        // Through the transforms UndoScale reports the kind first.
        LogCapture log;
        EXPECT_TRUE(IsValue(UIValueFormatter().Parse("not a number", kUnknown), Property("")));
        EXPECT_THAT(log.Records(), ElementsAre(LogRecord{google::GLOG_ERROR, "Unknown property type = 7"},
                                               LogRecord{google::GLOG_ERROR, "Unsupported property type: 7"}));
    }
    {
        LogCapture log;
        EXPECT_TRUE(IsValue(UIValueFormatter().Parse("1", PropertyTypes::Bool), Property("")));
        // Compares the error messages alone, so records of other severities that reading "1" may
        // cause do not matter.
        EXPECT_THAT(log.Messages(google::GLOG_ERROR),
                    ElementsAre("Unknown property type = 1", "Unsupported property type: 1"));
    }
}

// ---------------------------------------------------------------------------
// Preparsed values

TEST(Parse, PreparsedValueWinsForAnyKindWithoutTransformsOrRecords)
{
    // Both routes must behave alike here, because the lookup comes before the choice between them.
    for (const bool regional : {false, true}) {
        UIValueFormatter formatter;
        formatter.UseRegionalSettings(regional);
        // A scale is set so that a lookup made too late would show: "12" as an Int64 would turn
        // into 12000 instead of the registered value.
        formatter.SetScale(3, ".");
        formatter.AddPreparsedValue("12", Property("twelve"));
        formatter.AddPreparsedValue("auto", Property(std::int64_t{-1}));
        LogCapture log;
        // The requested kind has no influence on a match. "12" gives the text "twelve" even when
        // an Int64 is asked for, and the unsupported kinds give it without an error record.
        for (const auto kind : {kDouble, kInt64, kString, kUnknown, PropertyTypes::Empty}) {
            EXPECT_TRUE(IsValue(formatter.Parse("12", kind), Property("twelve")));
            EXPECT_TRUE(IsValue(formatter.Parse("auto", kind), Property(std::int64_t{-1})));
        }
        EXPECT_THAT(log.Records(), IsEmpty());
    }
}

TEST(Parse, PreparsedTextsCompareByteForByte)
{
    UIValueFormatter formatter;
    formatter.AddPreparsedValue("auto", Property(std::int64_t{-1}));
    formatter.AddPreparsedValue(std::string("a\0b", 3), Property(std::int64_t{-2}));
    // Near misses in letter case, blanks or length. Asked for as String with default settings,
    // each comes back as it was typed, which shows that the entry for "auto" did not match.
    for (const std::string text : {"Auto", " auto", "auto ", "AUTO", "aut"})
        EXPECT_TRUE(IsValue(formatter.Parse(text, kString), Property(text))) << text;
    EXPECT_THROW(formatter.Parse(" auto", kInt64), boost::bad_lexical_cast);
    // The length is part of the comparison: the three bytes with the NUL match their entry, while
    // the plain "a" checked next does not, as it would if the comparison stopped at the NUL.
    EXPECT_TRUE(IsValue(formatter.Parse(std::string("a\0b", 3), kInt64), Property(std::int64_t{-2})));
    EXPECT_TRUE(IsValue(formatter.Parse("a", kString), Property("a")));
    // No entry for the empty text: it goes on to the conversion.
    EXPECT_TRUE(IsValue(formatter.Parse("", kInt64), Property(std::int64_t{0})));
}

TEST(Parse, FirstOfEqualPreparsedTextsWins)
{
    UIValueFormatter formatter;
    formatter.AddPreparsedValue("", Property(std::int64_t{1}));
    formatter.AddPreparsedValue("x", Property(2.5));
    // Adding an equal text again is allowed but does not replace the first entry, so the value
    // stays 1 and not 2, also after regional settings are switched on.
    formatter.AddPreparsedValue("", Property(std::int64_t{2}));
    EXPECT_TRUE(IsValue(formatter.Parse("", kInt64), Property(std::int64_t{1})));
    EXPECT_TRUE(IsValue(formatter.Parse("x", kInt64), Property(2.5)));
    formatter.UseRegionalSettings(true);
    EXPECT_TRUE(IsValue(formatter.Parse("", kDouble), Property(std::int64_t{1})));
}

// ---------------------------------------------------------------------------
// The undo chain

class RecordingParser : public UIValueFormatter {
public:
    // Filled by the overrides below, which are const and so need it mutable. Entries pile up over
    // successive Parse calls until a test clears them.
    mutable std::vector<std::string> calls;

protected:
    // Notes its input before changing it, so each entry shows what the previous stage handed on.
    // It cuts the last character whatever it is, so the test texts have to end in a suffix.
    std::string UndoSuffix(const std::string& text) const override
    {
        calls.push_back("UndoSuffix(" + text + ")");
        return text.substr(0, text.size() - 1); // drops a trailing "s"
    }
    // Cuts the first character unchecked; substr(1) throws std::out_of_range on an empty text, so
    // inputs need at least one character left after the suffix is gone.
    std::string UndoPrefix(const std::string& text) const override
    {
        calls.push_back("UndoPrefix(" + text + ")");
        return text.substr(1); // drops a leading "p"
    }
    std::string UndoSeparator(const std::string& text) const override
    {
        calls.push_back("UndoSeparator(" + text + ")");
        return UIValueFormatter::UndoSeparator(text);
    }
    // Records the kind as its number too, which lets the test see that the requested kind reaches
    // this stage unchanged.
    std::string UndoScale(const std::string& text, PropertyTypes kind) const override
    {
        calls.push_back("UndoScale(" + text + "," + std::to_string(static_cast<int>(kind)) + ")");
        return UIValueFormatter::UndoScale(text, kind);
    }
};

TEST(Parse, UndoTransformsRunInReverseOrderWithTheRequestedKind)
{
    RecordingParser formatter;
    formatter.SetScale(3, ".");
    formatter.SetSeparator("(.+)", " ");
    // Traced through the stages: "p1 28.5s" loses the suffix, then the prefix, then the blank,
    // leaving "128.5", which a scale of 3 turns into 128500. The conversion to Int64 has to come
    // last, or the .5 would be lost and the result would be 128000.
    EXPECT_TRUE(IsValue(formatter.Parse("p1 28.5s", kInt64), Property(std::int64_t{128500})));
    EXPECT_THAT(formatter.calls, ElementsAre("UndoSuffix(p1 28.5s)", "UndoPrefix(p1 28.5)", "UndoSeparator(1 28.5)",
                                             "UndoScale(128.5,3)"));
    formatter.calls.clear();
    // A text that is no number passes UndoScale unchanged, so a String still loses its suffix,
    // prefix and separator but is not rejected.
    EXPECT_TRUE(IsValue(formatter.Parse("pa bs", kString), Property("ab")));
    EXPECT_THAT(formatter.calls,
                ElementsAre("UndoSuffix(pa bs)", "UndoPrefix(pa b)", "UndoSeparator(a b)", "UndoScale(ab,4)"));
}

TEST(Parse, NoUndoTransformRunsAsTypedOrForAPreparsedText)
{
    RecordingParser formatter;
    formatter.AddPreparsedValue("none", Property(std::int64_t{0}));
    formatter.SetSeparator("(.+)", " ");
    // Regional settings are still off here, so it is the preparsed match alone that keeps the
    // stages from running. RecordingParser would otherwise cut "none" to "on".
    EXPECT_TRUE(IsValue(formatter.Parse("none", kInt64), Property(std::int64_t{0})));
    formatter.UseRegionalSettings(true);
    EXPECT_TRUE(IsValue(formatter.Parse("12", kInt64), Property(std::int64_t{12})));
    // The separator is set but not taken out on this route: the String keeps its blank, and for
    // Int64 the same blank makes the text invalid.
    EXPECT_TRUE(IsValue(formatter.Parse("1 2", kString), Property("1 2")));
    EXPECT_THROW(formatter.Parse("1 2", kInt64), boost::bad_lexical_cast);
    EXPECT_THAT(formatter.calls, IsEmpty());
}

TEST(Parse, OverrideExceptionsPassThrough)
{
    class Throwing : public UIValueFormatter {
    protected:
        std::string UndoPrefix(const std::string&) const override { throw std::runtime_error("prefix"); }
    };
    const Throwing formatter;
    // std::runtime_error is unrelated to bad_lexical_cast, so this fails if Parse swallows an
    // override's exception or turns it into its own.
    EXPECT_THROW(formatter.Parse("1", kInt64), std::runtime_error);
}

TEST(Parse, StringAlsoPassesTheUndoTransforms)
{
    UIValueFormatter formatter;
    formatter.SetSeparator("(.+)", " ");
    EXPECT_TRUE(IsValue(formatter.Parse("hello world", kString), Property("helloworld")));
    formatter.SetScale(3, ".");
    // The blanks go with the separator stage, but the scale does not multiply a String: the result
    // is "1.5", not "1500".
    EXPECT_TRUE(IsValue(formatter.Parse(" 1.5 ", kString), Property("1.5")));
    formatter.UseRegionalSettings(true);
    EXPECT_TRUE(IsValue(formatter.Parse("hello world", kString), Property("hello world")));
}

TEST(Parse, DefaultUndoHooksReturnTheirArgument)
{
    testsupport::ExposedFormatter formatter;
    for (const std::string text : {"", "abc", " 1 "}) {
        EXPECT_EQ(formatter.UndoPrefix(text), text);
        EXPECT_EQ(formatter.UndoSuffix(text), text);
    }
}

// Exponents thousands of digits long, with leading zeros or far beyond any
// range, as a user may paste them: the Int64 reading is exact decimal
// arithmetic on the text and must neither overflow nor lose the digits.
TEST(Parse, ExponentsOfThousandsOfDigitsReadExactlyAsInt64)
{
    const std::string zeros(5000, '0');
    const std::string nines(5000, '9');
    struct Case {
        std::string text;
        std::int64_t plain; // default formatter
        std::int64_t bitrate;
    };
    // Each text is far longer than its value. In the second, the 1 stands in decimal place 5001
    // and the exponent 5001 brings it back to 1. The last is 9999999999.99... with a minus sign,
    // cut toward zero to -9999999999; with the factor 1000 applied before cutting it gives
    // -9999999999999, whereas cutting first would give -9999999999000.
    const Case cases[] = {
        {"1e+" + zeros + "1", 10, 10000},
        {"0." + zeros + "1e5001", 1, 1000},
        {"1" + zeros + "e-5000", 1, 1000},
        {"1e-" + nines, 0, 0},
        {"-" + nines + "e-4990", -9999999999, -9999999999999},
    };
    UIValueFormatter plain;
    const auto bitrate = testsupport::Bitrate();
    for (const Case& c : cases) {
        // The first twelve characters are enough to identify a case and keep thousands of digits
        // out of the message.
        EXPECT_EQ(plain.Parse(c.text, PropertyTypes::Int64).GetInt64(), c.plain) << c.text.substr(0, 12);
        EXPECT_EQ(bitrate->Parse(c.text, PropertyTypes::Int64).GetInt64(), c.bitrate) << c.text.substr(0, 12);
    }
    EXPECT_THROW(plain.Parse("1e" + nines, PropertyTypes::Int64), boost::bad_lexical_cast);
    // The zeros do not change the exponent, which is 19, and 10^19 is above the Int64 maximum of
    // about 9.22 * 10^18. The text must be refused for its value and not for its length.
    EXPECT_THROW(plain.Parse("1e" + zeros + "19", PropertyTypes::Int64), boost::bad_lexical_cast);
}

} // namespace

namespace {

// Overrides nothing: its calls take the virtual stages one by one.
class OneStageAtATime : public Quillon::Gui::UIValueFormatter {
public:
    // Starts from a copy of another formatter's settings, so the two differ in their class and not
    // in their scale or separator.
    explicit OneStageAtATime(const UIValueFormatter& settings) : UIValueFormatter(settings) {}
};

// A separator that is the locale's decimal mark, wherever it stands, is
// passed over by the Int64 reading as UndoSeparator takes it out: the plain
// formatter's one-pass reading must give what the stages give.
TEST(Parse, SeparatorThatIsTheLocaleMarkAnywhereInAnInt64)
{
    const testsupport::GlobalLocaleGuard guard(testsupport::NumpunctLocale('.', ',', "\3"));
    Quillon::Gui::UIValueFormatter plain;
    // The marks swap the locale's roles: the comma is the decimal mark of the scale and the dot is
    // the separator to take out.
    plain.SetScale(3, ",");
    plain.SetSeparator("(.+)", ".");
    // Created after both setters, since it takes over the settings as they are at this point.
    const OneStageAtATime staged(plain);
    // Fixes one absolute result, so the comparison below cannot pass merely because both readings
    // are wrong alike. ".1,500" loses the dot, "1,500" is then read as 1.5, and the scale of 3
    // makes it 1500.
    EXPECT_EQ(plain.Parse(".1,500", Quillon::PropertyTypes::Int64).GetInt64(), 1500);
    // These texts have no expected value of their own; what counts is that the two formatters
    // agree on each, with the mark placed first, last, doubled or next to the sign.
    for (const std::string text : {".1,500", "1.,500", "1,500.", "1,5.00", "..1,5", "1,5..", "-.1,5", ".-1,5", "1.2,5"})
        EXPECT_EQ(testsupport::DescribeOutcome([&] { return plain.Parse(text, Quillon::PropertyTypes::Int64); }),
                  testsupport::DescribeOutcome([&] { return staged.Parse(text, Quillon::PropertyTypes::Int64); }))
            << text;
}

} // namespace
