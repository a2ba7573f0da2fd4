// Fuzz target "parse": a formatter with settings decoded from the input
// parses texts decoded from the rest of it as every kind, unsupported ones
// included.

#include "EntryPoints.h"
#include "Harness.h"

#include <cstddef>
#include <cstdint>

using namespace fuzzing;

namespace {

// Longer texts are left out of the comparison with the straightforward
// formatter, whose separator removal takes quadratic time.
constexpr std::size_t kLongestReferenceText = 64 * 1024;

void CheckText(const Settings& settings, Formatters& formatters, const std::string& text, PropertyTypes kind)
{
    const bool compared = text.size() <= kLongestReferenceText && ReferenceModels(settings.locale);

    // The library and the straightforward formatter, under the decoded locale.
    InstallLocale(settings.locale);
    const Outcome parsed = Run("Parse", [&] { return formatters.fuzzed.Parse(text, kind); });
    if (compared) {
        ExpectSame("Parse against the straightforward formatter",
                   RunReference(settings, "reference Parse", [&] { return formatters.reference.Parse(text, kind); }),
                   parsed);
        const auto bitrate = testsupport::StraightforwardFormatter::Bitrate();
        const auto sampleRate = testsupport::StraightforwardFormatter::SampleRate();
        const testsupport::StraightforwardFormatter plain;
        ExpectSame("bit-rate preset against the straightforward formatter",
                   RunReference(settings, "reference Parse", [&] { return bitrate.Parse(text, kind); }),
                   Run("Parse", [&] { return formatters.bitrate->Parse(text, kind); }));
        ExpectSame("sample-rate preset against the straightforward formatter",
                   RunReference(settings, "reference Parse", [&] { return sampleRate.Parse(text, kind); }),
                   Run("Parse", [&] { return formatters.sampleRate->Parse(text, kind); }));
        ExpectSame("default formatter against the straightforward formatter",
                   RunReference(settings, "reference Parse", [&] { return plain.Parse(text, kind); }),
                   Run("Parse", [&] { return formatters.plain.Parse(text, kind); }));
    }

    // The classic locale and a copy of it: the library's shortcuts for the
    // classic locale must give what its general paths give.
    for (const UIValueFormatter* formatter :
         {&formatters.fuzzed, formatters.bitrate.get(), formatters.sampleRate.get(), &formatters.plain}) {
        InstallLocale(0);
        const Outcome classic = Run("Parse", [&] { return formatter->Parse(text, kind); });
        InstallLocale(1);
        ExpectSame("Parse in a copy of the classic locale", classic,
                   Run("Parse", [&] { return formatter->Parse(text, kind); }));
    }
    InstallLocale(0);

    // A derived formatter takes its prefix and suffix off first, and under
    // regional settings runs none of its transforms.
    const int callsBefore = formatters.decorated.TransformCalls();
    const std::string decoratedText =
        settings.regional ? text : formatters.decorated.Prefix() + text + formatters.decorated.Suffix();
    ExpectSame("Parse of a derived formatter", Run("Parse", [&] { return formatters.bare.Parse(text, kind); }),
               Run("Parse", [&] { return formatters.decorated.Parse(decoratedText, kind); }));
    if (settings.regional && formatters.decorated.TransformCalls() != callsBefore)
        Fail("Parse of a derived formatter", "a transform ran under regional settings");

    // What a text parses to shows and reads back like any other value, under
    // the classic locale installed above.
    const Outcome classicParsed = Run("Parse", [&] { return formatters.fuzzed.Parse(text, kind); });
    if (classicParsed.kind != Outcome::Kind::Value)
        return;
    const Property& value = classicParsed.value;
    const Outcome shown = Run("FormatValue", [&] { return formatters.fuzzed.FormatValue(value); });
    const std::size_t textLength = value.Type() == PropertyTypes::String ? value.GetString().size() : 0;
    if (textLength <= 2048 && !testsupport::IsLengthRefusal(shown, settings.pattern, textLength))
        ExpectSame(
            "FormatValue of a parsed value against the straightforward formatter",
            RunReferenceUnder(0, "reference FormatValue", [&] { return formatters.reference.FormatValue(value); }),
            shown);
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

    constexpr int kMostTexts = 8;
    int texts = 0;
    do {
        std::string text = input.LongText();
        const PropertyTypes kind = ReadKind(input);
        CheckText(settings, formatters, text, kind);
    } while (!input.Empty() && ++texts < kMostTexts);
    InstallLocale(0);
    return 0;
}
