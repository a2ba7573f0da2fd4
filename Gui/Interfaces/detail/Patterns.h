#pragma once

#include <string_view>

namespace Quillon::Gui::detail {

// The default separator pattern: every line of a text is one group.
inline constexpr std::string_view kWholeLinePattern = "(.+)";

// The sample-rate pattern: one to three digits followed by whole groups of
// three digits up to the end of the text.
inline constexpr std::string_view kDigitTriplesPattern = R"(\d{1,3}(?=(?:\d{3})*$))";

} // namespace Quillon::Gui::detail
