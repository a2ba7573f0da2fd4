#include "TextForms.h"

#include "Platform.h"

#include <algorithm>
#include <charconv>
#include <climits>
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
// num_put writes them: from the right, groups of the first size, then of each
// next one, the last size repeating, while more digits are left than the
// group holds; the sign in front of them all.
void WriteGroupedInteger(std::int64_t value, const PlainPunct& punct, StageText& out)
{
    PlainDecimal(value, out);
    const std::size_t signLength = out.DigitsFrom();
    const std::size_t size = out.Size();
    const std::string& grouping = punct.grouping;
    std::size_t separators = 0;
    for (std::size_t left = size - signLength, group = 0;
         !grouping.empty() && left > static_cast<std::size_t>(grouping[group]);) {
        left -= static_cast<std::size_t>(grouping[group]);
        ++separators;
        if (group + 1 < grouping.size())
            ++group;
    }
    if (separators == 0)
        return;
    // In place, from the right: each group moves once, the first digits and
    // the sign stay where they are.
    char* const first = out.Grow(size + separators);
    const char* in = first + size;
    char* written = first + out.Size();
    for (std::size_t separator = 0, group = 0; separator < separators; ++separator) {
        for (char left = grouping[group]; left > 0; --left)
            *--written = *--in;
        *--written = punct.groupSeparator;
        if (group + 1 < grouping.size())
            ++group;
    }
    // The digits that end the text are its last group.
    out.SetDigitsFrom(out.Size() - static_cast<std::size_t>(grouping.front()));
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
    if (const PlainPunct* punct = numbers.Written();
        punct != nullptr && !std::isnan(value) && (std::isfinite(value) || platform::OwnDoubleStreamForm()))
        return platform::DoubleStreamForm(value, *punct);
    return PlatformStreamForm(value, numbers);
}

void LocaleStreamForm(std::int64_t value, const NumberLocale& numbers, StageText& out)
{
    if (const PlainPunct* punct = numbers.Written()) {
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
    // classic one: from the right, after the first size, then after each
    // next one, the last repeating; a size that is not positive ends the
    // grouping; no grouping at all where the first size is not positive.
    const auto& punct = std::use_facet<std::numpunct<char>>(numbers.Locale());
    const std::string grouping = punct.grouping();
    std::string text = ToChars(value);
    if (grouping.empty() || grouping.front() <= 0)
        return text;
    const std::size_t signLength = value < 0 ? 1 : 0;
    std::string grouped;
    grouped.reserve(2 * text.size());
    std::size_t group = 0;
    char size = grouping.front();
    char left = size;
    for (std::size_t i = text.size(); i-- > signLength;) {
        if (left == 0) {
            if (++group < grouping.size())
                size = grouping[group] <= 0 ? static_cast<char>(CHAR_MAX) : grouping[group];
            left = size;
            grouped.push_back(punct.thousands_sep());
        }
        --left;
        grouped.push_back(text[i]);
    }
    grouped.append(text, 0, signLength);
    std::reverse(grouped.begin(), grouped.end());
    return grouped;
}

std::string KindNumber(PropertyTypes kind)
{
    return ToChars(static_cast<int>(kind));
}

} // namespace Quillon::Gui::detail
