#pragma once

// Number texts with a fixed count of decimals (UIValueFormatter::
// ScaleWithDecimals), written from the value rather than from its six-digit
// stream form, with the call's locale view: what DoScale shows, with exactly
// that many places where the value has them.

#include "Call.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace Quillon::Gui::detail {

// The significant digits a Double is shown with at most: every decimal of up
// to 15 digits survives the way to a double and back, so none of them is an
// artefact of the binary value.
constexpr int kFixedDoubleDigits = 15;

// `value` shifted `scale` places as DoScale shifts an Int64, with exactly
// `decimals` places rounded half away from zero, or every place of the value
// where the rounded text would lie beyond the 64-bit range once read back.
std::string FixedInt64(std::int64_t value, std::int32_t scale, const std::string& point, std::size_t decimals,
                       const NumberLocale& numbers);

// `value` divided by 10^scale as DoScale divides a Double, correctly rounded
// to `decimals` places or as many as kFixedDoubleDigits digits reach. None
// where DoScale's own text is shown: an infinity, a NaN, a quotient that is
// no normal double or has more integer digits than kFixedDoubleDigits.
std::optional<std::string> FixedDouble(double value, std::int32_t scale, const std::string& point, std::size_t decimals,
                                       const NumberLocale& numbers);

} // namespace Quillon::Gui::detail
