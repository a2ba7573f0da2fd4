// The header-only strict reading on top of the presets and the ready-made
// formatters: what it refuses, with which reason and text, and what it still
// reads as the formatter it is made from reads it.

#include "testing/TestSupport.h"

#include <Gui/Interfaces/FixedDecimalsFormatter.h>
#include <Gui/Interfaces/StrictReading.h>
#include <Gui/Interfaces/UnitFormatter.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

using Quillon::PropertyTypes;
using Quillon::Core::Property;
using Quillon::Gui::FixedDecimalsFormatter;
using Quillon::Gui::RefusedText;
using Quillon::Gui::StrictReading;
using Quillon::Gui::UIValueFormatter;
using Quillon::Gui::UnitFormatter;
using testsupport::Bitrate;
using testsupport::kDouble;
using testsupport::kInt64;
using testsupport::SampleRate;

namespace {

// Both reasons are compared word for word with Reason() and also open the what() text, so a
// changed wording in StrictReading has to be changed here too. The rows use kWhole with kInt64 and
// kFinite with kDouble.
const std::string kWhole = "a whole number is expected";
const std::string kFinite = "a finite number is expected";

// One row of the refusal table. The formatter pointer does not own its target: it points into the
// test's Fields object, which must outlive the rows. The field name only labels failure messages.
struct Refusal {
    std::string field;
    const UIValueFormatter* formatter;
    std::string text;
    PropertyTypes kind;
    std::string reason;
};

// The fields of a settings backend, read strictly, under the classic C++
// global locale (as a Qt application on Linux keeps it).
struct Fields {
    // Makes the word "auto" read as 0 in this field, which the table of accepted readings relies
    // on; the other fields have no such word.
    Fields() { threads.AddPreparsedValue("auto", Property(std::int64_t{0})); }

    StrictReading<UIValueFormatter> sampleRate{*SampleRate()};
    StrictReading<UIValueFormatter> bitrate{*Bitrate()};
    StrictReading<UnitFormatter> size{" KiB"};
    StrictReading<UnitFormatter> percent{"%"};
    StrictReading<UnitFormatter> threads{" threads"};
    StrictReading<UnitFormatter> gain{" dB"};
    // Scale 6 with 2 shown decimals: "1.50 MB" reads as 1500000. Reading is not limited to the
    // shown decimals, so "1.234567 MB" keeps all six digits, while a seventh is refused.
    StrictReading<FixedDecimalsFormatter> megabytes{6, 2, " MB"};
};

TEST(StrictReading, RefusesWhatWouldBeStoredOtherwiseNamingTheTypedText)
{
    const Fields f;
    // Digits beyond the scale are refused even when they are zeros: at a scale of three,
    // "128.5000" is refused though "128.500" reads as 128500. Likewise "44.000" is refused in a
    // field without decimals, since it may mean 44 thousand.
    const std::vector<Refusal> refusals = {
        // A German user's digit groups, cut by the contract's reading.
        {"sample rate", &f.sampleRate, "44.100", kInt64, kWhole},
        {"sample rate", &f.sampleRate, "44.000", kInt64, kWhole},
        {"sample rate", &f.sampleRate, "44 100.5", kInt64, kWhole},
        {"sample rate", &f.sampleRate, "44.1", kInt64, kWhole},
        {"size", &f.size, "2.048 KiB", kInt64, kWhole},
        {"percent", &f.percent, "50.5%", kInt64, kWhole},
        {"threads", &f.threads, "4.5", kInt64, kWhole},
        {"threads", &f.threads, "4.5 threads", kInt64, kWhole},
        {"threads", &f.threads, "-0.5", kInt64, kWhole},
        {"threads", &f.threads, "1.5e0", kInt64, kWhole},
        {"bit rate", &f.bitrate, "128.5005", kInt64, kWhole},
        {"bit rate", &f.bitrate, "128.5000", kInt64, kWhole},
        {"megabytes", &f.megabytes, "1.0000001 MB", kInt64, kWhole},
        {"gain", &f.gain, "nan", kDouble, kFinite},
        {"gain", &f.gain, "inf", kDouble, kFinite},
        {"gain", &f.gain, "-inf dB", kDouble, kFinite},
        {"gain", &f.gain, "NaN", kDouble, kFinite},
        {"gain", &f.gain, "INF", kDouble, kFinite},
        {"gain", &f.gain, "infinity", kDouble, kFinite},
    };
    for (const Refusal& r : refusals) {
        const std::string where = r.field + " \"" + r.text + '"';
        // The try sits inside the loop so that a refused or wrongly accepted row does not keep
        // later rows from running. An exception other than RefusedText is not caught here and ends
        // the test.
        try {
            const Property read = r.formatter->Parse(r.text, r.kind);
            ADD_FAILURE() << where << " read as " << testsupport::Describe(read);
        } catch (const RefusedText& refused) {
            EXPECT_EQ(refused.Reason(), r.reason) << where;
            EXPECT_EQ(refused.Text(), r.text) << where;
            // The message is joined from reason and typed text, unit included, as in "a whole
            // number is expected: '2.048 KiB'".
            EXPECT_EQ(std::string(refused.what()), r.reason + ": '" + r.text + "'") << where;
        }
    }
}

TEST(StrictReading, ARefusalIsCaughtAsABadLexicalCast)
{
    const StrictReading<UIValueFormatter> sampleRate(*SampleRate());
    // Callers that only know boost::bad_lexical_cast must still catch a refusal. This line also
    // reports a missing throw, which the try block below would pass over.
    EXPECT_THROW(sampleRate.Parse("44.100", kInt64), boost::bad_lexical_cast);
    try {
        sampleRate.Parse("44.100", kInt64);
    } catch (const boost::bad_lexical_cast& failure) {
        EXPECT_EQ(failure.target_type(), typeid(std::int64_t));
        EXPECT_EQ(std::string(failure.what()), "a whole number is expected: '44.100'");
    }
    // A text of no number is no refusal: the formatter's own failure.
    try {
        // The RefusedText handler has to come first: a refusal is also a bad_lexical_cast, so the
        // broader handler would swallow it. Reaching the empty last handler is the expected
        // outcome.
        sampleRate.Parse("abc", kInt64);
        ADD_FAILURE() << "\"abc\" read";
    } catch (const RefusedText&) {
        ADD_FAILURE() << "\"abc\" refused as a number";
    } catch (const boost::bad_lexical_cast&) {
    }
}

// One row of the accepted readings, with the same borrowed formatter pointer as in Refusal and the
// expected Property in place of a reason.
struct Reading {
    std::string field;
    const UIValueFormatter* formatter;
    std::string text;
    PropertyTypes kind;
    Property value;
};

TEST(StrictReading, ReadsEverythingElseAsTheFormatterItIsMadeFrom)
{
    const Fields f;
    const std::vector<Reading> readings = {
        {"sample rate", &f.sampleRate, "44 100", kInt64, Property(std::int64_t{44100})},
        {"sample rate", &f.sampleRate, "44100", kInt64, Property(std::int64_t{44100})},
        {"sample rate", &f.sampleRate, "44.", kInt64, Property(std::int64_t{44})},
        {"sample rate", &f.sampleRate, "1e3", kInt64, Property(std::int64_t{1000})},
        {"sample rate", &f.sampleRate, "", kInt64, Property(std::int64_t{0})},
        {"bit rate", &f.bitrate, "128.5", kInt64, Property(std::int64_t{128500})},
        {"bit rate", &f.bitrate, "128.500", kInt64, Property(std::int64_t{128500})},
        {"bit rate", &f.bitrate, "", kInt64, Property("")},
        {"size", &f.size, "2048 KiB", kInt64, Property(std::int64_t{2048})},
        {"threads", &f.threads, "auto", kInt64, Property(std::int64_t{0})},
        {"threads", &f.threads, "4 threads", kInt64, Property(std::int64_t{4})},
        {"megabytes", &f.megabytes, "1.50 MB", kInt64, Property(std::int64_t{1500000})},
        {"megabytes", &f.megabytes, "1.234567 MB", kInt64, Property(std::int64_t{1234567})},
        {"gain", &f.gain, "-3.5 dB", kDouble, Property(-3.5)},
        {"gain", &f.gain, "1e300", kDouble, Property(1e300)},
        {"gain", &f.gain, "", kDouble, Property(0.0)},
    };
    for (const Reading& r : readings) {
        EXPECT_TRUE(testsupport::IsValue(r.formatter->Parse(r.text, r.kind), r.value))
            << r.field << " \"" << r.text << '"';
    }
    // Shown texts read back, the decimals of a fixed-decimals field
    // included where they go beyond its scale.
    const StrictReading<FixedDecimalsFormatter> level(0, 2);
    // The scale is 0, yet two decimals are shown, so "42.00" must read back as 42. Only the third
    // decimal in "42.001" goes beyond what the field itself displays.
    EXPECT_EQ(level.FormatValue(Property(std::int64_t{42})), "42.00");
    EXPECT_EQ(level.Parse("42.00", kInt64).GetInt64(), 42);
    EXPECT_THROW(level.Parse("42.001", kInt64), RefusedText);
    // The lambda is called on the spot, so the formatter can be configured first and the strict
    // one still be const. With scale -1 a stored 7 shows as 70.
    const StrictReading<UIValueFormatter> tens([] {
        UIValueFormatter settings;
        settings.SetScale(-1, ".");
        return settings;
    }());
    EXPECT_EQ(tens.FormatValue(Property(std::int64_t{7})), "70");
    EXPECT_EQ(tens.Parse("70", kInt64).GetInt64(), 7);
    // 75 would be 7.5 in stored units. The text has no decimal point, so looking only for digits
    // after one would miss this case.
    EXPECT_THROW(tens.Parse("75", kInt64), RefusedText);
}

TEST(StrictReading, AGermanLikeLocaleReadsItsOwnDigitGroups)
{
    // Where the C++ locale groups with ".", "44.100" is the grouped 44100,
    // which the contract reads as meant.
    const testsupport::GlobalLocaleGuard german(testsupport::NumpunctLocale(',', '.', "\3"));
    // Under the guard's locale the comma is the decimal sign and the point separates groups of
    // three. The same "44.100" that is refused under the classic locale is therefore a whole
    // number here.
    const StrictReading<UIValueFormatter> sampleRate(*SampleRate());
    EXPECT_EQ(sampleRate.Parse("44.100", kInt64).GetInt64(), 44100);
    EXPECT_EQ(sampleRate.Parse("44 100", kInt64).GetInt64(), 44100);
    try {
        // With a decimal comma this is 44.1, so the refusal follows the locale's decimal sign
        // rather than a fixed point.
        sampleRate.Parse("44,1", kInt64);
        ADD_FAILURE() << "\"44,1\" read";
    } catch (const RefusedText& refused) {
        EXPECT_EQ(std::string(refused.what()), "a whole number is expected: '44,1'");
    }
    const StrictReading<UnitFormatter> gain(" dB");
    EXPECT_DOUBLE_EQ(gain.Parse("-3,5 dB", kDouble).GetDouble(), -3.5);
    // The unit after the word does not hide it from the finite check.
    EXPECT_THROW(gain.Parse("nan dB", kDouble), RefusedText);
}

TEST(StrictReading, ShowsAsTheFormatterItIsMadeFrom)
{
    const StrictReading<UnitFormatter> bitrate(*Bitrate(), " kbit/s");
    // The scale comes from the bit rate preset and the unit from the second argument: 128500
    // divided by 1000 is 128.5.
    EXPECT_EQ(bitrate.FormatValue(Property(std::int64_t{128500})), "128.5 kbit/s");
    EXPECT_EQ(bitrate.Unit(), " kbit/s");
    const UnitFormatter plain(*Bitrate(), " kbit/s");
    const StrictReading<UnitFormatter> copied(plain);
    // Reading 128500 back needs both the scale and the unit of the plain formatter, so this shows
    // that both carry over.
    EXPECT_EQ(copied.Parse("128.5 kbit/s", kInt64).GetInt64(), 128500);
    const StrictReading<FixedDecimalsFormatter> size(*Bitrate(), 1, " kbit/s");
    // 128550 is 128.55 after scaling, shown as 128.6 with one decimal.
    EXPECT_EQ(size.FormatValue(Property(std::int64_t{128550})), "128.6 kbit/s");
    EXPECT_EQ(size.Decimals(), 1);
}

TEST(StrictReading, RegionalSettingsReadAsTheContractDoes)
{
    StrictReading<UnitFormatter> gain(" dB");
    // This switches the strict refusals off for the field: "nan", refused in the table above under
    // the same unit, now comes back as a NaN.
    gain.UseRegionalSettings(true);
    // No transform runs: the conversion alone decides.
    EXPECT_TRUE(std::isnan(gain.Parse("nan", kDouble).GetDouble()));
    // Still fails, but only the base exception type is asked for, because the failure comes from
    // the integer conversion.
    EXPECT_THROW(gain.Parse("4.5", kInt64), boost::bad_lexical_cast);
}

} // namespace
