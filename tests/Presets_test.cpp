/*
 * Checks the two ready-made formatters: one shows a bit rate in thousands with a decimal point,
 * the other groups a sample rate's digits in threes with blanks. Single tests pin down the stored
 * settings, and two table-driven suites run worked examples through FormatValue and Parse, each
 * row choosing its preset by a flag. Further tests cover where the presets part ways: the empty
 * field, doubles and strings, regional settings, copies and independence. The last test compares
 * the sample-rate preset's output with that of a copy whose pattern is spelled to run the regex
 * engine, under locales with uneven groups.
 */
#include "testing/TestSupport.h"

#include <boost/lexical_cast.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

using Quillon::Core::Property;
using Quillon::Gui::CreateSampleRateUIValueFormatter;
using Quillon::Gui::UIValueFormatter;
using testing::IsEmpty;
using testsupport::Bitrate;
using testsupport::IsEmptyTextValue;
using testsupport::IsInt64;
using testsupport::kDigitTriples;
using testsupport::kDouble;
using testsupport::kInt64;
using testsupport::kString;
using testsupport::kUnknown;
using testsupport::LogCapture;
using testsupport::SampleRate;

namespace {

TEST(Presets, BitrateSettings)
{
    // GetScale and GetSeparator each return one half of a setting and write the other through the
    // pointer. The local starts at 0, a value other than the expected 3, so a call that left it
    // alone would fail here.
    const auto formatter = Bitrate();
    std::int32_t scale = 0;
    EXPECT_EQ(formatter->GetScale(&scale), ".");
    EXPECT_EQ(scale, 3);
    std::string pattern;
    EXPECT_EQ(formatter->GetSeparator(&pattern), "");
    EXPECT_EQ(pattern, "(.+)");
    EXPECT_FALSE(formatter->AreRegionalSettingsUsed());
    EXPECT_EQ(formatter->FormatValue(std::int64_t{0}), "0"); // no marker values
}

TEST(Presets, SampleRateSettings)
{
    const auto formatter = SampleRate();
    // Starts at -1 because the expected scale is 0, which an untouched zero would also satisfy.
    std::int32_t scale = -1;
    EXPECT_EQ(formatter->GetScale(&scale), "");
    EXPECT_EQ(scale, 0);
    std::string pattern;
    EXPECT_EQ(formatter->GetSeparator(&pattern), " ");
    // Matches one to three digits that have a multiple of three digits between them and the end of
    // the text. In "44100" the matches are "44" and "100", and the blank goes between them.
    EXPECT_EQ(pattern, R"(\d{1,3}(?=(?:\d{3})*$))");
    EXPECT_EQ(pattern.size(), 22u);
    EXPECT_FALSE(formatter->AreRegionalSettingsUsed());
    // No preparsed values: the empty text is read as a number.
    EXPECT_EQ(formatter->Parse("", kDouble).Type(), kDouble);
}

struct FormatCase {
    bool bitrate;
    std::int64_t value;
    std::string text;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// FormatCase. It names the failing row by its preset and value.
void PrintTo(const FormatCase& c, std::ostream* os)
{
    *os << (c.bitrate ? "bit rate " : "sample rate ") << c.value;
}

class PresetFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(PresetFormat, Shows)
{
    const auto& c = GetParam();
    const auto formatter = c.bitrate ? Bitrate() : SampleRate();
    EXPECT_EQ(formatter->FormatValue(c.value), c.text);
}

INSTANTIATE_TEST_SUITE_P(WorkedExamples, PresetFormat,
                         testing::Values(FormatCase{true, 128000, "128"}, FormatCase{true, 128500, "128.5"},
                                         FormatCase{true, 320000, "320"}, FormatCase{true, 1411200, "1411.2"},
                                         FormatCase{false, 44100, "44 100"}, FormatCase{false, 48000, "48 000"},
                                         FormatCase{false, 8000, "8 000"}, FormatCase{false, 1000000, "1 000 000"},
                                         FormatCase{false, 500, "500"}));

// Below one thousand the padding zeros go behind the point and none in front: 50 becomes ".05".
// The smallest Int64 is written as a subtraction because 9223372036854775808 does not fit a signed
// 64-bit literal.
INSTANTIATE_TEST_SUITE_P(SignsAndSmallValues, PresetFormat,
                         testing::Values(FormatCase{true, 50, ".05"}, FormatCase{true, -128500, "-128.5"},
                                         FormatCase{true, 0, "0"}, FormatCase{true, 1001, "1.001"},
                                         FormatCase{false, -44100, "-44 100"}, FormatCase{false, 0, "0"},
                                         FormatCase{false, -9223372036854775807 - 1, "-9 223 372 036 854 775 808"}));

struct ParseCase {
    bool bitrate;
    std::string text;
    std::int64_t value;
};

void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << (c.bitrate ? "bit rate " : "sample rate ") << testsupport::Quoted(c.text);
}

class PresetParse : public testing::TestWithParam<ParseCase> {};

TEST_P(PresetParse, Reads)
{
    const auto& c = GetParam();
    const auto formatter = c.bitrate ? Bitrate() : SampleRate();
    EXPECT_TRUE(IsInt64(formatter->Parse(c.text, kInt64), c.value));
}

// The sample rate has scale 0, so "44.1" loses its fraction and reads as 44. The empty text has a
// row for the sample rate alone, since the bit rate answers it with a stored value that is no
// Int64.
INSTANTIATE_TEST_SUITE_P(WorkedExamples, PresetParse,
                         testing::Values(ParseCase{true, "128", 128000}, ParseCase{true, "128.5", 128500},
                                         ParseCase{true, "1411.2", 1411200}, ParseCase{false, "44 100", 44100},
                                         ParseCase{false, "44100", 44100}, ParseCase{false, "1 000 000", 1000000},
                                         ParseCase{false, "44.1", 44}, ParseCase{false, "", 0}));

// Digits beyond the scale are cut off, not rounded: "1.0019" is 1001.9 and reads as 1001. Blanks
// are dropped wherever they stand, so "4 4100" is still 44100.
INSTANTIATE_TEST_SUITE_P(TypedVariants, PresetParse,
                         testing::Values(ParseCase{true, "128.50", 128500}, ParseCase{true, ".05", 50},
                                         ParseCase{true, "-.5", -500}, ParseCase{true, " 128 ", 128000},
                                         ParseCase{true, "1.0019", 1001}, ParseCase{false, "4 4100", 44100},
                                         ParseCase{false, " 44 100 ", 44100}, ParseCase{false, "-44 100", -44100},
                                         ParseCase{false, "48 000.9", 48000}));

TEST(Presets, BitrateRejectsNonNumbers)
{
    const auto formatter = Bitrate();
    EXPECT_THROW(formatter->Parse("abc", kInt64), boost::bad_lexical_cast);
    // A blank is not the empty text, so the stored value for "" does not apply and the reading
    // fails.
    EXPECT_THROW(formatter->Parse(" ", kInt64), boost::bad_lexical_cast);
    EXPECT_THROW(formatter->Parse("128,5", kInt64), boost::bad_lexical_cast);
}

// The bit-rate preset reads the empty field as its stored value, for every
// kind and also as typed; the sample-rate preset reads it as 0.
TEST(Presets, EmptyFieldDiffersBetweenThePresets)
{
    LogCapture log;
    auto bitrate = Bitrate();
    for (const bool regional : {false, true}) {
        bitrate->UseRegionalSettings(regional);
        for (const auto kind : {kDouble, kInt64, kString, kUnknown})
            EXPECT_TRUE(IsEmptyTextValue(bitrate->Parse("", kind)));
    }
    // A failed first reading would leave an information record, so an empty log shows that "" was
    // answered without trying to read it as a number.
    EXPECT_THAT(log.Records(), IsEmpty());

    const auto sampleRate = SampleRate();
    EXPECT_TRUE(IsInt64(sampleRate->Parse("", kInt64), 0));
    EXPECT_EQ(sampleRate->Parse("", kDouble).GetDouble(), 0.0);
    sampleRate->UseRegionalSettings(true);
    // The step that turns "" into "0" belongs to undoing the scale, which regional settings skip,
    // so the empty text now fails as a number.
    EXPECT_THROW(sampleRate->Parse("", kInt64), boost::bad_lexical_cast);
}

TEST(Presets, DoublesAndStrings)
{
    const auto bitrate = Bitrate();
    EXPECT_EQ(bitrate->FormatValue(128500.0), "128.5");
    // The double is first written with six digits, as 1.23457e+06, and then divided by 1000, so
    // the last digits of 1234567 are already gone.
    EXPECT_EQ(bitrate->FormatValue(1234567.0), "1234.57");
    EXPECT_EQ(bitrate->Parse("128.5", kDouble).GetDouble(), 128500.0);
    // Scaling leaves strings alone, and the pattern "(.+)" takes the whole text as one match, so
    // there is no gap to put a separator in.
    EXPECT_EQ(bitrate->FormatValue(Property("128500")), "128500");

    const auto sampleRate = SampleRate();
    EXPECT_EQ(sampleRate->FormatValue(44100.0), "44 100");
    // Only the "5" after the point matches up to the end of the text, and a single match gets no
    // separator. The exponent form below stays whole in the same way, with "06" as its one match.
    EXPECT_EQ(sampleRate->FormatValue(44100.5), "44100.5");
    EXPECT_EQ(sampleRate->FormatValue(1234567.0), "1.23457e+06");
    EXPECT_EQ(sampleRate->FormatValue(Property("12345")), "12 345");
    EXPECT_EQ(sampleRate->Parse("44 100", kDouble).GetDouble(), 44100.0);
    EXPECT_EQ(sampleRate->Parse("44 100", kString).GetString(), "44100");
}

// Regional settings bypass both the scale and the separator, in both directions: "128" reads as
// 128 instead of 128000, and the blank in "44 100" is no longer removed, so that text fails to
// parse.
TEST(Presets, RegionalSettingsShowThePlainNumbers)
{
    auto bitrate = Bitrate();
    auto sampleRate = SampleRate();
    bitrate->UseRegionalSettings(true);
    sampleRate->UseRegionalSettings(true);
    EXPECT_EQ(bitrate->FormatValue(std::int64_t{128500}), "128500");
    EXPECT_EQ(sampleRate->FormatValue(std::int64_t{44100}), "44100");
    EXPECT_TRUE(IsInt64(bitrate->Parse("128", kInt64), 128));
    EXPECT_THROW(sampleRate->Parse("44 100", kInt64), boost::bad_lexical_cast);
}

TEST(Presets, EachCallCreatesAnIndependentFormatter)
{
    auto first = Bitrate();
    const auto second = Bitrate();
    ASSERT_NE(first.get(), second.get());
    // Changes the scale, the preparsed values and the markers of one formatter. The second one,
    // made earlier, and a fresh one made afterwards must both keep the preset's own behaviour.
    first->SetScale(0, "");
    first->AddPreparsedValue("x", Property(std::int64_t{1}));
    first->AddMarkerValue(std::int64_t{128000}, "standard");
    EXPECT_EQ(first->FormatValue(std::int64_t{128000}), "standard");
    EXPECT_EQ(second->FormatValue(std::int64_t{128000}), "128");
    EXPECT_EQ(Bitrate()->FormatValue(std::int64_t{128500}), "128.5");
    EXPECT_THROW(second->Parse("x", kInt64), boost::bad_lexical_cast);

    auto firstRate = SampleRate();
    const auto secondRate = SampleRate();
    ASSERT_NE(firstRate.get(), secondRate.get());
    firstRate->SetSeparator(kDigitTriples, ".");
    EXPECT_EQ(firstRate->FormatValue(std::int64_t{44100}), "44.100");
    EXPECT_EQ(secondRate->FormatValue(std::int64_t{44100}), "44 100");
    EXPECT_EQ(SampleRate()->FormatValue(std::int64_t{44100}), "44 100");
}

// A copy into a derived class must carry over the scale, the separator and the stored value for
// the empty text.
TEST(Presets, DerivedFromAPresetByCopy)
{
    const auto bitrate = Bitrate();
    testsupport::ExposedFormatter copy(*bitrate);
    EXPECT_EQ(copy.DoScale("128500", kInt64), "128.5");
    EXPECT_TRUE(IsEmptyTextValue(copy.Parse("", kInt64)));
    const auto sampleRate = SampleRate();
    testsupport::ExposedFormatter rateCopy(*sampleRate);
    EXPECT_EQ(rateCopy.DoSeparator("192000"), "192 000");
    EXPECT_EQ(rateCopy.UndoSeparator("192 000"), "192000");
}

} // namespace

namespace {

// The sample-rate preset groups without the regex engine; under a locale
// whose own grouping has groups of several sizes it must still give what the
// engine gives for the same pattern spelled so that the engine runs.
TEST(Presets, SampleRateUnderGroupingsOfSeveralSizesEqualsTheEngine)
{
    const std::unique_ptr<UIValueFormatter> sampleRate(CreateSampleRateUIValueFormatter());
    // Copying the preset and then replacing just the pattern leaves the spelling as the sole
    // difference between the two formatters.
    UIValueFormatter engine(*sampleRate);
    engine.SetSeparator(testsupport::kDigitTriplesThroughTheEngine, " ");
    // In a numpunct grouping the first size is that of the rightmost group and the last one
    // repeats. Under "\4\2" with a comma, 123456789012 is written as 12,34,56,78,9012.
    for (const std::string grouping : {"\4\2", "\2\4", "\3\2"}) {
        for (const char separator : {',', '.', ' '}) {
            // The decimal mark is chosen to differ from the group separator in each round. The
            // round with ' ' makes the locale group with the preset's own separator.
            const testsupport::GlobalLocaleGuard guard(
                testsupport::NumpunctLocale(separator == ',' ? '.' : ',', separator, grouping));
            for (const std::int64_t value : {std::int64_t{0}, std::int64_t{44100}, std::int64_t{-1234567},
                                             std::int64_t{123456789012}, std::int64_t{9223372036854775807}}) {
                const std::string shown = sampleRate->FormatValue(Property(value));
                EXPECT_EQ(shown, engine.FormatValue(Property(value)))
                    << value << " under groups \"" << testing::PrintToString(grouping) << "\" of '" << separator << "'";
                // Both formatters parse the same text, the one the preset showed, so a difference
                // here comes from parsing and not from formatting.
                EXPECT_EQ(testsupport::DescribeOutcome([&] { return sampleRate->Parse(shown, kInt64); }),
                          testsupport::DescribeOutcome([&] { return engine.Parse(shown, kInt64); }))
                    << testsupport::Quoted(shown);
            }
        }
    }
}

} // namespace
