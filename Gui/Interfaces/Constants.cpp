// Every constant text of the library is defined in this one translation unit,
// so that the order in which they are created while the library loads (and
// released, in reverse, while it unloads) is the order written here on every
// platform and toolchain.

#include "detail/ScaleTexts.h"

#include <string>

namespace Quillon::Gui {

namespace detail {
const std::string kScaleRetryPoint = ",";
const std::string kScaleDot = ".";
const std::string kScaleZero = "0";
} // namespace detail

} // namespace Quillon::Gui
