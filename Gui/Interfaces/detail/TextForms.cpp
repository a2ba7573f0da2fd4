#include "TextForms.h"

#include "DigitGroups.h"
#include "Platform.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <string_view>

namespace Quillon::Gui::detail {
namespace {

// Longest text std::to_chars writes for a double in general notation with
// precision 17 ("-2.2250738585072014e-308") or for an int64, with room to spare.
constexpr std::size_t kNumberBufferSize = 32;

template <typename... Args>
std::string ToChars(Args... args)
{
    char buffer[kNumberBufferSize];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, args...);
    return std::string(buffer, result.ptr);
}

// What a default-constructed std::ostringstream writes, with the call's
// locale in place of the global one.
template <typename Number>
std::string PlatformStreamForm(Number value, const NumberLocale& numbers)
{
    std::ostringstream stream;
    stream.imbue(numbers.Locale());
    stream << value;
    return std::move(stream).str();
}

// The digits of `value` in the groups `punct` asks for, as libstdc++'s
// num_put writes them: the sign in front of them all.
void WriteGroupedInteger(std::int64_t value, const Punctuation& punct, StageText& out)
{
    WriteInt64Digits(value, out);
    const std::size_t signLength = out.DigitsFrom();
    const std::size_t size = out.Size();
    const std::size_t separators = SeparatorCount(size - signLength, punct.grouping);
    if (separators == 0)
        return;
    char* const first = out.Grow(size + separators);
    SpreadIntoGroups(first + signLength, size - signLength, separators, punct.grouping, punct.groupSeparator);
    // The digits that end the text are its last group.
    out.SetDigitsFrom(out.Size() - static_cast<std::size_t>(punct.grouping.front()));
}

} // namespace

std::string StreamForm(double value, const NumberLocale& numbers)
{
    // For finite values every platform's stream writes what std::to_chars
    // does in the classic locale. Infinities and NaNs are spelt by the C
    // library behind the stream, and those differ (glibc writes a negative
    // NaN as "-nan", MinGW-w64 as "nan"), so they always come from the stream.
    if (numbers.IsClassic() && std::isfinite(value))
        return ToChars(value, std::chars_format::general, 6);
    // Under punctuation the library knows, a finite double is written as
    // libstdc++'s num_put writes it, without a stream: a stream imbued with
    // the call's locale costs more than the rest of the call. Where the
    // platform's stream writes differently (OwnDoubleStreamForm), the
    // infinities too.
    if (const Punctuation* punct = numbers.WritingPunct();
        punct != nullptr && !std::isnan(value) && (std::isfinite(value) || platform::OwnDoubleStreamForm()))
        return platform::DoubleStreamForm(value, *punct);
    return PlatformStreamForm(value, numbers);
}

void LocaleStreamForm(std::int64_t value, const NumberLocale& numbers, StageText& out)
{
    if (const Punctuation* punct = numbers.WritingPunct()) {
        WriteGroupedInteger(value, *punct, out);
    } else {
        out.Assign(PlatformStreamForm(value, numbers));
    }
}

std::string StreamForm(std::int64_t value, const NumberLocale& numbers)
{
    if (numbers.IsClassic())
        return ToChars(value);
    StageText text;
    StreamForm(value, numbers, text);
    return std::string(text.View());
}

std::string LexicalForm(double value, const NumberLocale& numbers)
{
    // Spelt here, by the sign bit, as lexical_cast spells them: not every
    // to_chars does (one writes a NaN's payload class behind it).
    if (std::isnan(value))
        return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    // The digits of %.17g, never grouped, which to_chars gives without the
    // C library: not every runtime's printf rounds exact ties to even (Wine's
    // rounds them away from zero). The decimal mark is the one Parse reads
    // with, the C++ locale's: lexical_cast would write the C library's, and
    // a host may set the two apart (a Qt application on Linux sets only the
    // C library's), which would show a text that does not read back.
    std::string text = ToChars(value, std::chars_format::general, 17);
    if (const char mark = numbers.Marks().decimalMark; mark != '.') {
        if (const auto at = text.find('.'); at != std::string::npos)
            text[at] = mark;
    }
    return text;
}

std::string LexicalForm(std::int64_t value, const NumberLocale& numbers)
{
    if (numbers.IsClassic())
        return ToChars(value);
    // As lexical_cast groups the digits under a locale other than the
    // classic one: in the layout of the locale's grouping, whose sizes that
    // are not positive end it.
    const auto& punct = std::use_facet<std::numpunct<char>>(numbers.Locale());
    const std::string grouping = punct.grouping();
    std::string text = ToChars(value);
    const std::size_t signLength = value < 0 ? 1 : 0;
    const std::size_t digits = text.size() - signLength;
    const std::size_t separators = SeparatorCount(digits, grouping);
    text.resize(text.size() + separators);
    SpreadIntoGroups(text.data() + signLength, digits, separators, grouping, punct.thousands_sep());
    return text;
}

std::string KindNumber(PropertyTypes kind)
{
    return ToChars(static_cast<int>(kind));
}

} // namespace Quillon::Gui::detail
