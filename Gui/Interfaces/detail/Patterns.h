#pragma once

#include <cstring>
#include <string>
#include <string_view>

namespace Quillon::Gui::detail {

// The default separator pattern: every line of a text is one group.
inline constexpr std::string_view kWholeLinePattern = "(.+)";

// The sample-rate pattern: one to three digits followed by whole groups of
// three digits up to the end of the text.
inline constexpr std::string_view kDigitTriplesPattern = R"(\d{1,3}(?=(?:\d{3})*$))";

// Whether `pattern` is `known`, one of the patterns above: with the length
// compared first, the compiler compares the characters in a few word loads,
// where std::string's operator== calls the library.
inline bool IsPattern(const std::string& pattern, std::string_view known)
{
    return pattern.size() == known.size() && std::memcmp(pattern.data(), known.data(), known.size()) == 0;
}

} // namespace Quillon::Gui::detail
