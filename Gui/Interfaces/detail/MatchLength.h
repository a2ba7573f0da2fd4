#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace Quillon::Gui::detail {

// The most characters one attempt to match `pattern` (an ECMAScript regular
// expression that compiles) can consume, look-aheads included, or none where
// that grows with the text: a "*", "+" or "{n,}" anywhere, or a back
// reference. Conservative: it may say more than the engine ever takes, never
// less. The engine's recursion, and so the stack a search needs, grows with
// what one attempt consumes, not with the length of the text searched.
std::optional<std::size_t> LongestMatch(std::string_view pattern);

// How many copies of groups that match nothing ("(?:)", "(?:^)") compiling
// `pattern` makes, one for each count of the "{n}", "{n,m}" and "{n,}" they
// stand under: "(?:(?:){20}){30}" makes 600. Conservative: counts the larger
// bound of a range, and every group that consumes no character.
std::size_t EmptyGroupCopies(std::string_view pattern);

} // namespace Quillon::Gui::detail
