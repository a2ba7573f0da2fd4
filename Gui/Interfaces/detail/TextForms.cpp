#include "TextForms.h"

#include "DigitGroups.h"
#include "NumberLexer.h"

#include <charconv>
#include <cmath>
#include <locale>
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
    out.WriteInt64(value);
    const std::size_t signLength = out.DigitsFrom();
    const std::size_t size = out.Size();
    const std::size_t groupMarks = DigitGroupMarkCount(size - signLength, punct.grouping);
    if (groupMarks == 0)
        return;
    char* const first = out.Grow(size + groupMarks);
    SpreadIntoDigitGroups(first + signLength, size - signLength, groupMarks, punct.grouping, punct.digitGroupMark);
    // The digits that end the text are its last group.
    out.SetDigitsFrom(out.Size() - static_cast<std::size_t>(punct.grouping.front()));
}

// Whether the stream form of a double is the library's own (see
// DoubleStreamForm) for infinities too, rather than only for the finite
// doubles of a locale whose punctuation the library knows, which it writes
// itself everywhere (a stream imbued with the call's locale costs more than
// the rest of the call). libstdc++'s num_put is header code and the
// library's behaviour on Linux and MinGW. Microsoft's num_put<char> is
// compiled into msvcp140.dll, so what it writes depends on the runtime the
// host has (Wine's reimplementation puts digit group marks after the sign
// and inside the exponent, "-.837.698" and "1e.+17", and rounds ties away
// from zero): there the library writes the form itself.
constexpr bool OwnDoubleStreamForm()
{
#if defined(_MSVC_STL_VERSION)
    return true;
#else
    return false;
#endif
}

// The stream form of a double other than a NaN under `punct`, by the rules
// of libstdc++'s num_put: the digits of %g with precision 6, the leading run
// of integer digits grouped, the decimal mark the locale's.
std::string DoubleStreamForm(double value, const Punctuation& punct)
{
    char digits[32];
    const char* const end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 6).ptr;
    const LexedNumber lexed = LexNumber<kLexDigitsOnly>(digits, end, NumberSyntax{});
    const std::string_view integer = lexed.integer;
    // As libstdc++ does, no group in front of an exponent without a decimal
    // mark ("1e+17").
    const bool grouped = !punct.grouping.empty() && (lexed.end == end || lexed.hasMark);
    const std::size_t groupMarks = grouped ? DigitGroupMarkCount(integer.size(), punct.grouping) : 0;
    char text[64];
    const auto signLength = static_cast<std::size_t>(integer.data() - digits);
    std::copy(static_cast<const char*>(digits), integer.data() + integer.size(), text);
    SpreadIntoDigitGroups(text + signLength, integer.size(), groupMarks, punct.grouping, punct.digitGroupMark);
    char* out = text + signLength + integer.size() + groupMarks;
    for (const char* in = integer.data() + integer.size(); in != end; ++in)
        *out++ = *in == '.' ? punct.decimalMark : *in;
    return std::string(text, out);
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
        punct != nullptr && !std::isnan(value) && (std::isfinite(value) || OwnDoubleStreamForm()))
        return DoubleStreamForm(value, *punct);
    return PlatformStreamForm(value, numbers);
}

void StreamForm(std::int64_t value, const NumberLocale& numbers, StageText& out)
{
    if (numbers.IsClassic()) {
        out.WriteInt64(value);
    } else if (const Punctuation* punct = numbers.WritingPunct()) {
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
    // The stream that reads the text back sees its characters through the
    // locale's ctype (a host's own may widen "e" to "E", and then takes no
    // "e"): where the streams decide, the text is written through it too.
    if (numbers.GetForm() == NumberLocale::Form::Streams) {
        const auto& ctype = std::use_facet<std::ctype<char>>(numbers.Locale());
        ctype.widen(text.data(), text.data() + text.size(), text.data());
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
    const std::size_t groupMarks = DigitGroupMarkCount(digits, grouping);
    text.resize(text.size() + groupMarks);
    SpreadIntoDigitGroups(text.data() + signLength, digits, groupMarks, grouping, punct.thousands_sep());
    return text;
}

std::string KindNumber(PropertyTypes kind)
{
    return ToChars(static_cast<int>(kind));
}

} // namespace Quillon::Gui::detail
