#include "TextForms.h"

#include "Platform.h"

#include <boost/lexical_cast.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <string_view>

#if defined(_WIN32)
#  include <clocale>
#else
#  include <langinfo.h>
#endif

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

// The C numeric locale's decimal mark, which %.17g writes.
std::string_view CNumericDecimalPoint()
{
#if defined(_WIN32)
    const char* point = std::localeconv()->decimal_point;
#else
    // nl_langinfo reads the calling thread's locale (uselocale included) and,
    // unlike localeconv, writes no shared buffer.
    const char* point = nl_langinfo(RADIXCHAR);
#endif
    return point != nullptr && point[0] != '\0' ? std::string_view(point) : std::string_view(".");
}

template <typename Number>
std::string PlatformStreamForm(Number value)
{
    std::ostringstream stream;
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
    if (!std::isnan(value) && platform::OwnDoubleStreamForm())
        if (const PlainPunct* punct = numbers.Written())
            return platform::DoubleStreamForm(value, *punct);
    return PlatformStreamForm(value);
}

void LocaleStreamForm(std::int64_t value, const NumberLocale& numbers, StageText& out)
{
    if (const PlainPunct* punct = numbers.Written()) {
        WriteGroupedInteger(value, *punct, out);
    } else {
        out.Assign(PlatformStreamForm(value));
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

std::string LexicalForm(double value)
{
    // Spelt here, by the sign bit, as lexical_cast spells them: not every
    // to_chars does (one writes a NaN's payload class behind it).
    if (std::isnan(value))
        return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    // lexical_cast writes a double with %.17g, which gives what to_chars
    // gives but for the C numeric locale's decimal mark and never groups.
    // Written here rather than by the C library: not every runtime's printf
    // rounds exact ties to even (Wine's rounds them away from zero).
    std::string text = ToChars(value, std::chars_format::general, 17);
    if (const std::string_view point = CNumericDecimalPoint(); point != ".") {
        if (const auto at = text.find('.'); at != std::string::npos)
            text.replace(at, 1, point);
    }
    return text;
}

std::string LexicalForm(std::int64_t value, const NumberLocale& numbers)
{
    if (numbers.IsClassic())
        return ToChars(value);
    return boost::lexical_cast<std::string>(value);
}

std::string KindNumber(PropertyTypes kind)
{
    return ToChars(static_cast<int>(kind));
}

} // namespace Quillon::Gui::detail
