// The header-only unit formatter: what it shows, what it reads, alone and on
// top of the presets.

#include "testing/TestSupport.h"

#include <Gui/Interfaces/UnitFormatter.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using Quillon::PropertyTypes;
using Quillon::Core::Property;
using Quillon::Gui::UnitFormatter;
using testsupport::Bitrate;
using testsupport::kInt64;
using testsupport::SampleRate;

namespace {

// The blank before the unit is part of the unit text; the formatter adds none itself. The preset
// first turns 128500 into 128.5, and the unit follows.
TEST(UnitFormatter, ShowsTheUnitBehindThePresetsNumbers)
{
    const UnitFormatter bitrate(*Bitrate(), " kbit/s");
    EXPECT_EQ(bitrate.FormatValue(Property(std::int64_t{128500})), "128.5 kbit/s");
    EXPECT_EQ(bitrate.FormatValue(Property(std::int64_t{320000})), "320 kbit/s");
    const UnitFormatter sampleRate(*SampleRate(), " Hz");
    EXPECT_EQ(sampleRate.FormatValue(Property(std::int64_t{44100})), "44 100 Hz");
    const UnitFormatter gain(" dB");
    EXPECT_EQ(gain.FormatValue(Property(-3.5)), "-3.5 dB");
    EXPECT_EQ(gain.Unit(), " dB");
}

// The unit and the blanks around it come off before the preset scales 128.5 back to 128500. The
// blank inside "44 100" is a digit separator.
TEST(UnitFormatter, ReadsWithOrWithoutTheUnitAndTheBlanksAroundIt)
{
    const UnitFormatter bitrate(*Bitrate(), " kbit/s");
    for (const std::string text :
         {"128.5 kbit/s", "128.5kbit/s", " 128.5  kbit/s ", "128.5\tkbit/s", "128.5", " 128.5 "}) {
        EXPECT_EQ(bitrate.Parse(text, kInt64).GetInt64(), 128500) << '"' << text << '"';
    }
    const UnitFormatter sampleRate(*SampleRate(), " Hz");
    EXPECT_EQ(sampleRate.Parse("44 100 Hz", kInt64).GetInt64(), 44100);
    EXPECT_EQ(sampleRate.Parse("44 100Hz", kInt64).GetInt64(), 44100);
}

TEST(UnitFormatter, ATextOfNoNumberFailsLoudly)
{
    const UnitFormatter size(" MB");
    for (const std::string text : {"MB", " MB ", "   ", "1.5 mb", "1.5 MB MB"}) {
        EXPECT_THROW(size.Parse(text, kInt64), boost::bad_lexical_cast) << '"' << text << '"';
    }
}

TEST(UnitFormatter, AnEmptyFieldStaysEmptyAndReadsAsThePresetReadsIt)
{
    const UnitFormatter bitrate(*Bitrate(), " kbit/s");
    EXPECT_EQ(bitrate.FormatValue(Property(std::string())), "");
    // The bit-rate preset's preparsed entry: the String "".
    const Property empty = bitrate.Parse("", kInt64);
    // The type is asserted first because the result is a String although Int64 was requested; the
    // sample-rate preset below gives 0 for the same empty text.
    ASSERT_EQ(empty.Type(), PropertyTypes::String);
    EXPECT_EQ(empty.GetString(), "");
    const UnitFormatter sampleRate(*SampleRate(), " Hz");
    EXPECT_EQ(sampleRate.Parse("", kInt64).GetInt64(), 0);
}

TEST(UnitFormatter, MarkersAndPreparsedTextsAreTakenAsTheyAre)
{
    UnitFormatter threads(" threads");
    // Showing and reading use separate lists, so "auto" needs an entry in both to survive a round
    // trip. Without the marker, 0 would get the unit like any other number.
    threads.AddMarkerValue(Property(std::int64_t{0}), "auto");
    threads.AddPreparsedValue("auto", Property(std::int64_t{0}));
    EXPECT_EQ(threads.FormatValue(Property(std::int64_t{0})), "auto");
    EXPECT_EQ(threads.FormatValue(Property(std::int64_t{4})), "4 threads");
    EXPECT_EQ(threads.Parse("auto", kInt64).GetInt64(), 0);
    EXPECT_EQ(threads.Parse("4 threads", kInt64).GetInt64(), 4);
}

// With regional settings on, the unit is neither written nor removed, so "3 dB" reaches the number
// reader whole and throws.
TEST(UnitFormatter, RegionalSettingsShowNoUnit)
{
    UnitFormatter gain(" dB");
    gain.UseRegionalSettings(true);
    EXPECT_EQ(gain.FormatValue(Property(std::int64_t{3})), "3");
    EXPECT_THROW(gain.Parse("3 dB", kInt64), boost::bad_lexical_cast);
}

} // namespace
