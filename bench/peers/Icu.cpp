// ICU: number formatters with a space as the grouping separator and aligned
// grouping, or scaled by 10^-3; DecimalFormat for parsing, with the same
// symbols and multiplier. Texts go through UTF-16 as ICU requires.

#include "Peers.h"

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/fmtable.h>
#include <unicode/numberformatter.h>
#include <unicode/unistr.h>

#include <memory>
#include <stdexcept>

namespace peers {
namespace {

// ICU reports errors through a status code instead of throwing. U_FAILURE is false for warnings,
// so those pass.
void Check(UErrorCode status)
{
    if (U_FAILURE(status))
        throw std::runtime_error(u_errorName(status));
}

// Holds the formatters and parsers ready made, so that a call pays only for its own conversion and
// not for loading locale data.
struct Formatters {
    icu::number::LocalizedNumberFormatter sampleRate;
    icu::number::LocalizedNumberFormatter bitrate;
    std::unique_ptr<icu::DecimalFormat> sampleRateParser;
    std::unique_ptr<icu::DecimalFormat> bitrateParser;

    Formatters()
    {
        UErrorCode status = U_ZERO_ERROR;
        // The symbols come first because the sample-rate formatter and both parsers take them.
        icu::DecimalFormatSymbols symbols(icu::Locale::getRoot(), status);
        Check(status);
        symbols.setSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol, icu::UnicodeString(u" "));
        // Aligned grouping also separates a lone leading digit, whatever minimum the locale sets:
        // 1000 becomes "1 000".
        sampleRate = icu::number::NumberFormatter::withLocale(icu::Locale::getRoot())
                         .symbols(symbols)
                         .grouping(UNUM_GROUPING_ON_ALIGNED);
        // The scale moves the decimal point without a floating-point division, so 128500 becomes
        // "128.5".
        bitrate = icu::number::NumberFormatter::withLocale(icu::Locale::getRoot())
                      .scale(icu::number::Scale::powerOfTen(-3))
                      .grouping(UNUM_GROUPING_OFF);
        sampleRateParser = std::make_unique<icu::DecimalFormat>(icu::UnicodeString(u"#,##0"), symbols, status);
        Check(status);
        bitrateParser = std::make_unique<icu::DecimalFormat>(icu::UnicodeString(u"0.###"), symbols, status);
        Check(status);
        // The multiplier applies to formatting, and parsing undoes it: "128.5" is divided by 10^-3
        // and gives 128500.
        bitrateParser->setMultiplierScale(-3);
    }
};

const Formatters& Shared()
{
    // Built on the first call, once even with several threads; if the constructor throws, the next
    // call tries again.
    static const Formatters formatters;
    return formatters;
}

std::string Format(const icu::number::LocalizedNumberFormatter& formatter, std::int64_t value)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString text = formatter.formatInt(value, status).toString(status);
    std::string result;
    text.toUTF8String(result);
    return result;
}

// Both ICU calls share one status. After a failed parse getInt64 sees the error and returns 0, so
// the caller gets 0 and no exception.
std::int64_t Parse(const icu::DecimalFormat& parser, const std::string& text)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::Formattable value;
    parser.parse(icu::UnicodeString::fromUTF8(text), value, status);
    return value.getInt64(status);
}

} // namespace

Peer Icu()
{
    // The lambdas capture nothing, which lets them convert to the plain function pointers of Peer.
    // They reach the formatters through Shared(), so listing this peer builds none of them.
    return Peer{"icu",
                "ICU",
                [](std::int64_t value) { return Format(Shared().sampleRate, value); },
                [](const std::string& text) { return Parse(*Shared().sampleRateParser, text); },
                [](std::int64_t value) { return Format(Shared().bitrate, value); },
                [](const std::string& text) { return Parse(*Shared().bitrateParser, text); }};
}

} // namespace peers
