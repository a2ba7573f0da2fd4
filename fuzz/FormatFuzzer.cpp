// Fuzz target "format": a formatter with settings decoded from the input
// formats values of every kind decoded from the rest of it.

#include "EntryPoints.h"
#include "Harness.h"

#include <cstddef>
#include <cstdint>

using namespace fuzzing;

namespace {

bool IsHandled(PropertyTypes kind)
{
    return kind == PropertyTypes::Double || kind == PropertyTypes::Int64 || kind == PropertyTypes::String;
}

// The straightforward formatter's regex search recurses for every character
// of the text, also under the two patterns for which the library needs none,
// so it only sees texts it can search within the stack.
constexpr std::size_t kLongestReferenceText = 2048;

void CheckValue(const Settings& settings, Formatters& formatters, const Property& value)
{
    const PropertyTypes kind = value.Type();
    const bool compared = (kind != PropertyTypes::String || value.GetString().size() <= kLongestReferenceText) &&
                          ReferenceModels(settings.locale);

    // The library and the straightforward formatter, under the decoded locale.
    InstallLocale(settings.locale);
    const Outcome shown = Run("FormatValue", [&] { return formatters.fuzzed.FormatValue(value); });
    const std::size_t textLength = kind == PropertyTypes::String ? value.GetString().size() : 0;
    if (compared && !testsupport::IsLengthRefusal(shown, settings.pattern, textLength))
        ExpectSame(
            "FormatValue against the straightforward formatter",
            RunReference(settings, "reference FormatValue", [&] { return formatters.reference.FormatValue(value); }),
            shown);
    if (shown.kind == Outcome::Kind::Text && IsHandled(kind)) {
        const Outcome back = Run("Parse of a shown text", [&] { return formatters.fuzzed.Parse(shown.text, kind); });
        if (compared)
            ExpectSame(
                "Parse of a shown text against the straightforward formatter",
                RunReference(settings, "reference Parse", [&] { return formatters.reference.Parse(shown.text, kind); }),
                back);
    }
    if (compared) {
        const auto bitrate = testsupport::StraightforwardFormatter::Bitrate();
        const auto sampleRate = testsupport::StraightforwardFormatter::SampleRate();
        ExpectSame("bit-rate preset against the straightforward formatter",
                   RunReference(settings, "reference FormatValue", [&] { return bitrate.FormatValue(value); }),
                   Run("FormatValue", [&] { return formatters.bitrate->FormatValue(value); }));
        ExpectSame("sample-rate preset against the straightforward formatter",
                   RunReference(settings, "reference FormatValue", [&] { return sampleRate.FormatValue(value); }),
                   Run("FormatValue", [&] { return formatters.sampleRate->FormatValue(value); }));
    }

    // The classic locale and a copy of it: the library's shortcuts for the
    // classic locale must give what its general paths give.
    InstallLocale(0);
    const Outcome classic = Run("FormatValue", [&] { return formatters.fuzzed.FormatValue(value); });
    const Outcome classicSampleRate = Run("FormatValue", [&] { return formatters.sampleRate->FormatValue(value); });
    InstallLocale(1);
    ExpectSame("FormatValue in a copy of the classic locale", classic,
               Run("FormatValue", [&] { return formatters.fuzzed.FormatValue(value); }));
    ExpectSame("sample-rate preset in a copy of the classic locale", classicSampleRate,
               Run("FormatValue", [&] { return formatters.sampleRate->FormatValue(value); }));
    InstallLocale(0);

    // The two patterns with shortcuts, spelled so that the regex engine runs,
    // for texts it accepts.
    if (settings.pattern == "(.+)" || settings.pattern == R"(\d{1,3}(?=(?:\d{3})*$))") {
        UIValueFormatter respelled = formatters.fuzzed;
        respelled.SetSeparator(settings.pattern == "(.+)" ? ".+" : testsupport::kDigitTriplesThroughTheEngine,
                               settings.separator);
        const Outcome general = Run("FormatValue", [&] { return respelled.FormatValue(value); });
        if (general.kind != Outcome::Kind::RegexError)
            ExpectSame("FormatValue under the same pattern spelled differently", general, classic);
    }

    // A derived formatter's prefix and suffix go around the text, and are
    // skipped with everything else under regional settings.
    const Outcome bare = Run("FormatValue", [&] { return formatters.bare.FormatValue(value); });
    const int callsBefore = formatters.decorated.TransformCalls();
    const Outcome decorated = Run("FormatValue", [&] { return formatters.decorated.FormatValue(value); });
    Outcome expected = bare;
    if (!settings.regional && bare.kind == Outcome::Kind::Text)
        expected.text = formatters.decorated.Prefix() + bare.text + formatters.decorated.Suffix();
    ExpectSame("FormatValue of a derived formatter", expected, decorated);
    if (settings.regional && formatters.decorated.TransformCalls() != callsBefore)
        Fail("FormatValue of a derived formatter", "a transform ran under regional settings");
    if (bare.kind == Outcome::Kind::Text && IsHandled(kind))
        ExpectSame("Parse of a derived formatter", Run("Parse", [&] { return formatters.bare.Parse(bare.text, kind); }),
                   Run("Parse", [&] { return formatters.decorated.Parse(decorated.text, kind); }));
    if (settings.regional && formatters.decorated.TransformCalls() != callsBefore)
        Fail("Parse of a derived formatter", "a transform ran under regional settings");

    // A copy is a plain formatter with the same settings.
    const UIValueFormatter copy(formatters.decorated);
    ExpectSame("FormatValue of a copy", bare, Run("FormatValue", [&] { return copy.FormatValue(value); }));

    // Everything else only has to stay within the exceptions it may throw.
    for (const UIValueFormatter* formatter :
         {formatters.bitrate.get(), formatters.sampleRate.get(), &formatters.plain}) {
        const Outcome text = Run("FormatValue", [&] { return formatter->FormatValue(value); });
        if (text.kind == Outcome::Kind::Text)
            Run("Parse", [&] { return formatter->Parse(text.text, kind); });
    }

    CheckRoundTrips(settings, value);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeHarness();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    InputReader input(data, size);
    const Settings settings = ReadSettings(input);
    Formatters formatters(settings);

    std::int32_t scale = 0;
    std::string pattern;
    if (formatters.fuzzed.GetScale(&scale) != settings.point || scale != settings.scale ||
        formatters.fuzzed.GetSeparator(&pattern) != settings.separator || pattern != settings.pattern ||
        formatters.fuzzed.AreRegionalSettingsUsed() != settings.regional)
        Fail("getters", "a getter does not give back what was set");

    constexpr int kMostValues = 8;
    int values = 0;
    do {
        CheckValue(settings, formatters, ReadValue(input, true));
    } while (!input.Empty() && ++values < kMostValues);
    InstallLocale(0);
    return 0;
}
