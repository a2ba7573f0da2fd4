/*
 * Checks how UIValueFormatter turns a Property into display text in its two modes. With regional
 * settings off, the value is written as text and passed through DoScale, DoSeparator, DoPrefix and
 * DoSuffix in that order; with them on, a double gets its full-precision form and the four
 * transforms are skipped. A marker registered for a value answers before either path starts.
 * Unsupported kinds give empty text and error records, while exceptions from a bad separator
 * pattern or an override reach the caller. Later tests change the process-wide locale, so each of
 * them installs it through a scoped object.
 */
#include "testing/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <boost/lexical_cast.hpp>

#include <clocale>
#include <cmath>
#include <limits>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

using Quillon::PropertyTypes;
using Quillon::Core::Property;
using Quillon::Gui::UIValueFormatter;
using testing::ElementsAre;

namespace {

// One value with its expected text in both modes. A double converts implicitly to Property, which
// is why the table can write FormatCase{0.1, ...} directly.
struct FormatCase {
    Property value;
    std::string streamForm;  // regional settings off
    std::string lexicalForm; // regional settings on
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to describe a parameter.
// The kind comes first because Int64 128000 and Double 128000.0 share the text "128000"; quoting
// keeps the empty string visible.
void PrintTo(const FormatCase& c, std::ostream* os)
{
    switch (c.value.Type()) {
    case PropertyTypes::Double:
        *os << "Double " << c.lexicalForm;
        break;
    case PropertyTypes::Int64:
        *os << "Int64 " << c.lexicalForm;
        break;
    default:
        *os << "String " << testsupport::Quoted(c.lexicalForm);
        break;
    }
}

class FormatValueForms : public testing::TestWithParam<FormatCase> {};

// One formatter serves both checks, so the test also shows that switching the mode takes effect on
// an object that has already formatted a value.
TEST_P(FormatValueForms, BothModes)
{
    UIValueFormatter formatter;
    EXPECT_EQ(formatter.FormatValue(GetParam().value), GetParam().streamForm);
    formatter.UseRegionalSettings(true);
    EXPECT_EQ(formatter.FormatValue(GetParam().value), GetParam().lexicalForm);
}

// The two forms differ for doubles only: six significant digits against up to seventeen. So 1.0 /
// 3 gives "0.333333" and "0.33333333333333331", and 1234567.0 gives "1.23457e+06" and "1234567".
// Negative zero keeps its sign, and the Int64 limits pin the widest integers, where a detour
// through double would lose digits.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, FormatValueForms,
    testing::Values(
        FormatCase{0.1, "0.1", "0.10000000000000001"}, FormatCase{2.5, "2.5", "2.5"},
        FormatCase{1.0 / 3, "0.333333", "0.33333333333333331"}, FormatCase{44.1, "44.1", "44.100000000000001"},
        FormatCase{128000.0, "128000", "128000"}, FormatCase{1234567.0, "1.23457e+06", "1234567"},
        FormatCase{1e21, "1e+21", "1e+21"}, FormatCase{0.00001, "1e-05", "1.0000000000000001e-05"},
        FormatCase{-5.0, "-5", "-5"}, FormatCase{-0.0, "-0", "-0"},
        FormatCase{std::numeric_limits<double>::infinity(), "inf", "inf"},
        FormatCase{-std::numeric_limits<double>::infinity(), "-inf", "-inf"},
        FormatCase{Property(std::int64_t{128000}), "128000", "128000"},
        FormatCase{Property(std::int64_t{-5}), "-5", "-5"},
        FormatCase{Property(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808", "-9223372036854775808"},
        FormatCase{Property(std::numeric_limits<std::int64_t>::max()), "9223372036854775807", "9223372036854775807"},
        FormatCase{Property("abc"), "abc", "abc"}, FormatCase{Property(""), "", ""}));

// The stream form of a NaN is the platform's ("-nan" with glibc, "nan" with
// MinGW-w64 for a negative one); the lexical form is spelt by the sign bit
// everywhere.
TEST(FormatValue, NanIsWrittenAsThePlatformStreamWritesIt)
{
    // A fresh stream with default precision supplies the expected text, so the test needs no list
    // of platform spellings.
    const auto streamText = [](double value) {
        std::ostringstream stream;
        stream << value;
        return stream.str();
    };
    UIValueFormatter formatter;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // copysign sets the sign bit explicitly. The assertions compare texts, since a NaN is unequal
    // even to itself.
    const double negativeNan = std::copysign(nan, -1.0);
    EXPECT_EQ(formatter.FormatValue(nan), streamText(nan));
    EXPECT_EQ(formatter.FormatValue(negativeNan), streamText(negativeNan));
    formatter.UseRegionalSettings(true);
    EXPECT_EQ(formatter.FormatValue(nan), "nan");
    EXPECT_EQ(formatter.FormatValue(negativeNan), "-nan");
}

// Records each transform call with its arguments and marks its output, so a
// test sees which overrides ran, in which order, on which text.
class RecordingFormatter : public UIValueFormatter {
public:
    // Mutable because the transforms are const members and still have to append here.
    mutable std::vector<std::string> calls;

protected:
    std::string DoScale(const std::string& text, PropertyTypes kind) const override
    {
        calls.push_back("DoScale(" + text + "," + std::to_string(static_cast<int>(kind)) + ")");
        // The base call does the real scaling, so later steps receive a scaled number; the "s"
        // then proves that this override's result was passed on.
        return UIValueFormatter::DoScale(text, kind) + "s";
    }
    std::string DoSeparator(const std::string& text) const override
    {
        // The base separator step is not called, so the text gains just the "g" mark and no digit
        // grouping.
        calls.push_back("DoSeparator(" + text + ")");
        return text + "g";
    }
    std::string DoPrefix(const std::string& text) const override
    {
        calls.push_back("DoPrefix(" + text + ")");
        return "<" + text;
    }
    std::string DoSuffix(const std::string& text) const override
    {
        calls.push_back("DoSuffix(" + text + ")");
        return text + ">";
    }
};

// Each recorded argument is the previous step's result: 128500 at scale 3 becomes "128.5s", then
// "128.5sg", then "<128.5sg", and finally "<128.5sg>". The "<" in DoSuffix's argument shows that
// the prefix goes on before the suffix. The number in DoScale's record is the kind: 3 for Int64, 4
// for String.
TEST(FormatValue, TransformsRunThroughTheOverridesInOrder)
{
    RecordingFormatter formatter;
    formatter.SetScale(3, ".");
    EXPECT_EQ(formatter.FormatValue(Property(128500)), "<128.5sg>");
    EXPECT_THAT(formatter.calls,
                ElementsAre("DoScale(128500,3)", "DoSeparator(128.5s)", "DoPrefix(128.5sg)", "DoSuffix(<128.5sg)"));

    // Calls accumulate over the formatter's life, so the list is emptied before the next value. A
    // string takes the same four steps, and the scale leaves the non-numeric "x" as it is.
    formatter.calls.clear();
    EXPECT_EQ(formatter.FormatValue(Property("x")), "<xsg>");
    EXPECT_THAT(formatter.calls, ElementsAre("DoScale(x,4)", "DoSeparator(xs)", "DoPrefix(xsg)", "DoSuffix(<xsg)"));
}

// The scale of 3 would turn 128500 into "128.5" if it were applied; the unscaled text and the
// empty call list together show that no override ran.
TEST(FormatValue, RegionalSettingsSkipEveryTransform)
{
    RecordingFormatter formatter;
    formatter.SetScale(3, ".");
    formatter.UseRegionalSettings(true);
    EXPECT_EQ(formatter.FormatValue(Property(128500)), "128500");
    EXPECT_EQ(formatter.FormatValue(Property(0.1)), "0.10000000000000001");
    EXPECT_TRUE(formatter.calls.empty());
}

// Marker lookup comes first in both modes, so the marker text is returned as registered, without
// scaling or affixes.
TEST(FormatValue, MarkerWinsBeforeAnyConversion)
{
    std::unique_ptr<UIValueFormatter> bitrate(Quillon::Gui::CreateBitrateUIValueFormatter());
    bitrate->AddMarkerValue(Property(0), "auto");
    EXPECT_EQ(bitrate->FormatValue(Property(0)), "auto");
    bitrate->UseRegionalSettings(true);
    EXPECT_EQ(bitrate->FormatValue(Property(0)), "auto");

    RecordingFormatter formatter;
    formatter.AddMarkerValue(Property(0), "auto");
    // A second marker for the same value does not replace the first: "auto" is still shown.
    formatter.AddMarkerValue(Property(0), "zero");
    EXPECT_EQ(formatter.FormatValue(Property(0)), "auto");
    EXPECT_TRUE(formatter.calls.empty());
    // Equal numbers of another kind never match.
    UIValueFormatter plain;
    // A match needs the same kind as well as the same value. The Int64 marker for 0 leaves the
    // Double 0.0 and the String "0" to normal formatting, and both give "0".
    plain.AddMarkerValue(Property(0), "auto");
    EXPECT_EQ(plain.FormatValue(Property(0.0)), "0");
    EXPECT_EQ(plain.FormatValue(Property("0")), "0");
}

// A Guid cannot be converted to text, yet its marker is found before the conversion that would log
// an error, so the log stays empty.
TEST(FormatValue, MarkerOfAnUnsupportedKindIsFoundWithoutARecord)
{
    testsupport::LogCapture log;
    UIValueFormatter formatter;
    Quillon::Core::Guid id{};
    id.bytes[0] = 1;
    formatter.AddMarkerValue(Property(id), "device");
    EXPECT_EQ(formatter.FormatValue(Property(id)), "device");
    EXPECT_TRUE(log.Records().empty());
}

// With regional settings off there are two records: the conversion reports the kind first, then
// the transforms report it again. With them on, the transforms are skipped and the second record
// disappears.
TEST(FormatValue, UnsupportedKindIsLoggedAndYieldsEmptyText)
{
    const Property guid{Quillon::Core::Guid{}};
    testsupport::LogCapture log;
    UIValueFormatter formatter;
    EXPECT_EQ(formatter.FormatValue(guid), "");
    EXPECT_THAT(log.Records(), ElementsAre(testsupport::LogRecord{google::GLOG_ERROR, "Unsupported property type: 7"},
                                           testsupport::LogRecord{google::GLOG_ERROR, "Unknown property type = 7"}));

    log.Clear();
    formatter.UseRegionalSettings(true);
    EXPECT_EQ(formatter.FormatValue(guid), "");
    EXPECT_THAT(log.Records(), ElementsAre(testsupport::LogRecord{google::GLOG_ERROR, "Unsupported property type: 7"}));

    log.Clear();
    // A default-constructed Property has kind 0. Regional settings are still on from the step
    // above, hence the single record.
    EXPECT_EQ(formatter.FormatValue(Property()), "");
    EXPECT_THAT(log.Records(), ElementsAre(testsupport::LogRecord{google::GLOG_ERROR, "Unsupported property type: 0"}));
}

// Under this locale a stream that follows the global one would write the kind as "1,234,567".
// Parse logs in the opposite order to FormatValue, because it undoes the transforms before it
// converts. Both unknown kinds still yield a Property with an empty string.
TEST(FormatValue, KindNumbersInRecordsAreNeverGrouped)
{
    const testsupport::GlobalLocaleGuard grouping(testsupport::NumpunctLocale('.', ',', "\3"));
    testsupport::LogCapture log;
    UIValueFormatter formatter;
    EXPECT_EQ(formatter.Parse("x", static_cast<PropertyTypes>(1234567)).GetString(), "");
    EXPECT_EQ(formatter.Parse("x", static_cast<PropertyTypes>(-1000)).GetString(), "");
    EXPECT_THAT(log.Messages(google::GLOG_ERROR),
                ElementsAre("Unknown property type = 1234567", "Unsupported property type: 1234567",
                            "Unknown property type = -1000", "Unsupported property type: -1000"));
}

// Separator insertion works on the text, not on the kind, so a String of digits is grouped like a
// number: "12345" becomes "12 345".
TEST(FormatValue, StringValuesPassThroughTheTransforms)
{
    std::unique_ptr<UIValueFormatter> sampleRate(Quillon::Gui::CreateSampleRateUIValueFormatter());
    EXPECT_EQ(sampleRate->FormatValue(Property("12345")), "12 345");
    sampleRate->UseRegionalSettings(true);
    EXPECT_EQ(sampleRate->FormatValue(Property("12345")), "12345");
}

// Base prefix and suffix steps, and their inverses, are identities, so a derived formatter may
// override one pair and leave the other alone. Empty text and a line break are covered too.
TEST(FormatValue, BaseAffixesReturnTheirArgument)
{
    const testsupport::ExposedFormatter formatter;
    for (const std::string text : {"", "128.5", "a\nb"}) {
        EXPECT_EQ(formatter.DoPrefix(text), text);
        EXPECT_EQ(formatter.DoSuffix(text), text);
        EXPECT_EQ(formatter.UndoPrefix(text), text);
        EXPECT_EQ(formatter.UndoSuffix(text), text);
    }
}

// The separator comes from the locale here, as no separator is set on the formatter. Integers are
// grouped in both modes, doubles just in the stream form.
TEST(FormatValue, GroupingLocaleGroupsBothForms)
{
    const testsupport::GlobalLocaleGuard grouping(testsupport::NumpunctLocale('.', ',', "\3"));
    UIValueFormatter formatter;
    EXPECT_EQ(formatter.FormatValue(Property(1234567)), "1,234,567");
    EXPECT_EQ(formatter.FormatValue(Property(-1234567)), "-1,234,567");
    EXPECT_EQ(formatter.FormatValue(Property(1234.5)), "1,234.5");
    formatter.UseRegionalSettings(true);
    EXPECT_EQ(formatter.FormatValue(Property(1234567)), "1,234,567");
    // The full-precision form of a double is never grouped.
    EXPECT_EQ(formatter.FormatValue(Property(1234.5)), "1234.5");
}

TEST(FormatValue, LocaleDecimalMarkAndIrregularGrouping)
{
    const testsupport::GlobalLocaleGuard german(testsupport::NumpunctLocale(',', '.', "\3\2"));
    UIValueFormatter formatter;
    EXPECT_EQ(formatter.FormatValue(Property(2.5)), "2,5");
    EXPECT_EQ(formatter.FormatValue(Property(123456789)), "12.34.56.789");
    formatter.UseRegionalSettings(true);
    EXPECT_EQ(formatter.FormatValue(Property(123456789)), "12.34.56.789");
    // The full-precision form with the mark Parse reads it with, though the
    // C library's numeric locale, which this test leaves at "C", has ".".
    EXPECT_EQ(formatter.FormatValue(Property(2.5)), "2,5");
    EXPECT_EQ(formatter.Parse("2,5", Quillon::PropertyTypes::Double).GetDouble(), 2.5);
}

// Puts the C library's numeric locale and the global std::locale back as
// they were.
class SavedLocales {
public:
    // A null argument makes setlocale report the current name without changing it. The name is
    // copied into a string because a later setlocale call may overwrite the returned buffer. A
    // default-constructed std::locale is a copy of the current global one.
    SavedLocales() : numeric_(std::setlocale(LC_NUMERIC, nullptr)), global_() {}
    ~SavedLocales()
    {
        // The global locale has to go back first: installing a named one also sets the C library's
        // locale, which would undo an LC_NUMERIC restored before it.
        std::locale::global(global_);
        std::setlocale(LC_NUMERIC, numeric_.c_str());
    }
    SavedLocales(const SavedLocales&) = delete;
    SavedLocales& operator=(const SavedLocales&) = delete;

private:
    std::string numeric_;
    std::locale global_;
};

// The two process-wide settings set apart, as hosts set them: the C
// library's numeric locale the user's and the global std::locale classic (a
// Qt application on Linux), or the other way round. Every number text,
// the full-precision form of a double included, follows the global
// std::locale, which Parse reads with, so what is shown reads back.
TEST(FormatValue, NumberTextsFollowTheGlobalLocaleInBothMixedStates)
{
    const auto german = testsupport::SystemLocale("de_DE");
    // A missing locale skips the test where system locales are optional, but fails it below where
    // the setup is expected to provide them.
    if (!german && !testsupport::kSystemLocalesExpected)
        GTEST_SKIP() << "no locale de_DE on this platform";
    ASSERT_TRUE(german) << "locale de_DE is missing: scripts/setup-deps.sh test makes it";
    // Taken before the first change, so the destructor restores both settings even when an ASSERT
    // leaves the test early.
    const SavedLocales saved;
    UIValueFormatter regional;
    regional.UseRegionalSettings(true);
    const std::unique_ptr<UIValueFormatter> bitrate(Quillon::Gui::CreateBitrateUIValueFormatter());

    // Installing a named global locale sets the C locale too.
    std::locale::global(*german);
    // Asking the C library for the name it now uses avoids assuming how the platform spells it.
    // The string must outlive the states array, which keeps a pointer into it.
    const std::string germanNumeric = std::setlocale(LC_NUMERIC, nullptr);
    struct State {
        const char* name;
        std::locale global;
        const char* numeric;
        const char* twoAndAHalf;
        const char* million;
    };
    const State states[] = {
        {"C library de_DE, global classic", std::locale::classic(), germanNumeric.c_str(), "2.5", "1234567"},
        {"C library C, global de_DE", *german, "C", "2,5", "1.234.567"}};
    for (const State& state : states) {
        // The order matters: installing the global locale also resets LC_NUMERIC, even for the
        // classic one, whose name is "C". Setting the numeric locale afterwards creates the mixed
        // state.
        std::locale::global(state.global);
        ASSERT_NE(std::setlocale(LC_NUMERIC, state.numeric), nullptr);
        EXPECT_EQ(regional.FormatValue(Property(2.5)), state.twoAndAHalf) << state.name;
        EXPECT_EQ(regional.FormatValue(Property(1234567)), state.million) << state.name;
        // Exact equality is fair here, since the regional form carries enough digits to restore a
        // double bit for bit, 0.1 and 1e-300 included.
        for (const double value : {2.5, 0.001, -1234567.25, 1e-300, 0.1}) {
            const std::string text = regional.FormatValue(Property(value));
            EXPECT_EQ(regional.Parse(text, Quillon::PropertyTypes::Double).GetDouble(), value)
                << state.name << ": \"" << text << '"';
        }
        for (const std::int64_t value : {128500, 1000, -999999999}) {
            const std::string text = bitrate->FormatValue(Property(value));
            EXPECT_EQ(bitrate->Parse(text, Quillon::PropertyTypes::Int64).GetInt64(), value)
                << state.name << ": \"" << text << '"';
        }
    }
}

// Throws from the last of the four transforms, so the exception has to pass through the whole
// chain.
class ThrowingSuffix : public UIValueFormatter {
protected:
    std::string DoSuffix(const std::string&) const override { throw std::runtime_error("suffix failed"); }
};

TEST(FormatValue, ExceptionsReachTheCaller)
{
    UIValueFormatter formatter;
    // The unclosed parenthesis is accepted here, outside the try block; the pattern is first
    // compiled when a value is formatted, and that is where regex_error appears.
    formatter.SetSeparator("(\\d", " ");
    try {
        formatter.FormatValue(Property(44100));
        FAIL() << "an invalid pattern must throw";
    } catch (const std::regex_error& error) {
        EXPECT_EQ(error.code(), std::regex_constants::error_paren);
    }
    // Regional settings never build the expression.
    formatter.UseRegionalSettings(true);
    EXPECT_EQ(formatter.FormatValue(Property(44100)), "44100");

    const ThrowingSuffix throwing;
    EXPECT_THROW(throwing.FormatValue(Property(1)), std::runtime_error);
}

} // namespace
