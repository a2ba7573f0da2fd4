#pragma once

#include <locale>
#include <string>
#include <string_view>

namespace Quillon::Gui::detail {

// The default separator pattern: every line of a text is one group.
inline constexpr std::string_view kWholeLinePattern = "(.+)";

// The sample-rate pattern: one to three digits followed by whole groups of
// three digits up to the end of the text.
inline constexpr std::string_view kDigitTriplesPattern = R"(\d{1,3}(?=(?:\d{3})*$))";

// What DoSeparator gives under kDigitTriplesPattern while the global locale
// is the classic one, for a caller that has just seen it
// (SeparatorTransform.cpp).
std::string JoinClassicDigitTriples(std::string_view text, std::string_view separator);
// The same with the digits that `ctype` (the global locale's) classifies as
// digits, for a caller that holds a copy of that locale.
std::string JoinDigitTriples(std::string_view text, std::string_view separator, const std::ctype<char>& ctype);

} // namespace Quillon::Gui::detail
