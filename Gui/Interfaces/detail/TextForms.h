#pragma once

// The two forms in which the formatter writes a number, under the number
// locale of the call (NumberLocale.h). Each has a general path, the platform's
// stream or boost::lexical_cast, and fast paths that give byte-identical
// text where the locale view says they can.

#include "Inline.h"
#include "NumberLocale.h"
#include "StageText.h"

#include <Quillon/PropertyTypes.h>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Quillon::Gui::detail {

// The stream form: what a default-constructed std::ostringstream writes in
// the global locale (doubles: %g with precision 6; digit groups where the
// locale asks for them).
std::string StreamForm(double value, const NumberLocale& numbers);
std::string StreamForm(std::int64_t value, const NumberLocale& numbers);
// The stream form of an Int64 into `out`: inline for the classic locale,
// where it is to_chars.
GUIINT_HOT_INLINE void StreamForm(std::int64_t value, const NumberLocale& numbers, StageText& out);
// An Int64's sign and digits, the classic stream form, into `out`.
GUIINT_HOT_INLINE void WriteInt64Digits(std::int64_t value, StageText& out);
// The stream form of an Int64 under a locale other than the classic one.
void LocaleStreamForm(std::int64_t value, const NumberLocale& numbers, StageText& out);

// The lexical form: what boost::lexical_cast<std::string> writes, under the
// call's locale (doubles: the digits of %.17g with the decimal mark the
// reading side uses, the C++ locale's; integers grouped by a locale other
// than the classic one).
std::string LexicalForm(double value, const NumberLocale& numbers);
std::string LexicalForm(std::int64_t value, const NumberLocale& numbers);

// The magnitude of `value`, that of the smallest int64 included.
inline std::uint64_t Magnitude(std::int64_t value)
{
    return value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

// A kind's number as plain signed decimal digits, whatever the locale.
std::string KindNumber(PropertyTypes kind);

GUIINT_HOT_INLINE void StreamForm(std::int64_t value, const NumberLocale& numbers, StageText& out)
{
    if (!numbers.IsClassic()) {
        LocaleStreamForm(value, numbers, out);
        return;
    }
    WriteInt64Digits(value, out);
}

GUIINT_HOT_INLINE void WriteInt64Digits(std::int64_t value, StageText& out)
{
    constexpr std::size_t kLongestInt64 = 20;
    char* const first = out.Reserve(kLongestInt64);
    char* const last = first + kLongestInt64;
    char* digits = first;
    if (value < 0)
        *digits++ = '-';
    // Most shown values fit 32 bits, whose digits come from cheaper divisions.
    const std::uint64_t magnitude = Magnitude(value);
    const char* const end = magnitude <= 0xffffffffu
                                ? std::to_chars(digits, last, static_cast<std::uint32_t>(magnitude)).ptr
                                : std::to_chars(digits, last, magnitude).ptr;
    out.Shrink(static_cast<std::size_t>(end - first));
    out.SetDigitsFrom(static_cast<std::size_t>(digits - first));
}

} // namespace Quillon::Gui::detail
