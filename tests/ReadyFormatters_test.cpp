// The header-only unit and fixed-decimals formatters: what they show, what
// they read, alone and on top of the presets, under the user locales.

#include "testing/TestSupport.h"

#include <Gui/Interfaces/FixedDecimalsFormatter.h>
#include <Gui/Interfaces/UnitFormatter.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <locale>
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
using testsupport::SampleRate;

namespace {

TEST(UnitFormatter, ShowsTheUnitBehindThePresetsNumbers)
{
    const UnitFormatter bitrate(*Bitrate(), " kbit/s");
    // The preset moves the point by three digits, 128500 to 128.5, and the unit is put behind the
    // result.
    EXPECT_EQ(bitrate.FormatValue(Property(std::int64_t{128500})), "128.5 kbit/s");
    EXPECT_EQ(bitrate.FormatValue(Property(std::int64_t{320000})), "320 kbit/s");
    const UnitFormatter sampleRate(*SampleRate(), " Hz");
    EXPECT_EQ(sampleRate.FormatValue(Property(std::int64_t{44100})), "44 100 Hz");
    const UnitFormatter gain(" dB");
    EXPECT_EQ(gain.FormatValue(Property(-3.5)), "-3.5 dB");
    // The blank is part of the unit string; the formatter adds none of its own.
    EXPECT_EQ(gain.Unit(), " dB");
}

TEST(UnitFormatter, ReadsWithOrWithoutTheUnitAndTheBlanksAroundIt)
{
    const UnitFormatter bitrate(*Bitrate(), " kbit/s");
    // The blanks around number and unit are optional. What is left, 128.5, goes through the
    // preset's scale and gives 128500 each time.
    for (const std::string text :
         {"128.5 kbit/s", "128.5kbit/s", " 128.5  kbit/s ", "128.5\tkbit/s", "128.5", " 128.5 "}) {
        EXPECT_EQ(bitrate.Parse(text, kInt64).GetInt64(), 128500) << '"' << text << '"';
    }
    const UnitFormatter sampleRate(*SampleRate(), " Hz");
    EXPECT_EQ(sampleRate.Parse("44 100 Hz", kInt64).GetInt64(), 44100);
    // The blank inside the number is the preset's digit group, so it must not be taken for the end
    // of the number, even when no blank stands before the unit.
    EXPECT_EQ(sampleRate.Parse("44 100Hz", kInt64).GetInt64(), 44100);
}

TEST(UnitFormatter, ATextOfNoNumberFailsLoudly)
{
    const UnitFormatter size(" MB");
    // The unit comes off once and only in its exact letters: "1.5 MB MB" still has a unit left and
    // "1.5 mb" keeps its own, so neither reads as a number. Blanks or a unit alone must fail too,
    // and not become the 0 that the sample-rate preset reads from an empty text.
    for (const std::string text : {"MB", " MB ", "   ", "1.5 mb", "1.5 MB MB"}) {
        EXPECT_THROW(size.Parse(text, kInt64), boost::bad_lexical_cast) << '"' << text << '"';
    }
}

TEST(UnitFormatter, AnEmptyFieldStaysEmptyAndReadsAsThePresetReadsIt)
{
    const UnitFormatter bitrate(*Bitrate(), " kbit/s");
    // An empty text gets no unit, or a blank field would show a lone "kbit/s".
    EXPECT_EQ(bitrate.FormatValue(Property(std::string())), "");
    // The bit-rate preset's preparsed entry: the String "".
    const Property empty = bitrate.Parse("", kInt64);
    ASSERT_EQ(empty.Type(), PropertyTypes::String);
    EXPECT_EQ(empty.GetString(), "");
    const UnitFormatter sampleRate(*SampleRate(), " Hz");
    // This preset reads the empty text as the number 0. The two presets differ here, and wrapping
    // them in a unit must keep that difference.
    EXPECT_EQ(sampleRate.Parse("", kInt64).GetInt64(), 0);
}

TEST(UnitFormatter, MarkersAndPreparsedTextsAreTakenAsTheyAre)
{
    UnitFormatter threads(" threads");
    // The marker works from value to text and the preparsed entry from text to value, so "auto"
    // needs both to survive a round trip. Neither involves the unit: the marker shows as "auto",
    // not "auto threads".
    threads.AddMarkerValue(Property(std::int64_t{0}), "auto");
    threads.AddPreparsedValue("auto", Property(std::int64_t{0}));
    EXPECT_EQ(threads.FormatValue(Property(std::int64_t{0})), "auto");
    EXPECT_EQ(threads.FormatValue(Property(std::int64_t{4})), "4 threads");
    EXPECT_EQ(threads.Parse("auto", kInt64).GetInt64(), 0);
    EXPECT_EQ(threads.Parse("4 threads", kInt64).GetInt64(), 4);
}

TEST(UnitFormatter, RegionalSettingsShowNoUnit)
{
    UnitFormatter gain(" dB");
    // The switch changes both directions together: no unit is shown, and a typed one is no longer
    // taken off, so "3 dB" fails as a number.
    gain.UseRegionalSettings(true);
    EXPECT_EQ(gain.FormatValue(Property(std::int64_t{3})), "3");
    EXPECT_THROW(gain.Parse("3 dB", kInt64), boost::bad_lexical_cast);
}

// One row of the table: the stored integer, the power of ten it is divided by, the decimals to
// show and the resulting text.
struct FixedCase {
    std::int32_t scale;
    std::int32_t decimals;
    std::int64_t value;
    std::string shown;
};

TEST(FixedDecimalsFormatter, ShowsExactlyTheDecimalsRoundedHalfAwayFromZero)
{
    // At scale 6 with 2 decimals one shown step is 10000. So 1235000 is 123.5 steps, a tie that
    // goes to 124 and shows as 1.24, while 1234567 is 123.4567 steps and shows as 1.23. Negative
    // values mirror this.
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
    // The count of decimals governs showing only. 1.5, 1.50 and 1.500 are the same number and read
    // as 1500000.
    for (const std::string text : {"1.50 MB", "1.5 MB", "1.500MB", "1.5", " 1.50 MB "}) {
        EXPECT_EQ(size.Parse(text, kInt64).GetInt64(), 1500000) << '"' << text << '"';
    }
    EXPECT_EQ(size.Parse("0.25 MB", kInt64).GetInt64(), 250000);
    // Without the unit "1.5x" remains; the stray letter must fail and not be dropped silently.
    EXPECT_THROW(size.Parse("1.5x MB", kInt64), boost::bad_lexical_cast);
}

TEST(FixedDecimalsFormatter, ComposesWithThePresetsSettings)
{
    // The scale of 3 comes from the preset, so only the decimals and the unit are given here.
    const FixedDecimalsFormatter bitrate(*Bitrate(), 1, " kbit/s");
    EXPECT_EQ(bitrate.Decimals(), 1);
    EXPECT_EQ(bitrate.FormatValue(Property(std::int64_t{128000})), "128.0 kbit/s");
    // 128.55 is a tie that no double holds exactly, so the expected 128.6 needs rounding on the
    // integer's own digits.
    EXPECT_EQ(bitrate.FormatValue(Property(std::int64_t{128550})), "128.6 kbit/s");
    EXPECT_EQ(bitrate.Parse("128.0 kbit/s", kInt64).GetInt64(), 128000);
    // The preset's entry for the empty text is carried over as well, so the result is a String and
    // not the number 0.
    EXPECT_EQ(bitrate.Parse("", kInt64).Type(), PropertyTypes::String);

    UIValueFormatter commaPoint;
    // The mark set on the base formatter must also stand in front of the padded zero: 1500000
    // shows as 1,50.
    commaPoint.SetScale(6, ",");
    const FixedDecimalsFormatter size(commaPoint, 2, " MB");
    EXPECT_EQ(size.FormatValue(Property(std::int64_t{1500000})), "1,50 MB");
}

TEST(FixedDecimalsFormatter, DoublesKeepTheirForm)
{
    const FixedDecimalsFormatter gain(0, 1, " dB");
    EXPECT_EQ(gain.FormatValue(Property(-3.5)), "-3.5 dB");
    EXPECT_EQ(gain.FormatValue(Property(6.0)), "6.0 dB");
    // Rounding carries into the integer part, 9.96 to 10.0. In the next case -0.04 rounds to zero
    // and loses its sign.
    EXPECT_EQ(gain.FormatValue(Property(9.96)), "10.0 dB");
    EXPECT_EQ(gain.FormatValue(Property(-0.04)), "0.0 dB");
    EXPECT_DOUBLE_EQ(gain.Parse("-3.5 dB", kDouble).GetDouble(), -3.5);
    // Exponent forms and strings are left as they are.
    EXPECT_EQ(gain.FormatValue(Property(1e300)), "1e+300 dB");
    // With one fixed decimal this would show as 0.0; the exponent form keeps the value visible.
    EXPECT_EQ(gain.FormatValue(Property(1.5e-7)), "1.5e-07 dB");
    EXPECT_EQ(gain.FormatValue(Property(std::string("loud"))), "loud dB");
}

// Under each user locale: an Int64 shows with the scale point, a Double with
// the locale's decimal mark, and what is shown reads back as the value rounded
// to the decimals shown.
class ReadyFormattersUnderLocale : public ::testing::TestWithParam<std::string_view> {
protected:
    void SetUp() override
    {
        const std::optional<std::locale> locale = testsupport::SystemLocale(GetParam());
        // A missing locale skips the test only where system locales are not expected. Elsewhere
        // the assertion below fails, so an incomplete setup cannot pass by testing nothing.
        if (!locale && !testsupport::kSystemLocalesExpected)
            GTEST_SKIP() << "no locale " << GetParam() << " on this platform";
        ASSERT_TRUE(locale) << "locale " << GetParam() << " is missing: scripts/setup-deps.sh test makes it";
        guard_.emplace(*locale);
        mark_ = std::use_facet<std::numpunct<char>>(*locale).decimal_point();
    }

    // Empty until SetUp has found the locale. It lives as long as the fixture, which keeps the
    // locale in force for the whole test body.
    std::optional<testsupport::GlobalLocaleGuard> guard_;
    char mark_ = '.';
};

TEST_P(ReadyFormattersUnderLocale, Int64TakesTheScalePoint)
{
    const FixedDecimalsFormatter size(6, 2, " MB");
    // Some rows have four or more digits before the point, where a locale could group them; the
    // expected texts have no groups.
    const std::vector<std::pair<std::int64_t, std::string>> cases = {
        {1500000, "1.50 MB"},           {0, "0.00 MB"},
        {-1500000, "-1.50 MB"},         {1234567, "1.23 MB"},
        {999995000, "1000.00 MB"},      {1001000000, "1001.00 MB"},
        {123456789012, "123456.79 MB"},
    };
    for (const auto& [value, shown] : cases) {
        const std::string text = size.FormatValue(Property(value));
        EXPECT_EQ(text, shown) << value;
        // Two decimals are shown, so the text reads back as a multiple of 10000. Half a step is
        // added with the value's own sign because integer division cuts toward zero: 1234567 +
        // 5000 = 1239567, divided to 123, gives 1230000.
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
    // 0.25 is exact in binary and thus a true tie: it goes to 0.3, where rounding half to even
    // would give 0.2. 999.96 carries into a fourth digit, which a locale may group.
    const std::vector<Case> cases = {
        {-3.5, "-3.5", -3.5}, {6.0, "6.0", 6.0},     {0.25, "0.3", 0.3},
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
        // The filter drops the unit along with any group separator. The cast is needed because
        // std::isdigit is undefined for negative values, which a byte of a non-ASCII separator can
        // have.
        for (const char c : text) {
            if (std::isdigit(static_cast<unsigned char>(c)) || c == mark_ || c == '-')
                digitsAndMark += c;
        }
        EXPECT_EQ(digitsAndMark, shown) << value << " shown as \"" << text << '"';
        // The reading gets the full text, groups and unit included, not the filtered one.
        EXPECT_NEAR(gain.Parse(text, kDouble).GetDouble(), readBack, 1e-9) << '"' << text << '"';
    }
}

INSTANTIATE_TEST_SUITE_P(UserLocales, ReadyFormattersUnderLocale,
                         ::testing::ValuesIn(testsupport::kUserLocales.begin(), testsupport::kUserLocales.end()),
                         [](const ::testing::TestParamInfo<std::string_view>& param) {
                             // The locale's name becomes part of the test's name, so it must be
                             // unique and hold only letters, digits and underscores, as GoogleTest
                             // demands.
                             return std::string(param.param);
                         });

} // namespace
