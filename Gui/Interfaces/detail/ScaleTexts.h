#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Quillon::Gui::detail {

// The fixed texts of the scale transform. They are defined with the other
// constant texts of the library, in its load order (see Constants.cpp).
extern const std::string kScaleRetryPoint; // ","  the mark the second reading tries
extern const std::string kScaleDot;        // "."  the classic decimal mark
extern const std::string kScaleZero;       // "0"  trimmed digit; what an empty text reads as

// DoScale of an Int64 text without group separators, other than "" and "0",
// for a scale of at least 1: `point` put in front of the last `places`
// digits, zeros behind it trimmed (ScaleTransform.cpp).
std::string ShiftIntegerLeft(std::string_view text, std::size_t places, std::string_view point);

// DoScale of an Int64 text without group separators: "", "0" and a scale of
// 0 leave it as it is, a negative scale appends zeros, a positive one puts
// `point` in (ShiftIntegerLeft).
std::string ScaleIntegerText(std::string_view integer, std::int32_t scale, std::string_view point);

} // namespace Quillon::Gui::detail
