#pragma once

// The two forms in which the formatter writes a number, under the number
// locale of the call (Call.h). Each has a general path, the platform's
// stream or boost::lexical_cast, and fast paths that give byte-identical
// text where the locale view says they can.

#include "Call.h"
#include "StageText.h"

#include <Quillon/PropertyTypes.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace Quillon::Gui::detail {

// The stream form: what a default-constructed std::ostringstream writes in
// the global locale (doubles: %g with precision 6; digit groups where the
// locale asks for them).
std::string StreamForm(double value, const NumberLocale& numbers);
std::string StreamForm(std::int64_t value, const NumberLocale& numbers);
// The stream form of an Int64 into `out`, with DigitsFrom() where the last
// run of digits starts.
void StreamForm(std::int64_t value, const NumberLocale& numbers, StageText& out);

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

} // namespace Quillon::Gui::detail
