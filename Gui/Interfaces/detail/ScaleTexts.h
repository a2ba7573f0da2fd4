#pragma once

#include <string>

namespace Quillon::Gui::detail {

// The fixed texts of the scale transform. They are defined with the other
// constant texts of the library, in its load order (see Constants.cpp).
extern const std::string kScaleDot;  // "."  the classic decimal mark
extern const std::string kScaleZero; // "0"  trimmed digit; what an empty text reads as

} // namespace Quillon::Gui::detail
